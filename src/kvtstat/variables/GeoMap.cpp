/*
 * Keeps geographic map references and per-level category descriptions in XML elements that are
 * edited in place. TGeoMapImpl owns a GeoMap element checked for its name and URI. TGeoMap wraps
 * it as a value that copies by cloning and edits Format and Desc directly.
 * TCategoryLevelDescriptionsImpl owns a LevelsDesc element and indexes its LevelDesc children by
 * ID into labels, geo maps and child pointers. Its setters change those children and report
 * through Changed to the owning categories, and TCategoryLevelDescriptions forwards its setters to
 * it.
 */
#include "kvtstat/variables/GeoMap.h"

#include "foundation/StringUtils.h"
#include "foundation/ToString.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/variables/CategoriesImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/GeoMapImpl.h"

namespace KVTstat {

// ---------------------------------------------------------------- TGeoMapImpl

TGeoMapImpl::TGeoMapImpl(std::unique_ptr<XML::TElement> element) {
    // The checks run before the element is moved in, so a failing element is freed by the caller's
    // unique_ptr.
    if (!element)
        InvalidOp("Element==NULL");
    if (element->GetName().GetValue() != "GeoMap")
        InvalidOp("Expected 'GeoMap' element, got '" + element->GetName().GetValue() + "' element.");
    if (!element->HasAttribute("URI"))
        InvalidOp("'GeoMap' element is missing attribute 'URI'.");
    MElement = std::move(element);
}

TGeoMapImpl::~TGeoMapImpl() = default;

void TGeoMapImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EGeoMapError, "TGeoMapImpl::InvalidOp", message);
}

// ---------------------------------------------------------------- TGeoMap

namespace {

std::unique_ptr<XML::TElement> Clone(const XML::TElement& element) {
    return std::unique_ptr<XML::TElement>(XML::CloneElement(element));
}

} // namespace

TGeoMap::TGeoMap(TGeoMapImpl* impl) : MImpl(impl) {}

// An empty URI raises before any element is built.
TGeoMap::TGeoMap(const TUnicode& uri) {
    if (uri.IsEmpty())
        TGeoMapImpl::InvalidOp("URI can not be empty.");
    auto element = std::make_unique<XML::TElement>(TName("GeoMap"));
    element->AddAttribute("URI", TAttributeValue(uri.GetValue()));
    MImpl = std::make_unique<TGeoMapImpl>(std::move(element));
}

// The copy gets its own clone, so two maps never share one element.
TGeoMap::TGeoMap(const TGeoMap& other)
    : MImpl(std::make_unique<TGeoMapImpl>(Clone(*other.MImpl->GetElement()))) {}

// Self-assignment is skipped, and otherwise the existing impl receives a clone of the other's
// element.
TGeoMap& TGeoMap::operator=(const TGeoMap& other) {
    if (this != &other)
        MImpl->SetElement(Clone(*other.MImpl->GetElement()));
    return *this;
}

TGeoMap::~TGeoMap() = default;

// With an existing attribute, an empty format removes it and any other value replaces it; without
// one, only a non-empty format adds it.
void TGeoMap::SetFormat(const TUnicode& format) {
    XML::TElement* element = MImpl->GetElement();
    if (XML::TAttribute* attribute = element->HasAttribute("Format") ? element->GetAttribute("Format") : nullptr) {
        if (format.IsEmpty())
            element->RemoveAttribute("Format");
        else
            attribute->SetValue(TAttributeValue(format.GetValue()));
    } else if (!format.IsEmpty()) {
        element->AddAttribute("Format", TAttributeValue(format.GetValue()));
    }
}

// The child follows the same three cases as SetFormat.
void TGeoMap::SetDesc(const TUnicode& desc) {
    XML::TElement* element = MImpl->GetElement();
    if (XML::TElement* child = element->HasElement("Desc") ? element->GetElement("Desc") : nullptr) {
        if (desc.IsEmpty())
            element->RemoveElement(child);
        else
            child->SetText(desc);
    } else if (!desc.IsEmpty()) {
        element->AddElement("Desc", desc);
    }
}

// ---------------------------------------------------------------- level descriptions

TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl(TCategoriesImpl* owner)
    : MOwner(owner), MElement(std::make_unique<XML::TElement>(TName("LevelsDesc"))) {}

TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl(TCategoriesImpl* owner,
                                                               std::unique_ptr<XML::TElement> element)
    : MOwner(owner) {
    if (!element)
        InvalidOp("Element==NULL");
    if (element->GetName().GetValue() != "LevelsDesc")
        InvalidOp("Expected 'LevelsDesc' element, got '" + element->GetName().GetValue() + "' element.");
    MElement = std::move(element);
    ReadElement();
}

// The maps are rebuilt from the clone because MLevelElements must point into this object's own
// element, not the other's.
TCategoryLevelDescriptionsImpl::TCategoryLevelDescriptionsImpl(TCategoriesImpl* owner,
                                                               const TCategoryLevelDescriptionsImpl& other)
    : MOwner(owner), MElement(Clone(*other.MElement)) {
    ReadElement();
}

