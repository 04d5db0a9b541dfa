/*
 * Implements the list handle by forwarding the count, element access and content check to the
 * owned TOtherMaterialsImpl.
 */
#include "study/docs/OtherMaterials.h"

#include "study/docs/OtherMaterialsImpl.h"

namespace Dravono {

TOtherMaterials::TOtherMaterials(DravonoImpl::TOtherMaterialsImpl* impl) : MImpl(impl) {}
TOtherMaterials::~TOtherMaterials() = default;

int TOtherMaterials::Count() const { return MImpl->Count(); }
// An out-of-range index is caught by the implementation's bounds check.
const TOtherMaterial& TOtherMaterials::Get(int index) const { return MImpl->Get(index); }
TOtherMaterial& TOtherMaterials::Get(int index) { return MImpl->Get(index); }
bool TOtherMaterials::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
