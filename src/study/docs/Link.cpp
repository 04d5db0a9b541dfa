/*
 * Public value handle for an external link, owning its TLinkImpl.
 */
#include "study/docs/Link.h"

#include "study/docs/LinkImpl.h"

namespace Dravono {

TLink::TLink(DravonoImpl::TLinkImpl* impl) : MImpl(impl) {}
TLink::TLink() : MImpl(new DravonoImpl::TLinkImpl()) {}
// A copy gets a new impl over a clone of the other element and has no owner, so changing it
// notifies nobody.
TLink::TLink(const TLink& other) : MImpl(new DravonoImpl::TLinkImpl(*other.MImpl)) {}

TLink& TLink::operator=(const TLink& other) {
    // This link keeps its own impl and owner; Assign replaces the element by a clone and notifies
    // the owner, even when the values are equal.
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

TLink::~TLink() = default;

TUnicode TLink::GetURI() const { return MImpl->GetURI(); }
TUnicode TLink::GetTitle() const { return MImpl->GetTitle(); }
TUnicode TLink::GetRole() const { return MImpl->GetRole(); }
void TLink::SetURI(const TUnicode& value) { MImpl->SetURI(value); }
void TLink::SetTitle(const TUnicode& value) { MImpl->SetTitle(value); }
void TLink::SetRole(const TUnicode& value) { MImpl->SetRole(value); }
bool TLink::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
