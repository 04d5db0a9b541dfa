/*
 * Reads a LevelsDesc element into per-level labels and geographic maps, keyed by the integer ID of
 * each LevelDesc child. The constructor that takes an element reads it at once and keeps it whole,
 * so GetElement can hand it back for writing. Each GeoMap is cloned into its own TGeoMapImpl,
 * which checks its URI at construction and reads its values on the first request. Lookups by level
 * answer from the maps, giving an empty label or a failed invariant where a level has none.
 */
#include "study/variables/CategoryLevelDescriptionsImpl.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/Exceptions.h"

namespace DravonoImpl {

namespace {

// The text of the first child element of that name; empty when there is none.
TUnicode ChildText(const XML::TElement& element, const char* name) {
    return element.HasElement(name) ? element.GetElement(name)->GetText() : TUnicode();
}

} // namespace

// ---- geographic map ----

TGeoMapImpl::TGeoMapImpl(XML::TElement* Element) : MElement(Element) {
    INVARIANT(Element!=NULL, "Invalid parameter.", "TGeoMapImpl::TGeoMapImpl");
    INVARIANT(Element->GetName()=="GeoMap",
              "Expected 'GeoMap' element, got '" + Element->GetName().GetValue() + "' element.",
              "TGeoMapImpl::TGeoMapImpl");
    // Only the presence of URI is checked here; all values are read by Initialize on the first
    // getter call.
    if (!MElement->HasAttribute("URI"))
        Dravono::InvalidFile("'GeoMap' element is missing attribute 'URI'.");
}

// The clone starts uninitialized and reads its own element again on first use.
TGeoMapImpl::TGeoMapImpl(const TGeoMapImpl& Other) : MElement(XML::CloneElement(*Other.MElement)) {}

TGeoMapImpl::~TGeoMapImpl() = default;

void TGeoMapImpl::Initialize() {
    MURI = MElement->GetAttribute("URI")->GetValue().GetValue();
    MFormat = MElement->HasAttribute("Format") ? MElement->GetAttribute("Format")->GetValue().GetValue() : "";
    MDesc = ChildText(*MElement, "Desc");
    MInitialized = true;
}

const TUnicode& TGeoMapImpl::GetURI() {
    if (!MInitialized)
        Initialize();
    return MURI;
}

const TUnicode& TGeoMapImpl::GetFormat() {
    if (!MInitialized)
        Initialize();
    return MFormat;
}

const TUnicode& TGeoMapImpl::GetDesc() {
    if (!MInitialized)
        Initialize();
    return MDesc;
}

// ---- level descriptions ----

TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl(TCategoriesImpl* Owner)
    : MOwner(Owner), MElement(new XML::TElement("LevelsDesc")) {}

TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl(TCategoriesImpl* Owner, XML::TElement* Element)
    : MOwner(Owner), MElement(Element) {
    INVARIANT(Element!=NULL, "Invalid parameter.", "TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl");
    INVARIANT(Element->GetName()=="LevelsDesc",
              "Expected 'LevelsDesc' element, got '" + Element->GetName().GetValue() + "' element.",
              "TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl");
    Read();
}

TCategoryLevelDescriptionsImpl::~TCategoryLevelDescriptionsImpl() {
    // The maps go before the element that their level elements point into.
    MLevelElements.clear();
    MGeoMaps.clear();
}

void TCategoryLevelDescriptionsImpl::Read() {
    // All three maps are rebuilt from scratch on each read.
    MLabels.clear();
    MGeoMaps.clear();
    MLevelElements.clear();
    for (unsigned i = 0; i < MElement->GetElementCount(); ++i) {
        const XML::TElement* level = MElement->GetElement(i);
        // Children with other names are skipped but stay in the kept element.
        if (level->GetName() != "LevelDesc")
            continue;
        if (!level->HasAttribute("ID"))
            Dravono::InvalidFile("'LevelDesc' element is missing attribute 'ID'.");
        int id = TypeConversion::FromString<int>(level->GetAttribute("ID")->GetValue().GetValue());
        // A later LevelDesc with the same ID replaces the element entry, and its Label replaces
        // the earlier one: labels a then b for ID 2 give b.
        MLevelElements[id] = level;
        if (level->HasAttribute("Label"))
            MLabels[id] = level->GetAttribute("Label")->GetValue().GetValue();
        if (level->HasElement("GeoMap")) {
            const XML::TElement* geoMap = level->GetElement("GeoMap");
            // Every map is checked; the first one given for a level stays.
            std::unique_ptr<TGeoMapImpl> map(new TGeoMapImpl(XML::CloneElement(*geoMap)));
            if (!MGeoMaps.count(id))
                MGeoMaps.emplace(std::piecewise_construct, std::forward_as_tuple(id),
                                 std::forward_as_tuple(map.release()));
        }
    }
}

TUnicode TCategoryLevelDescriptionsImpl::GetLabel(int Level) const {
    auto i = MLabels.find(Level);
    return i == MLabels.end() ? TUnicode() : i->second;
}

bool TCategoryLevelDescriptionsImpl::HasGeoMap(int Level) const { return MGeoMaps.count(Level) > 0; }

Dravono::TGeoMap TCategoryLevelDescriptionsImpl::GetGeoMap(int Level) const {
    auto i = MGeoMaps.find(Level);
    INVARIANT(i!=MGeoMaps.end(), "There doesn't exist a GeoMap at level " + std::to_string(Level) + ".",
              "TCategoryLevelDescriptionsImpl::GetGeoMap");
    // Returned by copy, so the caller gets a TGeoMap over its own clone of the map element.
    return i->second;
}

const XML::TElement* TCategoryLevelDescriptionsImpl::GetElement() const {
    // Null when no LevelDesc child was read, even if the element holds other content.
    return MLevelElements.empty() ? nullptr : MElement.get();
}

} // namespace DravonoImpl
