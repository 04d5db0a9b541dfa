/*
 * Implements the universe of a variable or group: an implementation object that holds a linked
 * text, acts as that text's link manager itself, and keeps an inclusion flag. It is read from and
 * written to a Universe XML element. The public TUniverse owns one implementation and forwards
 * every call to it.
 */
#include "study/variables/Universe.h"

#include "foundation/Shell.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/docs/LinkedTextImpl.h"
#include "study/variables/UniverseImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

TUniverseImpl::TUniverseImpl() : MText(CreateLinkedText(this)) {}

TUniverseImpl::TUniverseImpl(XML::TElement* Element) {
    INVARIANT(Element!=NULL, "Invalid parameter.", "TUniverseImpl::TUniverseImpl");
    MText.reset(TakeLinkedText(this, *Element));
    // Without the attribute, the member default, included, is kept.
    if (Element->HasAttribute("IncludedInUniverse"))
        MIncluded = StringToBool(Element->GetAttribute("IncludedInUniverse")->GetValue().GetValue());
}

// The link-manager base is default-constructed rather than copied; only the text and the flag are
// taken over.
TUniverseImpl::TUniverseImpl(const TUniverseImpl& other)
    : TLinkManager(), MText(new Dravono::TLinkedText(*other.MText)), MIncluded(other.MIncluded) {}

TUniverseImpl::~TUniverseImpl() = default;

bool TUniverseImpl::HasContent() const { return MText->HasContent() || !MIncluded; }

std::unique_ptr<XML::TElement> TUniverseImpl::BuildElement() const {
    auto element = std::make_unique<XML::TElement>(TName("Universe"), MText->GetText());
    // The flag is always written, even when true, although the reader treats a missing attribute
    // as true.
    element->AddAttribute(TName("IncludedInUniverse"), TAttributeValue(BoolToString(MIncluded)));
    if (MText->GetLink().HasContent())
        element->AppendElement(XML::CloneElement(*GetLinkElement(*MText)));
    return element;
}

} // namespace DravonoImpl

namespace Dravono {

TUniverse::TUniverse() : MImpl(std::make_unique<DravonoImpl::TUniverseImpl>()) {}
TUniverse::TUniverse(DravonoImpl::TUniverseImpl* Impl) : MImpl(Impl) {}
TUniverse::TUniverse(const TUniverse& other) : MImpl(std::make_unique<DravonoImpl::TUniverseImpl>(*other.MImpl)) {}

// Copies into the existing implementation instead of replacing it, so a pointer obtained from
// GetImpl stays valid after assignment.
TUniverse& TUniverse::operator=(const TUniverse& other) {
    if (this != &other) {
        MImpl->SetText(other.MImpl->GetText());
        MImpl->SetIncluded(other.MImpl->IsIncluded());
    }
    return *this;
}

TUniverse::~TUniverse() = default;

void TUniverse::SetText(const TLinkedText& Text) { MImpl->SetText(Text); }
TLinkedText TUniverse::GetText() const { return MImpl->GetText(); }
void TUniverse::SetIncludedInUniverse(bool Included) { MImpl->SetIncluded(Included); }
bool TUniverse::IsIncludedInUniverse() const { return MImpl->IsIncluded(); }
bool TUniverse::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
