#pragma once

#include "foundation/XmlDocument.h"

#include <functional>
#include <ostream>
#include <string_view>

// Layouts of TStreamableNode::Write (noIndent, lineBreaks):
//   false, any   one node per line, two more spaces per nesting level down
//                to MaxIndentLevels levels, as deep as that below them
//   true,  true  one node per line, no indentation
//   true,  false everything on one line
// Attributes are written in order within double quotes; markup characters of
// texts and attribute values are escaped, and so is a carriage return in
// attribute values and character data (only TExactCharData holds one; CDATA
// sections drop theirs, whose line breaks the parser gives as CR LF), as
// "&#13;", and a line feed and a tab in attribute values, as "&#10;" and
// "&#9;": readers give a reference back as the character, where they turn a
// raw one into a blank (in an attribute value) or a line feed (a raw carriage
// return in character data), so that an attribute value reads back exactly as
// it was held; what XML 1.0 forbids in text
// (control characters other than tab, line feed and carriage return, bytes
// that are not UTF-8, U+FFFE and U+FFFF) is written as "?", so that what the
// writer produces parses again. Names are written as they are held.
namespace XML {

// The nesting level below which indentation grows no further.
inline constexpr std::size_t MaxIndentLevels = 100;

// Where the content of an element that holds text goes: on lines of its own
// like any other content, or on the element's line between its tags, child
// elements included, so that readers that keep whitespace get the text
// exactly as stored.
enum class TTextLayout { OwnLines, Inline };

// Where a document written piece by piece goes (see XmlDocumentStream.h).
using TTextSink = std::function<void(std::string_view)>;

// TDocument::Write with a choice of text layout.
void WriteDocument(std::ostream& stream, const TDocument& document, const std::string& indent, bool noIndent,
                   bool lineBreaks, TTextLayout textLayout);

// Writes the node with an empty indent, noIndent false and lineBreaks true.
std::ostream& operator<<(std::ostream& stream, const TStreamableNode& node);

} // namespace XML
