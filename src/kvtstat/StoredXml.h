#pragma once

#include <memory>
#include <string>

namespace XML {
class TElement;
}

// The stored form of a documentation block: the declaration
// "<?xml version='1.0'?>" directly followed by the element, written without
// indentation, Huffman-compressed as one buffer.
namespace KVTstat {

// The stored form of an element; the caller keeps the element.
std::string PackDocumentation(const XML::TElement& element);

// The text that a stored form holds (the declaration and the element).
std::string UnpackDocumentationText(const std::string& packed);

// The root element of a stored form, owned by the caller; null when the text
// does not parse, with the parser's position and message in Error
// ("Parsing failed at line L column C : message").
std::unique_ptr<XML::TElement> ParseDocumentation(const std::string& packed, std::string& error);

} // namespace KVTstat
