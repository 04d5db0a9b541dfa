#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class TCategoryLevelDescriptionsImpl;
class TGeoMapImpl;
} // namespace DravonoImpl

namespace Dravono {

// A geographic map: its address, its format and a description. A value type;
// a copy reads its own copy of the map's element on first use.
class TGeoMap {
public:
    explicit TGeoMap(DravonoImpl::TGeoMapImpl* Impl);
    TGeoMap(const TGeoMap& Other);
    TGeoMap& operator=(const TGeoMap&) = delete;
    ~TGeoMap();

    TUnicode GetURI() const;
    TUnicode GetFormat() const;
    TUnicode GetDesc() const;

private:
    std::unique_ptr<DravonoImpl::TGeoMapImpl> MImpl;
};

// The labels and geographic maps of the levels of a category hierarchy:
// level 1 holds the roots, 2 their children and so on; level -1 stands for
// the variable as a whole. Owned by the categories; read-only.
class TCategoryLevelDescriptions : public TCopyProtected {
public:
    explicit TCategoryLevelDescriptions(DravonoImpl::TCategoryLevelDescriptionsImpl* Impl);
    ~TCategoryLevelDescriptions() override;

    // The level's label; empty when it has none.
    TUnicode GetLabel(int Level) const;
    bool HasGeoMap(int Level) const;
    // Requires HasGeoMap.
    TGeoMap GetGeoMap(int Level) const;

    DravonoImpl::TCategoryLevelDescriptionsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TCategoryLevelDescriptionsImpl> MImpl;
};

} // namespace Dravono
