/*
 * Holds one category's fields in an implementation that may also keep the Category element it was
 * read from or built into. A category from an element is parsed lazily: accessors call Read before
 * touching the fields. Any field change drops the element, so that GetElement rebuilds it from the
 * fields. Copies take the fields only, never the element. The flag lives outside the element.
 */
#include "kvtstat/variables/Category.h"

#include "foundation/Shell.h"
#include "foundation/StringUtils.h"
#include "foundation/TypeConversion.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/CategoryImpl.h"

#include <cmath>
#include <limits>

namespace KVTstat {

// ---------------------------------------------------------------- TCategoryImpl

TCategoryImpl::TCategoryImpl() = default;

// Only the element's name and its Value attribute are checked now; the fields are read on first
// use.
TCategoryImpl::TCategoryImpl(std::unique_ptr<XML::TElement> element) {
    if (!element)
        InvalidOp("Element==NULL");
    if (element->GetName().GetValue() != "Category")
        InvalidOp("Expected 'Category' element, got '" + element->GetName().GetValue() + "' element.");
    if (!element->HasAttribute("Value"))
        InvalidOp("'Category' element is missing attribute 'Value'.");
    MElement = std::move(element);
    MInitialized = false;
}

TCategoryImpl::~TCategoryImpl() = default;

void TCategoryImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECategoryError, "TCategoryImpl::InvalidOp", message);
}

void TCategoryImpl::SetValue(const std::string& value) {
    MValue = value;
    double number = 0;
    // A text counts as numeric when it parses as a double other than positive infinity: "12" gives
    // 12, while "abc" gives no number and a stored 0.
    const bool numeric = TypeConversion::StringToDouble(value, number) &&
                         number != std::numeric_limits<double>::infinity();
    MHasNumericValue = numeric ? 1 : 0;
    MNumericValue = numeric ? number : 0;
}

void TCategoryImpl::Initialize() {
    // This runs once per element; a second call or a missing element is a broken invariant and
    // asserts.
    if (MInitialized)
        ::_assert("!MInitialized", __FILE__, __LINE__);
    if (!MElement)
        ::_assert("MElement!=NULL", __FILE__, __LINE__);
    // The constructor checked that Value is present; Label, Text and Parent are optional and stay
    // empty when absent.
    std::string value = MElement->GetAttribute("Value")->GetValue().GetValue();
    TUnicode label;
    if (const XML::TAttribute* attribute = MElement->HasAttribute("Label") ? MElement->GetAttribute("Label") : nullptr)
        label = TUnicode(attribute->GetValue().GetValue());
    TUnicode text;
    if (const XML::TElement* child = MElement->HasElement("Text") ? MElement->GetElement("Text") : nullptr)
        text = TUnicode(child->GetText().GetValue());
    std::string parent;
    if (const XML::TAttribute* attribute = MElement->HasAttribute("Parent") ? MElement->GetAttribute("Parent") : nullptr)
        parent = attribute->GetValue().GetValue();
    // The fields change only after every read has returned.
    SetValue(value);
    MLabel = label;
    MText = text;
    MParent = parent;
    MInitialized = true;
}

void TCategoryImpl::CopyFrom(TCategoryImpl& other) {
    if (&other == this)
        return;
    // The source is read first, so a lazy source gives its parsed fields.
    other.Read();
    MHasNumericValue = other.MHasNumericValue;
    MNumericValue = other.MNumericValue;
    MValue = other.MValue;
    MLabel = other.MLabel;
    MText = other.MText;
    MParent = other.MParent;
    MFlag = other.MFlag;
    // The copy is marked read and keeps no element, so the source's other element content is not
    // carried over and GetElement builds afresh.
    MInitialized = true;
    MElement.reset();
}

void TCategoryImpl::DropElement() {
    // The fields are read out of the element before it goes, or they would be lost with it.
    Read();
    MElement.reset();
}

