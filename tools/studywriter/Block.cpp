/*
 * Turns text into the compressed block form of the study writer: an XML element is serialised with
 * a declaration in front, and the whole text is Huffman-compressed into a raw block.
 */
#include "studywriter/StudyWriter.h"

#include "foundation/Huffman.h"
#include "foundation/XmlElement.h"

#include <climits>
#include <sstream>

namespace StudyWriter {

TBlock TBlock::CompressedText(const std::string& text) {
    // The compressor reports its output length as an int, so longer text is refused.
    if (text.size() > INT_MAX)
        throw EWriterError(EXCEPTION_INFO("TBlock::CompressedText", "The text is too long for one block."));
    Compression::THuffman huffman;
    int size = 0;
    std::unique_ptr<unsigned char[]> bytes = Compression::CompressString(huffman, text, size);
    return Raw(std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<std::size_t>(size)));
}

TBlock TBlock::Xml(const XML::TElement& element) {
    std::ostringstream text;
    text << "<?xml version='1.0'?>";
    // One node per line, no indentation: the form stored study blocks have.
    element.Write(text, "", true, true);
    return CompressedText(text.str());
}

} // namespace StudyWriter
