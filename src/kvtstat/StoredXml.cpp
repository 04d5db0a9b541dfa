/*
 * Turns a documentation element into its stored form and back. Writing puts the declaration before
 * the element and Huffman-compresses the result into a byte string. Reading decompresses that
 * string and parses it into a root element that the caller owns.
 */
#include "kvtstat/StoredXml.h"

#include "foundation/Huffman.h"
#include "foundation/XmlParser.h"
#include "kvtstat/Format.h"

#include <locale>
#include <sstream>

namespace KVTstat {

std::string PackDocumentation(const XML::TElement& element) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << Format::XmlDeclaration;
    element.Write(text, "", true, true);
    Compression::THuffman huffman;
    int size = 0;
    auto compressed = Compression::CompressString(huffman, text.str(), size);
    // The string takes exactly size bytes from the buffer, so any zero bytes in the compressed
    // data are kept.
    return std::string(reinterpret_cast<const char*>(compressed.get()), static_cast<std::size_t>(size));
}

std::string UnpackDocumentationText(const std::string& packed) {
    Compression::THuffman huffman;
    return Compression::DecompressToString(huffman, packed);
}

std::unique_ptr<XML::TElement> ParseDocumentation(const std::string& packed, std::string& error) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(UnpackDocumentationText(packed)));
    if (!document || !document->GetRootElement()) {
        error = XML::ParseFailureText(parser);
        return nullptr;
    }
    // The root is released from the document, so destroying the document at scope end leaves the
    // caller's element intact.
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

} // namespace KVTstat
