#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/XmlWriter.h"

#include <memory>
#include <string>

namespace XML {

namespace Impl {
struct TDocumentStreamImpl;
}

// Writes a document byte for byte as WriteDocument writes the whole tree,
// while the caller hands it over piece by piece: elements are opened and
// closed around complete child elements, so that only the piece in hand
// needs to be held in memory. The text goes to the sink in pieces of 64 KB
// and more; the sink must not throw (it may keep its failure for the caller
// to check). The document has no comments or processing instructions outside
// its root.
class TDocumentStream : public TCopyProtected {
public:
    // Writes the XML declaration.
    TDocumentStream(TTextSink sink, const std::string& indent, bool noIndent, bool lineBreaks, TTextLayout textLayout);
    // Hands what is buffered to the sink; elements left open stay open.
    ~TDocumentStream() override;

    // Starts an element inside the innermost open one (the first is the
    // root): its name and attributes; its content is not written. Until
    // Write or Open adds content, it may still end as an empty element.
    void Open(const TElement& element);
    // Writes a complete element, with all its content, into the innermost
    // open element. EDocumentError when none is open.
    void Write(const TElement& element);
    // Ends the innermost open element. EDocumentError when none is open.
    void Close();
    // Ends every open element and the document, and hands everything to the sink.
    void Finish();

private:
    std::unique_ptr<Impl::TDocumentStreamImpl> MImpl;
};

} // namespace XML
