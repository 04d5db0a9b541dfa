/*
 * Reads typed fields out of XML elements and writes them back in. Readers remove what they consume
 * (attributes, character data, and children that end up empty), so only unknown content stays in
 * the element. Writers add or update values only when there is something to write. Dates live as
 * "y", "m" and "d" attributes on a child element. Linked texts pair a child's character data with
 * an optional "ExtLink" child handled through a TLinkManager.
 */
#include "kvtstat/XmlFields.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/XmlLookup.h"

namespace KVTstat {

namespace {

// This assumes the attribute exists, which every caller checks with HasAttribute first. The result
// is whether the text converted to an int.
bool ReadPart(const XML::TElement& child, const char* name, int& value) {
    return TypeConversion::TryFromString<int>(child.GetAttribute(TName(name))->GetValue().GetValue(), value);
}

} // namespace

TDate ReadDate(XML::TElement& element, const std::string& name, bool remove) {
    if (!element.HasElement(TName(name)))
        return TDate();
    XML::TElement* child = element.GetElement(TName(name));
    // Any part that is no decimal integer or that the date refuses gives the empty date.
    auto read = [child]() -> TDate {
        TDate date;
        int value = 0;
        if (child->HasAttribute(TName("y"))) {
            if (!ReadPart(*child, "y", value))
                return TDate();
            date.SetYear(value);
        }
        if (child->HasAttribute(TName("m"))) {
            if (!ReadPart(*child, "m", value))
                return TDate();
            date.SetMonth(value);
            // A day is read only when a month is present. For example, y="2020" d="5" with no "m"
            // yields a date with just the year.
            if (child->HasAttribute(TName("d"))) {
                if (!ReadPart(*child, "d", value))
                    return TDate();
                date.SetDay(value);
            }
        }
        return date;
    };
    TDate date;
    try {
        date = read();
    } catch (const EDatasetError&) {
        date = TDate();
    }
    // Removal follows the read whatever its result, so a date that failed to read is not written
    // back.
    if (remove)
        element.RemoveElement(child);
    return date;
}

TDate ReadDate(XML::TElement& element) {
    return ReadDate(element, "Date", true);
}

void InsertDate(XML::TElement& element, const std::string& name, const TDate& date) {
    // A date without a year writes nothing, even if a month or day is set.
    if (!date.HasYear())
        return;
    XML::TElement* child = element.AddElement(TName(name));
    child->AddAttribute(TName("y"), TAttributeValue(std::to_string(date.GetYear())));
    if (date.HasMonth())
        child->AddAttribute(TName("m"), TAttributeValue(std::to_string(date.GetMonth())));
    if (date.HasDay())
        child->AddAttribute(TName("d"), TAttributeValue(std::to_string(date.GetDay())));
}

void InsertDate(XML::TElement& element, const TDate& date) {
    InsertDate(element, "Date", date);
}

TUnicode ReadAttribute(XML::TElement& element, const std::string& name) {
    const TName attribute(name);
    if (!element.HasAttribute(attribute))
        return TUnicode();
    TUnicode value(element.GetAttribute(attribute)->GetValue().GetValue());
    element.RemoveAttribute(attribute);
    return value;
}

void InsertAttribute(XML::TElement& element, const std::string& name, const TUnicode& value) {
    const TName attribute(name);
    // An empty value counts as absent: an existing attribute is removed and none is added.
    if (value.IsEmpty()) {
        if (element.HasAttribute(attribute))
            element.RemoveAttribute(attribute);
    } else if (element.HasAttribute(attribute)) {
        element.GetAttribute(attribute)->SetValue(TAttributeValue(value.GetValue()));
    } else {
        element.AddAttribute(attribute, TAttributeValue(value.GetValue()));
    }
}

bool ReadFlagAttribute(XML::TElement& element, const std::string& name, bool defaultValue) {
    const TName attribute(name);
    if (!element.HasAttribute(attribute))
        return defaultValue;
    // Only exactly "FALSE" gives false. Any other text, including "false" or an empty value, gives
    // true. This differs from AttributeToBool's lowercase rule.
    bool value = element.GetAttribute(attribute)->GetValue().GetValue() != "FALSE";
    element.RemoveAttribute(attribute);
    return value;
}

bool AttributeToBool(const std::string& text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // InvalidOp does not return, which is why no value follows it.
    InvalidOp("\"" + text + "\" is not a legal value for a boolean attribute.");
}

std::string BoolToAttribute(bool value) {
    return value ? "true" : "false";
}

TUnicode ReadElementText(XML::TElement& element, const std::string& name) {
    const TName childName(name);
    if (!element.HasElement(childName))
        return TUnicode();
    XML::TElement* child = element.GetElement(childName);
    TUnicode text = child->GetText();
    // Only the character data is cleared. Attributes or element children keep the child alive
    // through RemoveWhenEmpty.
    child->SetText(TUnicode());
    RemoveWhenEmpty(element, child);
    return text;
}

void InsertElementText(const TUnicode& text, XML::TElement& element, const std::string& name) {
    if (text.IsEmpty())
        return;
    const TName childName(name);
    // Only the first child of that name is updated; any later ones are left as they are.
    if (element.HasElement(childName))
        element.GetElement(childName)->SetText(text);
    else
        element.AddElement(childName, text);
}

std::unique_ptr<TLinkedText> ReadLinkedText(TLinkManager* manager, XML::TElement& element, const std::string& name) {
    const TName childName(name);
    if (!element.HasElement(childName))
        return CreateLinkedText(manager);
    XML::TElement* child = element.GetElement(childName);
    std::unique_ptr<TLinkedText> text;
    // The link is taken out before the text is read and cleared, so the emptiness check after it
    // sees neither.
    if (auto link = ExtractChild(*child, "ExtLink")) {
        text = CreateLinkedText(manager, link.get());
        // The linked text now owns the extracted element, so ownership is given up here.
        link.release();
    } else {
        text = CreateLinkedText(manager);
    }
    text->SetText(child->GetText());
    child->SetText(TUnicode());
    RemoveWhenEmpty(element, child);
    return text;
}

void InsertLinkedText(TLinkManager* manager, const TLinkedText* text, XML::TElement* parent,
                      const std::string& name) {
    if (!manager)
        _assert("LinkManager!=NULL", __FILE__, __LINE__);
    if (!text)
        _assert("LinkedText!=NULL", __FILE__, __LINE__);
    if (!parent)
        _assert("ParentElement!=NULL", __FILE__, __LINE__);
    if (name.empty())
        _assert("!ElementName.empty()", __FILE__, __LINE__);
    // An empty linked text leaves the parent untouched, not even an empty child.
    if (!text->HasContent())
        return;
    // An existing child of that name is reused rather than a new one appended.
    XML::TElement& child = FirstOrNewChild(*parent, name.c_str());
    if (text->GetLink().HasContent())
        AppendCopy(child, TLinkManager::GetLinkElement(*text));
    child.SetText(text->GetText());
}

void InsertLinkedTextList(TLinkManager* manager, const TLinkedTextList* list, XML::TElement* parent,
                          const std::string& name) {
    if (!manager)
        _assert("LinkManager!=NULL", __FILE__, __LINE__);
    if (!list)
        _assert("LinkedTextList!=NULL", __FILE__, __LINE__);
    if (!parent)
        _assert("ParentElement!=NULL", __FILE__, __LINE__);
    if (name.empty())
        _assert("!ElementName.empty()", __FILE__, __LINE__);
    const TName childName(name);
    // Each item with content gets its own appended child, even when children of that name already
    // exist. Items without content are skipped and leave nothing in the element.
    for (int i = 0; i < list->Count(); ++i) {
        const TLinkedText& item = list->Get(i);
        if (!item.HasContent())
            continue;
        XML::TElement* child = parent->AddElement(childName, item.GetText());
        if (item.GetLink().HasContent())
            AppendCopy(*child, TLinkManager::GetLinkElement(item));
    }
}

} // namespace KVTstat
