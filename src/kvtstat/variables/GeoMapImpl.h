#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/variables/GeoMap.h"

#include <map>
#include <memory>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

class TCategoriesImpl;

class TGeoMapImpl {
public:
    // Takes over a GeoMap element; it must carry the attribute "URI".
    explicit TGeoMapImpl(std::unique_ptr<XML::TElement> element);
    ~TGeoMapImpl();

    XML::TElement* GetElement() const { return MElement.get(); }
    void SetElement(std::unique_ptr<XML::TElement> element) { MElement = std::move(element); }

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    std::unique_ptr<XML::TElement> MElement;
};

class TCategoryLevelDescriptionsImpl {
public:
    // A new empty LevelsDesc element.
    explicit TCategoryLevelDescriptionsImpl(TCategoriesImpl* owner);
    // Takes over a LevelsDesc element and reads it.
    TCategoryLevelDescriptionsImpl(TCategoriesImpl* owner, std::unique_ptr<XML::TElement> element);
    // Reads a copy of the other's element.
    TCategoryLevelDescriptionsImpl(TCategoriesImpl* owner, const TCategoryLevelDescriptionsImpl& other);
    ~TCategoryLevelDescriptionsImpl();

    // The LevelsDesc element when a level is known, else null; kept here.
    XML::TElement* GetElement() const;
    TUnicode GetLabel(int level) const;
    void SetLabel(int level, const TUnicode& label);
    void SetGeoMap(int level, const TGeoMap& map);

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void ReadElement();
    XML::TElement* LevelElement(int level);
    void Changed();

    TCategoriesImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::map<int, TUnicode> MLabels;
    std::map<int, TGeoMap> MGeoMaps;
    std::map<int, XML::TElement*> MLevelElements;
};

} // namespace KVTstat
