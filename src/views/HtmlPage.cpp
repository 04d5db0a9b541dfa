/*
 * Holds the shared pieces of every view page: the font frame, heading and value-line writers, HTML
 * escaping of text, and the lookup of a template item's label. Writers append to the caller's
 * stream and never escape by themselves: WriteHeading encodes its label, while WriteFixedHeading
 * and WriteValueLine copy their input, so callers pass them HTML that is already escaped. Both
 * GetItemLabel overloads apply the same three-step fallback, one for each template family.
 */
#include "views/HtmlPage.h"

#include "templates/TabItem.h"
#include "templates/TemplateItemsDesc.h"
#include "templates/resdesc/ResDescTabItems.h"
#include "templates/resdesc/ResDescTemplateItemsDesc.h"

namespace Views {

std::string GetFontFace() {
    return "Arial Unicode MS, VERDANA, ARIAL, HELVETICA";
}

std::string EncodeHTML(std::string_view text) {
    std::string result;
    // Leaves a tenth of the input as extra room for entities, so most texts need no reallocation.
    result.reserve(text.size() + text.size() / 10);
    char previous = '\0';
    for (char c : text) {
        // Only a space that follows a space becomes "&nbsp;", so "a   b" becomes "a &nbsp;&nbsp;b"
        // and the first space of a run stays breakable.
        if (c == ' ' && previous == ' ')
            result += "&nbsp;";
        else if (c == '\n')
            result += "<br/>";
        else if (c == '"')
            result += "&quot;";
        else if (c == '&')
            result += "&amp;";
        else if (c == '<')
            result += "&lt;";
        else if (c != '\r')
            result += c;
        // This is updated for every input character, dropped CRs included, so a space after a CR
        // is written as a plain space.
        previous = c;
    }
    return result;
}

std::string EncodeHTML(const TUnicode& text) {
    return EncodeHTML(std::string_view(text.GetValue()));
}

void OpenPage(std::ostream& out) {
    // The relative size -2 applies to the whole page, as the frame is the only element that wraps
    // all of the content.
    out << "<font face=\"" << GetFontFace() << "\" size=-2>\n";
}

void ClosePage(std::ostream& out) {
    out << "</font>\n";
}

void WriteHeading(std::ostream& out, const TUnicode& label) {
    out << "<h5>" << EncodeHTML(label) << "</h5>\n";
}

void WriteFixedHeading(std::ostream& out, std::string_view heading) {
    out << heading << '\n';
}

void WriteValueLine(std::ostream& out, std::string_view html) {
    out << html << "<br/>\n";
}

std::string GetItemLabel(const Memory::TShared<Templates::TTabItem>& item,
                         const Templates::TTemplateItemsDesc& catalogue) {
    // A label set on the item wins over the catalogue's label.
    TUnicode own = item->GetLabel();
    if (!own.IsEmpty())
        return own.GetValue();
    std::string id = item->GetID();
    if (catalogue.Contains(id))
        return catalogue.Get(id).GetLabel();
    return NoLabelFound;
}

std::string GetItemLabel(const Memory::TShared<ResDescTemplates::TTabItem>& item,
                         const ResDescTemplates::TTemplateItemsDesc& catalogue) {
    TUnicode own = item->GetLabel();
    if (!own.IsEmpty())
        return own.GetValue();
    // This family's IDs are TUnicode, so the raw value is what gets looked up.
    std::string id = item->GetID().GetValue();
    if (catalogue.Contains(id))
        return catalogue.Get(id).GetLabel().GetValue();
    return NoLabelFound;
}

} // namespace Views
