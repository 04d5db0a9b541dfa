/*
 * Public handles that forward each call to their implementation objects. A TGeoMap owns its
 * TGeoMapImpl; copying one builds a new implementation through the TGeoMapImpl copy constructor.
 */
#include "study/variables/CategoryLevelDescriptions.h"

#include "study/variables/CategoryLevelDescriptionsImpl.h"

namespace Dravono {

TGeoMap::TGeoMap(DravonoImpl::TGeoMapImpl* Impl) : MImpl(Impl) {}
// Each copy owns a separate implementation over a clone of the element, so destroying one handle
// leaves the others valid.
TGeoMap::TGeoMap(const TGeoMap& Other) : MImpl(new DravonoImpl::TGeoMapImpl(*Other.MImpl)) {}
TGeoMap::~TGeoMap() = default;

TUnicode TGeoMap::GetURI() const { return MImpl->GetURI(); }
TUnicode TGeoMap::GetFormat() const { return MImpl->GetFormat(); }
TUnicode TGeoMap::GetDesc() const { return MImpl->GetDesc(); }

TCategoryLevelDescriptions::TCategoryLevelDescriptions(DravonoImpl::TCategoryLevelDescriptionsImpl* Impl)
    : MImpl(Impl) {}
TCategoryLevelDescriptions::~TCategoryLevelDescriptions() = default;

TUnicode TCategoryLevelDescriptions::GetLabel(int Level) const { return MImpl->GetLabel(Level); }
bool TCategoryLevelDescriptions::HasGeoMap(int Level) const { return MImpl->HasGeoMap(Level); }
TGeoMap TCategoryLevelDescriptions::GetGeoMap(int Level) const { return MImpl->GetGeoMap(Level); }

} // namespace Dravono
