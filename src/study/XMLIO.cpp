/*
 * Moves single documentation values between XML elements and the parts that hold them. The readers
 * take a value and strip what they consumed, so leftovers stay in the element for the part to
 * keep. The inserters add or replace children and attributes and skip empty values. The date
 * helpers check year, then month, then day, and CompressElement turns a finished element into the
 * compressed text of a block.
 */
#include "study/XMLIO.h"

#include "foundation/Huffman.h"
#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/Exceptions.h"
#include "study/docs/LinkManager.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextImpl.h"
#include "study/docs/LinkedTextList.h"

#include <sstream>

namespace DravonoImpl {
namespace {

// The element has neither attributes nor content nodes left.
bool IsEmptyElement(const XML::TElement& element) {
    return element.GetAttributeCount() == 0 && element.GetContentCount() == 0;
}

} // namespace

// A missing child still yields a new, empty linked text, so the caller has an object to own on
// both paths.
Dravono::TLinkedText* ReadLinkedText(TLinkManager* LinkManager, XML::TElement* Element, const std::string& Name) {
    if (!Element->HasElement(Name))
        return CreateLinkedText(LinkManager);
    XML::TElement* child = Element->GetElement(Name);
    // Held in a unique_ptr so the linked text is freed if clearing or removing the child throws;
    // it is released only on return.
    std::unique_ptr<Dravono::TLinkedText> linkedText(TakeLinkedText(LinkManager, *child));
    child->SetText(TUnicode());
    // Whatever TakeLinkedText and the cleared text leave behind, such as attributes no reader
    // consumed, keeps the child in place.
    if (IsEmptyElement(*child))
        Element->RemoveElement(Name);
    return linkedText.release();
}

// The conditions are the texts that the checks report.
// clang-format off
void InsertLinkedText(TLinkManager* LinkManager, const Dravono::TLinkedText* LinkedText,
                      XML::TElement* ParentElement, const std::string& ElementName) {
    // Null pointers and an empty name fail the invariant before anything is touched.
    INVARIANT(LinkManager!=NULL, "Invalid parameter.", "InsertLinkedText");
    INVARIANT(LinkedText!=NULL, "Invalid parameter.", "InsertLinkedText");
    INVARIANT(ParentElement!=NULL, "Invalid parameter.", "InsertLinkedText");
    INVARIANT(!ElementName.empty(), "Invalid parameter.", "InsertLinkedText");
    // A linked text without content writes nothing, so an existing child of that name keeps its
    // old content.
    if (!LinkedText->HasContent())
        return;
    // Reuses the first existing child, so an element kept from reading receives the text beside
    // its leftover content.
    if (!ParentElement->HasElement(ElementName))
        ParentElement->AddElement(ElementName);
    XML::TElement* child = ParentElement->GetElement(ElementName);
    // The link element is cloned, so the link manager keeps its own element.
    if (LinkedText->GetLink().HasContent())
        child->AppendElement(XML::CloneElement(*LinkManager->GetLinkElement(*LinkedText)));
    child->SetText(LinkedText->GetText());
}

void InsertLinkedTextList(TLinkManager* LinkManager, const Dravono::TLinkedTextList* LinkedTextList,
                          XML::TElement* ParentElement, const std::string& ElementName) {
    INVARIANT(LinkManager!=NULL, "Invalid parameter.", "InsertLinkedTextList");
    INVARIANT(LinkedTextList!=NULL, "Invalid parameter.", "InsertLinkedTextList");
    INVARIANT(ParentElement!=NULL, "Invalid parameter.", "InsertLinkedTextList");
    INVARIANT(!ElementName.empty(), "Invalid parameter.", "InsertLinkedTextList");
    // Each item with content gets a new child, even when a child of that name already exists; an
    // empty item leaves no placeholder.
    for (int i = 0; i < LinkedTextList->Count(); ++i) {
        const Dravono::TLinkedText& item = LinkedTextList->Get(i);
        if (!item.HasContent())
            continue;
        // The text is set when the child is made and the link appended after it, the reverse of
        // InsertLinkedText's order.
        XML::TElement* child = ParentElement->AddElement(ElementName, item.GetText());
        if (item.GetLink().HasContent())
            child->AppendElement(XML::CloneElement(*LinkManager->GetLinkElement(item)));
    }
}
// clang-format on

std::string ReadAttribute(XML::TElement* Element, const std::string& Name) {
    // A missing attribute and one holding an empty value both give "".
    if (!Element->HasAttribute(Name))
        return "";
    std::string value = Element->GetAttribute(Name)->GetValue().GetValue();
    Element->RemoveAttribute(Name);
    return value;
}

void InsertAttribute(XML::TElement* Element, const std::string& Name, const std::string& Value) {
    // Replacing in place keeps the attribute's position among the others; setting a value of ""
    // deletes the attribute.
    if (Value.empty()) {
        if (Element->HasAttribute(Name))
            Element->RemoveAttribute(Name);
    } else if (Element->HasAttribute(Name)) {
        Element->GetAttribute(Name)->SetValue(Value);
    } else {
        Element->AddAttribute(Name, Value);
    }
}

bool ReadBoolAttribute(XML::TElement* Element, const std::string& Name, bool Default) {
    if (!Element->HasAttribute(Name))
        return Default;
    // More lenient than StringToBool: "TRUE", "yes" or "" all read as true, and only an exact
    // "FALSE" gives false.
    return ReadAttribute(Element, Name) != "FALSE";
}

Utils::TDate DateFromAttributes(const XML::TElement& Element, const char* Year, const char* Month, const char* Day) {
    Utils::TDate date;
    try {
        // The lambda is called only after HasAttribute has confirmed the attribute, because
        // AttributeText dereferences it without a check.
        auto number = [&](const char* attribute) {
            return TypeConversion::FromString<int>(AttributeText(Element, attribute));
        };
        // Fields are set from the year down, and a missing later field leaves a partial date:
        // y=2001 m=5 gives May 2001, while y=2001 m=13 or y=2001 m=2 d=30 empty the whole date. A
        // day without a month is ignored, and so is everything after a year out of range.
        if (HasAttribute(Element, Year)) {
            int year = number(Year);
            if (year >= Utils::TDate::GetMinYear() && year <= Utils::TDate::GetMaxYear()) {
                date.SetYear(year);
                if (HasAttribute(Element, Month)) {
                    int month = number(Month);
                    if (month < 1 || month > 12) {
                        date = Utils::TDate();
                    } else {
                        date.SetMonth(month);
                        if (HasAttribute(Element, Day)) {
                            int day = number(Day);
                            if (Utils::IsLegalDate(year, month, day))
                                date.SetDay(day);
                            else
                                date = Utils::TDate();
                        }
                    }
                }
            }
        }
    } catch (const TypeConversion::ETypeConversionError&) {
        // A value that FromString cannot convert empties the whole date, not just that field.
        date = Utils::TDate();
    }
    return date;
}

// Reading never touches the child's attributes; with Remove, the whole child goes, including
// content no reader consumed.
Utils::TDate ReadDate(XML::TElement* Element, const std::string& Name, bool Remove) {
    if (!Element->HasElement(Name))
        return Utils::TDate();
    Utils::TDate date = DateFromAttributes(*Element->GetElement(Name), "y", "m", "d");
    if (Remove)
        Element->RemoveElement(Name);
    return date;
}

// The one-argument forms use the child name "Date"; this reader also removes the child.
Utils::TDate ReadDate(XML::TElement* Element) { return ReadDate(Element, "Date", true); }

void InsertDate(XML::TElement* ParentElement, const std::string& Name, const Utils::TDate& Date) {
    // Always appends, so two calls give two children of that name.
    if (!Date.HasYear())
        return;
    XML::TElement* child = ParentElement->AddElement(Name);
    child->AddAttribute("y", std::to_string(Date.GetYear()));
    if (Date.HasMonth())
        child->AddAttribute("m", std::to_string(Date.GetMonth()));
    if (Date.HasDay())
        child->AddAttribute("d", std::to_string(Date.GetDay()));
}

void InsertDate(XML::TElement* ParentElement, const Utils::TDate& Date) { InsertDate(ParentElement, "Date", Date); }

TUnicode ReadElementText(XML::TElement* Element, const std::string& Name) {
    if (!Element->HasElement(Name))
        return TUnicode();
    XML::TElement* child = Element->GetElement(Name);
    TUnicode text = child->GetText();
    // Only the text is consumed; a child with attributes or nested elements stays for the part to
    // keep.
    child->SetText(TUnicode());
    if (IsEmptyElement(*child))
        Element->RemoveElement(Name);
    return text;
}

void InsertElementText(const TUnicode& Value, XML::TElement* Element, const std::string& Name) {
    // An empty value leaves any existing child and its old text in place rather than clearing it.
    if (Value.IsEmpty())
        return;
    if (Element->HasElement(Name))
        Element->GetElement(Name)->SetText(Value);
    else
        Element->AddElement(Name, Value);
}

std::string BoolToString(bool Value) { return Value ? "TRUE" : "FALSE"; }

bool StringToBool(const std::string& Text) {
    if (Text == "TRUE")
        return true;
    if (Text == "FALSE")
        return false;
    // Any other text, including a lowercase "true" or "", is refused as a damaged file, with the
    // value quoted in the message.
    Dravono::InvalidFile("\"" + Text + "\" is not a legal value for a boolean attribute.");
}

bool IsNamed(const XML::TElement& Element, const char* Name) { return Element.GetName().GetValue() == Name; }

bool HasAttribute(const XML::TElement& Element, const char* Name) { return Element.HasAttribute(TName(Name)); }

// Expects the attribute to be there; check with HasAttribute first, as DateFromAttributes does.
std::string AttributeText(const XML::TElement& Element, const char* Name) {
    return Element.GetAttribute(TName(Name))->GetValue().GetValue();
}

// The declaration and the element are compressed together; the result is built from an explicit
// length, so it may contain NUL bytes and is no C string.
std::string CompressElement(const XML::TElement* Element) {
    std::ostringstream text;
    text << "<?xml version='1.0'?>";
    Element->Write(text, "", true, true);
    Compression::THuffman huffman;
    int size = 0;
    std::unique_ptr<unsigned char[]> bytes = Compression::CompressString(huffman, text.str(), size);
    return std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<std::size_t>(size));
}

} // namespace DravonoImpl
