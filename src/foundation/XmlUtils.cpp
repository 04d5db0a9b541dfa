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
    if (!document) {
        const TParseError error = parser.GetError();
        throw EDocumentError(EXCEPTION_INFO("CloneElement", "Parsing failed at line " + std::to_string(error.Line) +
                                                                " column " + std::to_string(error.Column) +
                                                                " : " + parser.GetErrorString()));
    }
    return document->ReleaseRootElement();
}

} // namespace XML
