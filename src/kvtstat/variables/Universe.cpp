/*
 * Reads, copies and writes a universe statement: its text with an optional external link, and the
 * included flag. TUniverse is a handle that owns one TUniverseImpl. Copying a TUniverse makes a
 * new implementation, while assignment copies the text and flag into the existing one.
 * TUniverseImpl parses a "Universe" element in its constructor and produces a fresh one in
 * CreateElement, so no element is kept between the two.
 */
#include "kvtstat/variables/Universe.h"

#include "foundation/Shell.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/variables/UniverseImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {
constexpr char IncludedAttribute[] = "IncludedInUniverse";
}

TUniverseImpl::TUniverseImpl() = default;

TUniverseImpl::TUniverseImpl(XML::TElement* element) {
    if (!element)
        ::_assert("Element!=NULL", __FILE__, __LINE__);
    // The flag is checked first, so that a refused element keeps its link.
    bool included = true;
    const TName attribute(IncludedAttribute);
    if (element->HasAttribute(attribute))
        included = AttributeToBool(element->GetAttribute(attribute)->GetValue().GetValue());
    std::unique_ptr<TLinkedText> text;
    if (element->HasElement(TName("ExtLink"))) {
        // If CreateLinkedText throws, the unique_ptr deletes the extracted link; once the call has
        // returned, the pointer is released and not deleted here.
        std::unique_ptr<XML::TElement> link(element->ExtractElement(TName("ExtLink")));
        text = CreateLinkedText(this, link.get());
        (void)link.release();
    } else {
        text = CreateLinkedText(this);
    }
    text->SetText(element->GetText());
    // The temporary linked text reports to this object. MText receives a copy, and the flag is
    // stored only after every step that can raise has passed.
    MText = *text;
    MIncluded = included;
}

// The link manager base is default-constructed, not copied: only the text and the flag carry over.
TUniverseImpl::TUniverseImpl(const TUniverseImpl& other) : TLinkManager(), MText(other.MText), MIncluded(other.MIncluded) {}

TUniverseImpl::~TUniverseImpl() = default;

void TUniverseImpl::Assign(const TUniverseImpl& other) {
    if (this == &other)
        return;
    MText = other.MText;
    MIncluded = other.MIncluded;
}

std::unique_ptr<XML::TElement> TUniverseImpl::CreateElement() const {
    auto element = std::make_unique<XML::TElement>(TName("Universe"));
    // An empty text writes no character data.
    if (!MText.GetText().IsEmpty())
        element->SetText(MText.GetText());
    // The flag is always written, even when it is true.
    element->AddAttribute(TName(IncludedAttribute), TAttributeValue(BoolToAttribute(MIncluded)));
    if (MText.GetLink().HasContent())
        element->AppendElement(XML::CloneElement(TLinkManager::GetLinkElement(MText)));
    return element;
}

TUniverse::TUniverse() : MImpl(new TUniverseImpl()) {}

TUniverse::TUniverse(TUniverseImpl* impl) : MImpl(impl) {}

TUniverse::TUniverse(const TUniverse& other) : MImpl(new TUniverseImpl(*other.MImpl)) {}

TUniverse::~TUniverse() {
    delete MImpl;
}

TUniverse& TUniverse::operator=(const TUniverse& other) {
    MImpl->Assign(*other.MImpl);
    return *this;
}

void TUniverse::SetText(const TLinkedText& text) {
    MImpl->SetText(text);
}

void TUniverse::SetIncludedInUniverse(bool included) {
    MImpl->SetIncludedInUniverse(included);
}

bool TUniverse::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
