#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "study/variables/CategoryLevelDescriptions.h"

#include <map>
#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TCategoriesImpl;

// The element of one GeoMap, read on the first request for a value.
class TGeoMapImpl {
public:
    // Takes the GeoMap element, which must have the attribute "URI".
    explicit TGeoMapImpl(XML::TElement* Element);
    // A copy over a clone of the source's element, read again on first use.
    TGeoMapImpl(const TGeoMapImpl& Other);
    TGeoMapImpl& operator=(const TGeoMapImpl&) = delete;
    ~TGeoMapImpl();

    const TUnicode& GetURI();
    const TUnicode& GetFormat();
    const TUnicode& GetDesc();

private:
    void Initialize();

    bool MInitialized = false;
    std::unique_ptr<XML::TElement> MElement;
    TUnicode MURI;
    TUnicode MFormat;
    TUnicode MDesc;
};

// The LevelsDesc element of a Categories element, read once and kept whole.
class TCategoryLevelDescriptionsImpl : public TCopyProtected {
public:
    // No levels, over a new empty LevelsDesc element.
    explicit TCategoryLevelDescriptionsImpl(TCategoriesImpl* Owner);
    // Takes the LevelsDesc element and reads its LevelDesc children.
    TCategoryLevelDescriptionsImpl(TCategoriesImpl* Owner, XML::TElement* Element);
    ~TCategoryLevelDescriptionsImpl() override;

    TUnicode GetLabel(int Level) const;
    bool HasGeoMap(int Level) const;
    Dravono::TGeoMap GetGeoMap(int Level) const;

    // The kept element when at least one level was read, otherwise null; the
    // caller clones it to write it.
    const XML::TElement* GetElement() const;

private:
    void Read();

    [[maybe_unused]] TCategoriesImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::map<int, TUnicode> MLabels;
    std::map<int, Dravono::TGeoMap> MGeoMaps;
    std::map<int, const XML::TElement*> MLevelElements;
};

} // namespace DravonoImpl