TCategoryLevelDescriptionsImpl::~TCategoryLevelDescriptionsImpl() = default;

void TCategoryLevelDescriptionsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECategoriesError, "TCategoryLevelDescriptionsImpl::InvalidOp", message);
}

// The maps are cleared first so they reflect only the element; children other than LevelDesc are
// skipped, and a LevelDesc without an ID raises.
void TCategoryLevelDescriptionsImpl::ReadElement() {
    MLabels.clear();
    MGeoMaps.clear();
    MLevelElements.clear();
    for (unsigned i = 0; i < MElement->GetElementCount(); ++i) {
        XML::TElement* child = MElement->GetElement(i);
        if (child->GetName().GetValue() != "LevelDesc")
            continue;
        const XML::TAttribute* id = child->HasAttribute("ID") ? child->GetAttribute("ID") : nullptr;
        if (!id)
            InvalidOp("'LevelDesc' element is missing attribute 'ID'.");
        const int level = TypeConversion::FromString<int>(id->GetValue().GetValue());
        MLevelElements[level] = child;
        if (const XML::TAttribute* label = child->HasAttribute("Label") ? child->GetAttribute("Label") : nullptr)
            MLabels[level] = TUnicode(label->GetValue().GetValue());
        if (const XML::TElement* map = child->HasElement("GeoMap") ? child->GetElement("GeoMap") : nullptr) {
            // The geo map holds a clone, so later edits to the element do not reach MGeoMaps.
            TGeoMap geoMap(new TGeoMapImpl(Clone(*map)));
            MGeoMaps.emplace(level, geoMap);
        }
    }
}

// The result is null while no LevelDesc was read or added, even if the element has other children.
XML::TElement* TCategoryLevelDescriptionsImpl::GetElement() const {
    return MLevelElements.empty() ? nullptr : MElement.get();
}

TUnicode TCategoryLevelDescriptionsImpl::GetLabel(int level) const {
    auto it = MLabels.find(level);
    return it == MLabels.end() ? TUnicode() : it->second;
}

// For example, level 2 without an entry gets a new child with ID="2", which is recorded for later
// lookups.
XML::TElement* TCategoryLevelDescriptionsImpl::LevelElement(int level) {
    auto it = MLevelElements.find(level);
    if (it != MLevelElements.end())
        return it->second;
    XML::TElement* element = MElement->AddElement("LevelDesc");
    element->AddAttribute("ID", TAttributeValue(ToString(level)));
    MLevelElements[level] = element;
    return element;
}

void TCategoryLevelDescriptionsImpl::SetLabel(int level, const TUnicode& label) {
    // An unchanged label returns without editing or calling Changed.
    if (!StringsDiffer(GetLabel(level).GetValue(), label.GetValue()))
        return;
    if (label.IsEmpty()) {
        MLabels.erase(level);
        auto it = MLevelElements.find(level);
        if (it != MLevelElements.end()) {
            XML::TElement* element = it->second;
            if (element->HasAttribute("Label"))
                element->RemoveAttribute("Label");
            // Fewer than 2 attributes means only ID is left; a LevelDesc that still holds a GeoMap
            // child is kept.
            if (element->GetAttributeCount() < 2 && element->GetContentCount() == 0) {
                MElement->RemoveElement(element);
                MLevelElements.erase(it);
            }
        }
    } else {
        MLabels[level] = label;
        XML::TElement* element = LevelElement(level);
        if (XML::TAttribute* attribute = element->HasAttribute("Label") ? element->GetAttribute("Label") : nullptr)
            attribute->SetValue(TAttributeValue(label.GetValue()));
        else
            element->AddAttribute("Label", TAttributeValue(label.GetValue()));
    }
    Changed();
}

// The map entry is updated through TGeoMap assignment, which clones, and the level's GeoMap child
// is replaced with a further clone.
void TCategoryLevelDescriptionsImpl::SetGeoMap(int level, const TGeoMap& map) {
    auto it = MGeoMaps.find(level);
    if (it == MGeoMaps.end())
        MGeoMaps.emplace(level, map);
    else
        it->second = map;
    XML::TElement* element = LevelElement(level);
    if (element->HasElement("GeoMap"))
        element->RemoveElement(element->GetElement("GeoMap"));
    element->AppendElement(XML::CloneElement(*map.GetImpl().GetElement()));
    Changed();
}

void TCategoryLevelDescriptionsImpl::Changed() {
    // An owner may be null, in which case changes are not reported.
    if (MOwner)
        MOwner->Changed();
}

// Takes ownership of impl through MImpl.
TCategoryLevelDescriptions::TCategoryLevelDescriptions(TCategoryLevelDescriptionsImpl* impl) : MImpl(impl) {}

TCategoryLevelDescriptions::~TCategoryLevelDescriptions() = default;

void TCategoryLevelDescriptions::SetLabel(int level, const TUnicode& label) {
    MImpl->SetLabel(level, label);
}

void TCategoryLevelDescriptions::SetGeoMap(int level, const TGeoMap& map) {
    MImpl->SetGeoMap(level, map);
}

} // namespace KVTstat
