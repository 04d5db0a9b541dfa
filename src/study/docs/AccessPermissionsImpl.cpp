/*
 * Keeps an AccessPerm element as the only store. On the first get or set it reads the text, the
 * Required flag, the form number and the URI into mutable caches. Setters compare the new value
 * with the cache, edit the element in place, update the cache and tell the owner, so setting an
 * unchanged value neither edits the element nor notifies the owner.
 */
#include "study/docs/AccessPermissionsImpl.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlDocument.h"
#include "study/docs/DocumentationPart.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "AccessPerm";
const char* const ConstructorName = "TAccessPermissionsImpl::TAccessPermissionsImpl";

// Yields an empty string when the attribute is absent, so a missing attribute and an empty one
// read the same.
TUnicode AttributeValue(const XML::TElement& element, const char* name) {
    return element.HasAttribute(name) ? TUnicode(element.GetAttribute(name)->GetValue().GetValue()) : TUnicode();
}
} // namespace

// A fresh element is marked as read, so the default cache (empty strings, Required true) stands
// without any parsing.
TAccessPermissionsImpl::TAccessPermissionsImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    MOwner = owner;
    MElement = std::make_unique<XML::TElement>(ElementName);
    MRead = true;
}

TAccessPermissionsImpl::TAccessPermissionsImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    MOwner = owner;
    MElement.reset(element);
}

TAccessPermissionsImpl::~TAccessPermissionsImpl() = default;

void TAccessPermissionsImpl::Read() const {
    if (MRead)
        return;
    TUnicode text = MElement->HasElement("Text") ? MElement->GetElement("Text")->GetText() : TUnicode();
    // An absent Required attribute means true; SetRequired keeps this rule by writing the
    // attribute only for false.
    bool required = true;
    if (MElement->HasAttribute("Required"))
        required = StringToBool(MElement->GetAttribute("Required")->GetValue().GetValue());
    // The cache is filled only after every value has been parsed, so if StringToBool raises on a
    // bad Required value, MRead stays false and nothing half-read is kept.
    MText = text;
    MRequired = required;
    MFormNumber = AttributeValue(*MElement, "FormNumber");
    MURI = AttributeValue(*MElement, "URI");
    MRead = true;
}

TUnicode TAccessPermissionsImpl::GetText() const {
    Read();
    return MText;
}

bool TAccessPermissionsImpl::GetRequired() const {
    Read();
    return MRequired;
}

TUnicode TAccessPermissionsImpl::GetFormNumber() const {
    Read();
    return MFormNumber;
}

TUnicode TAccessPermissionsImpl::GetURI() const {
    Read();
    return MURI;
}

void TAccessPermissionsImpl::SetText(const TUnicode& value) {
    Read();
    if (!StringsDiffer(MText.GetValue(), value.GetValue()))
        return;
    // An empty value removes the Text child rather than leaving it empty. For example, SetText("")
    // on an element that has Text drops that child, and on an element without it adds nothing.
    if (MElement->HasElement("Text")) {
        if (value.IsEmpty())
            MElement->RemoveElement("Text");
        else
            MElement->GetElement("Text")->SetText(value);
    } else if (!value.IsEmpty()) {
        MElement->AddElement("Text", value);
    }
    MText = value;
    MOwner->Changed();
}

void TAccessPermissionsImpl::SetRequired(bool value) {
    Read();
    if (value == MRequired)
        return;
    if (MElement->HasAttribute("Required")) {
        if (value)
            MElement->RemoveAttribute("Required");
        else
            MElement->GetAttribute("Required")->SetValue(BoolToString(false));
    } else if (!value) {
        MElement->AddAttribute("Required", BoolToString(false));
    }
    MRequired = value;
    MOwner->Changed();
}

void TAccessPermissionsImpl::SetFormNumber(const TUnicode& value) {
    SetAttributeValue("FormNumber", MFormNumber, value);
}
void TAccessPermissionsImpl::SetURI(const TUnicode& value) { SetAttributeValue("URI", MURI, value); }

void TAccessPermissionsImpl::SetAttributeValue(const char* name, TUnicode& member, const TUnicode& value) {
    Read();
    if (!StringsDiffer(member.GetValue(), value.GetValue()))
        return;
    InsertAttribute(MElement.get(), name, value.GetValue());
    member = value;
    MOwner->Changed();
}

// Checks the element itself without calling Read, so it works before first use.
bool TAccessPermissionsImpl::HasContent() const { return HasKeptContent(*MElement); }

} // namespace DravonoImpl
