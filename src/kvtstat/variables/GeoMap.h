#pragma once

#include "foundation/Unicode.h"

#include <map>
#include <memory>

namespace KVTstat {

class TGeoMapImpl;
class TCategoryLevelDescriptionsImpl;

// A reference to a geographic map: a URI with an optional format and
// description, kept in its GeoMap element. A value: it reports no change.
class TGeoMap {
public:
    explicit TGeoMap(TGeoMapImpl* impl);
    // "URI can not be empty." for an empty URI.
    explicit TGeoMap(const TUnicode& uri);
    TGeoMap(const TGeoMap& other);
    TGeoMap& operator=(const TGeoMap& other);
    ~TGeoMap();

    // An empty value removes the attribute "Format" or the child "Desc".
    void SetFormat(const TUnicode& format);
    void SetDesc(const TUnicode& desc);

    TGeoMapImpl& GetImpl() const { return *MImpl; }

private:
    std::unique_ptr<TGeoMapImpl> MImpl;
};

// The descriptions of the levels of a category hierarchy: a label and a map
// per level (1 for top-level categories, -1 for the variable as a whole),
// kept in a LevelsDesc element that is edited in place.
class TCategoryLevelDescriptions {
public:
    explicit TCategoryLevelDescriptions(TCategoryLevelDescriptionsImpl* impl);
    TCategoryLevelDescriptions(const TCategoryLevelDescriptions&) = delete;
    TCategoryLevelDescriptions& operator=(const TCategoryLevelDescriptions&) = delete;
    ~TCategoryLevelDescriptions();

    // An empty label removes the level's label.
    void SetLabel(int level, const TUnicode& label);
    void SetGeoMap(int level, const TGeoMap& map);

    TCategoryLevelDescriptionsImpl& GetImpl() const { return *MImpl; }

private:
    std::unique_ptr<TCategoryLevelDescriptionsImpl> MImpl;
};

} // namespace KVTstat
