#pragma once

// What every HTML page of the views shares: the frame (one font element, no
// document or body element), the layout of an item (a heading line, then one
// line per value ending in a line-break tag), the escaping of study text and
// the label of a documentation template item. Pages are UTF-8 text; every line
// ends with one LF.

#include "foundation/Shared.h"
#include "foundation/Unicode.h"

#include <ostream>
#include <string>
#include <string_view>

namespace Templates {
class TTabItem;
class TTemplateItemsDesc;
} // namespace Templates

namespace ResDescTemplates {
class TTabItem;
class TTemplateItemsDesc;
} // namespace ResDescTemplates

namespace Views {

// The font face list of the frame.
std::string GetFontFace();

// Study or template text as HTML: "<" "&" and the double quote as entities,
// LF (and CR LF) as "<br/>", a lone CR dropped, and every space after a space
// as "&nbsp;", so that runs of spaces stay visible. Everything else, other
// UTF-8 characters included, is copied unchanged. Linear in the text.
std::string EncodeHTML(std::string_view text);
std::string EncodeHTML(const TUnicode& text);
inline std::string EncodeHTML(const std::string& text) {
    return EncodeHTML(std::string_view(text));
}

// The frame's opening line: the font element with the face list.
void OpenPage(std::ostream& out);
// The frame's closing line.
void ClosePage(std::ostream& out);

// An item heading from study or template text: "<h5>", the label encoded, "</h5>".
void WriteHeading(std::ostream& out, const TUnicode& label);
// An item heading that is the program's own text, written as it is.
void WriteFixedHeading(std::ostream& out, std::string_view heading);
// One value line: the value's HTML as it is, then "<br/>".
void WriteValueLine(std::ostream& out, std::string_view html);

// The heading of a template item: its own label when it has one, else the
// catalogue's label for its field ID (even an empty one), else
// "***Error: No Label Found***". UTF-8.
std::string GetItemLabel(const Memory::TShared<Templates::TTabItem>& item,
                         const Templates::TTemplateItemsDesc& catalogue);

// The same for a resource-description template item and its catalogue.
std::string GetItemLabel(const Memory::TShared<ResDescTemplates::TTabItem>& item,
                         const ResDescTemplates::TTemplateItemsDesc& catalogue);

inline const std::string NoLabelFound = "***Error: No Label Found***";

} // namespace Views