XML::TElement* TCategoryImpl::GetElement() {
    // Value is always written, Label, Text and Parent only when non-empty, and the flag never.
    // Value "1" with label "Yes" gives a Category element with those two attributes.
    if (!MElement) {
        auto element = std::make_unique<XML::TElement>(TName("Category"));
        element->AddAttribute("Value", TAttributeValue(MValue));
        if (!MLabel.IsEmpty())
            element->AddAttribute("Label", TAttributeValue(MLabel.GetValue()));
        if (!MText.IsEmpty())
            element->AddElement("Text", MText);
        if (!MParent.empty())
            element->AddAttribute("Parent", TAttributeValue(MParent));
        MElement = std::move(element);
    }
    return MElement.get();
}

// ---------------------------------------------------------------- TCategory

TCategory::TCategory(TCategoryImpl* impl) : MImpl(impl) {}

TCategory::TCategory(const std::string& value) {
    if (value.empty())
        TCategoryImpl::InvalidOp("Value can not be empty.");
    MImpl = std::make_unique<TCategoryImpl>();
    MImpl->SetValue(value);
}

TCategory::TCategory(double value, const TUnicode& label) {
    if (IsSysMiss(value))
        TCategoryImpl::InvalidOp("Value can not be SYSMISS.");
    MImpl = std::make_unique<TCategoryImpl>();
    // The number is stored as given, next to its DoubleToString text, without being parsed back.
    MImpl->MValue = TypeConversion::DoubleToString(value);
    MImpl->MHasNumericValue = 1;
    MImpl->MNumericValue = value;
    MImpl->MLabel = label;
}

// The copy is built from the fields and holds no element.
TCategory::TCategory(const TCategory& other) : MImpl(std::make_unique<TCategoryImpl>()) {
    MImpl->CopyFrom(*other.MImpl);
}

TCategory& TCategory::operator=(const TCategory& other) {
    if (this != &other)
        MImpl->CopyFrom(*other.MImpl);
    return *this;
}

TCategory::~TCategory() = default;

void TCategory::SetLabel(const TUnicode& label) {
    // Read comes first, so the element's fields are loaded before anything changes. The length is
    // counted in UTF-16 units, and a label that is too long raises before the stored label is
    // touched.
    MImpl->Read();
    if (Unicode::UTF16Length(label.GetValue()) > 255)
        TCategoryImpl::InvalidOp("Label longer than 255 characters.");
    MImpl->MLabel = label;
    MImpl->DropElement();
}

void TCategory::SetText(const TUnicode& text) {
    MImpl->Read();
    MImpl->MText = text;
    MImpl->DropElement();
}

void TCategory::SetParent(const std::string& parent) {
    MImpl->Read();
    MImpl->MParent = parent;
    MImpl->DropElement();
}

void TCategory::SetFlag(bool flag) {
    // The flag is neither read from nor written to the element, so setting it needs no Read and
    // keeps the element.
    MImpl->MFlag = flag;
}

std::string TCategory::GetValue() const {
    MImpl->Read();
    return MImpl->MValue;
}

bool TCategory::IsNumeric() const {
    MImpl->Read();
    return MImpl->MHasNumericValue != 0;
}

double TCategory::GetNumericValue() const {
    MImpl->Read();
    // A non-numeric value raises rather than returning the stored 0.
    if (MImpl->MHasNumericValue == 0)
        TCategoryImpl::InvalidOp("This is not a numeric category.");
    return MImpl->MNumericValue;
}

TUnicode TCategory::GetLabel() const {
    MImpl->Read();
    return MImpl->MLabel;
}

TUnicode TCategory::GetText() const {
    MImpl->Read();
    return MImpl->MText;
}

std::string TCategory::GetParent() const {
    MImpl->Read();
    return MImpl->MParent;
}

bool TCategory::GetFlag() const {
    return MImpl->MFlag;
}

bool TCategory::operator==(const TCategory& other) const {
    // Both sides are read, so lazy categories compare by their parsed fields;
    // TCategoriesImpl::Replace uses this to spot a flag-only change.
    MImpl->Read();
    other.MImpl->Read();
    return MImpl->MValue == other.MImpl->MValue && MImpl->MLabel == other.MImpl->MLabel &&
           MImpl->MText == other.MImpl->MText && MImpl->MParent == other.MImpl->MParent;
}

} // namespace KVTstat
