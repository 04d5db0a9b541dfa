/*
 * Shared helpers that turn study values into XML elements and attributes, each appending at the
 * end of its parent. AddTextElement is the single route for text: it picks between the XML
 * writer's own layout and exact text by looking for carriage returns. WriteExactText instead tests
 * whether plain character data would keep the whitespace unchanged. The linked-text, version and
 * keyword writers build on these; they trim trailing whitespace, skip empty items and add an
 * ExtLink child when the link has a URI.
 */
#include "ddi/ElementWriters.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlNode.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/Version.h"

#include <memory>

namespace DDI {

std::string DateText(const Utils::TDate& date) { return date.HasYear() ? date.ToString() : std::string(); }

XML::TElement* AddTextElement(XML::TElement& parent, const char* name, const TUnicode& text) {
    // A text without a carriage return is left to the writer's own layout. A single carriage
    // return anywhere sends the whole text the exact way.
    if (text.GetValue().find('\r') == std::string::npos)
        return parent.AddElement(name, text);
    XML::TElement* element = parent.AddElement(name);
    element->AddExactText(text);
    return element;
}

XML::TElement* WriteTextElement(XML::TElement& parent, const char* name, const TUnicode& text) {
    // Empty means IsEmpty only, so a text of blanks is still written.
    if (text.IsEmpty())
        return nullptr;
    return AddTextElement(parent, name, text);
}

namespace {

// Whether character data holds the text as it is: no whitespace but single
// blanks between other characters.
bool KeptAsCharacterData(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r')
            return false;
        // Examples: "a b" passes, while " a", "a ", "a  b" and "a\tb" fail. The empty string
        // passes, so an empty text is set as plain text.
        if (c == ' ' && (i == 0 || i + 1 == text.size() || text[i - 1] == ' '))
            return false;
    }
    return true;
}

} // namespace

XML::TElement* WriteExactText(XML::TElement& parent, const char* name, const TUnicode& text) {
    XML::TElement* element = parent.AddElement(name);
    const std::string& value = text.GetValue();
    if (KeptAsCharacterData(value)) {
        // Plain text is used only when its whitespace survives unchanged; otherwise AddExactText
        // writes it.
        element->SetText(text);
        return element;
    }
    element->AddExactText(text);
    return element;
}

void AddAttributeIfSet(XML::TElement& element, const char* name, const TUnicode& value) {
    if (!value.IsEmpty())
        element.AddAttribute(name, value.GetValue());
}

void WriteExtLink(XML::TElement& element, const Dravono::TLink& link) {
    const TUnicode uri = link.GetURI();
    if (uri.IsEmpty())
        return;
    XML::TElement* extLink = element.AddElement("ExtLink");
    extLink->AddAttribute("URI", uri.GetValue());
    AddAttributeIfSet(*extLink, "role", link.GetRole());
    AddAttributeIfSet(*extLink, "title", link.GetTitle());
}

XML::TElement* WriteLinkedText(XML::TElement& parent, const char* name, const Dravono::TLinkedText& text,
                               bool always) {
    // Trailing whitespace is dropped before the emptiness test, so a text of blanks with no URI
    // gives nothing.
    const std::string trimmed = TrimRight(text.GetText().GetValue());
    if (trimmed.empty() && text.GetLink().GetURI().IsEmpty() && !always)
        return nullptr;
    // A link URI with an empty text still gives the element, which then holds only its ExtLink.
    XML::TElement* element = AddTextElement(parent, name, TUnicode(trimmed));
    WriteExtLink(*element, text.GetLink());
    return element;
}

// Unlike WriteLinkedText, an item counts when its untrimmed text or any part
// of its link is set: blanks give an empty element, so does a link without URI.
void WriteLinkedTextList(XML::TElement& parent, const char* name, const Dravono::TLinkedTextList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const Dravono::TLinkedText& item = list.Get(i);
        if (!item.HasContent())
            continue;
        XML::TElement* element = AddTextElement(parent, name, TUnicode(TrimRight(item.GetText().GetValue())));
        WriteExtLink(*element, item.GetLink());
    }
}

void WriteVerStmt(XML::TElement& parent, const Dravono::TVersion& version) {
    if (!version.HasContent())
        return;
    XML::TElement* verStmt = parent.AddElement("verStmt");
    const Dravono::TLinkedText text = version.GetText();
    const TUnicode type = version.GetType();
    const Utils::TDate date = version.GetDate();
    // The version element needs untrimmed text, a type or a dated version. always is passed so
    // that WriteLinkedText returns an element even when the trimmed text is empty, since the
    // attribute calls below dereference it.
    if (!text.GetText().IsEmpty() || !type.IsEmpty() || date.HasYear()) {
        XML::TElement* element = WriteLinkedText(*verStmt, "version", text, true);
        if (date.HasYear())
            element->AddAttribute("date", DateText(date));
        AddAttributeIfSet(*element, "type", type);
    }
    const Dravono::TLinkedText responsibility = version.GetResponsibility();
    const TUnicode affiliation = version.GetAffiliation();
    // verResp likewise needs text or an affiliation, and always guarantees a non-null element for
    // the affiliation attribute.
    if (!responsibility.GetText().IsEmpty() || !affiliation.IsEmpty()) {
        XML::TElement* element = WriteLinkedText(*verStmt, "verResp", responsibility, true);
        AddAttributeIfSet(*element, "affiliation", affiliation);
    }
    WriteLinkedText(*verStmt, "notes", version.GetNotes());
}

void WriteKeywordElements(const Dravono::TKeywords& keywords, XML::TElement& parent, const char* name) {
    for (int i = 0; i < keywords.Count(); ++i) {
        const Dravono::TKeyword keyword = keywords.Get(i);
        // A keyword with a vocabulary but no text gives nothing.
        if (keyword.Text.IsEmpty())
            continue;
        XML::TElement* element = AddTextElement(parent, name, keyword.Text);
        AddAttributeIfSet(*element, "vocab", keyword.Vocab);
        AddAttributeIfSet(*element, "vocabURI", keyword.VocabURI);
    }
}

} // namespace DDI
