#include "foundation/XmlUtils.h"

#include "foundation/Tracker.h"
#include "foundation/XmlParser.h"

#include <sstream>

namespace XML {

TElement* CloneElement(const TElement& element) {
    TRACK("CloneElement");
    std::stringstream text;
    element.Write(text, "", true, false);
    TParser parser;
    std::unique_ptr<TDocument> document(parser.Parse(text));
    if (!document)
        throw EDocumentError(EXCEPTION_INFO("CloneElement", ParseFailureText(parser)));
    return document->ReleaseRootElement();
}

} // namespace XML
