/*
 * Implements the material handle by forwarding to its implementation. The default constructor
 * makes a fresh implementation, and copying clones the other's.
 */
#include "study/docs/OtherMaterial.h"

#include "study/docs/OtherMaterialsImpl.h"

namespace Dravono {

TOtherMaterial::TOtherMaterial(DravonoImpl::TOtherMaterialImpl* impl) : MImpl(impl) {}
TOtherMaterial::TOtherMaterial() : MImpl(new DravonoImpl::TOtherMaterialImpl()) {}
TOtherMaterial::TOtherMaterial(const TOtherMaterial& other)
    : MImpl(new DravonoImpl::TOtherMaterialImpl(*other.MImpl)) {}

// Assigns into the existing implementation instead of replacing it. A material held in a list
// therefore keeps its owner, and the Changed call in Assign reaches that list.
TOtherMaterial& TOtherMaterial::operator=(const TOtherMaterial& other) {
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

TOtherMaterial::~TOtherMaterial() = default;

TUnicode TOtherMaterial::GetURI() const { return MImpl->GetURI(); }
TUnicode TOtherMaterial::GetTitle() const { return MImpl->GetTitle(); }
TUnicode TOtherMaterial::GetDescription() const { return MImpl->GetDescription(); }
TUnicode TOtherMaterial::GetNotes() const { return MImpl->GetNotes(); }

} // namespace Dravono
