/*
 * Keeps a variable's statistics display options and stores them in a "StatOptions" element,
 * writing only the attributes that differ from the defaults. TStatisticsOptions forwards each
 * setter to its implementation, which it owns and deletes. Options built with defaults start
 * initialized and have no element. Options read from an element stay uninitialized until the first
 * setter, which parses every flag and the sorting at once. Each real change drops the cached built
 * element and notifies the owning variable information. GetElement rebuilds the element on demand
 * from a clone of the stored one, or returns null when there is nothing to store.
 */
#include "kvtstat/variables/StatisticsOptions.h"

#include "foundation/Shell.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/XmlLookup.h"
#include "kvtstat/variables/ExtendedVarInfo.h"
#include "kvtstat/variables/StatisticsOptionsImpl.h"
#include "kvtstat/XmlFields.h"

#include <array>
#include <map>

namespace KVTstat {

namespace {

const char* const ElementName = "StatOptions";
const char* const SortingAttribute = "Sorting";

// Indexed by TSorting value: position i holds the name of the order whose enum value is i, so both
// the map and SortingName rely on the enum running 0 to 7 in this order.
constexpr std::array<const char*, 8> SortingNames = {"VALUE_ASCENDING", "VALUE_DESCENDING", "LABEL_ASCENDING",
                                                     "LABEL_DESCENDING", "N_ASCENDING",      "N_DESCENDING",
                                                     "WN_ASCENDING",    "WN_DESCENDING"};

// The XML names of the orders and back, built on first use.
const std::map<std::string, TStatisticsOptions::TSorting>& SortingByName() {
    // Built once by the lambda on the first call, and the language initializes a function-local
    // static thread-safely. Example: entry 5, "N_DESCENDING", maps to TSorting 5.
    static const std::map<std::string, TStatisticsOptions::TSorting> table = [] {
        std::map<std::string, TStatisticsOptions::TSorting> built;
        for (std::size_t i = 0; i < SortingNames.size(); ++i)
            built.emplace(SortingNames[i], static_cast<TStatisticsOptions::TSorting>(i));
        return built;
    }();
    return table;
}

const char* SortingName(TStatisticsOptions::TSorting sorting) {
    auto index = static_cast<std::size_t>(sorting);
    // An index outside 0 to 7 falls back to "VALUE_ASCENDING" instead of reading past the array.
    return index < SortingNames.size() ? SortingNames[index] : SortingNames[0];
}

void AppendFalse(XML::TElement& element, const char* name, bool value) {
    // Every flag defaults to true, so only a flag that is off is written, as "FALSE"; a true flag
    // leaves no attribute.
    if (!value)
        element.AddAttribute(TName(name), TAttributeValue("FALSE"));
}

} // namespace

// ---------------------------------------------------------------- TStatisticsOptions

TStatisticsOptions::TStatisticsOptions(TStatisticsOptionsImpl* impl) : MImpl(impl) {}

TStatisticsOptions::~TStatisticsOptions() {
    // The wrapper owns the implementation it was given, and copying is deleted, so the
    // implementation is deleted exactly once.
    delete MImpl;
}

void TStatisticsOptions::SetWeighted(bool value) { MImpl->SetWeighted(value); }
void TStatisticsOptions::SetFrequencies(bool value) { MImpl->SetFrequencies(value); }
void TStatisticsOptions::SetMissingAtEnd(bool value) { MImpl->SetMissingAtEnd(value); }
void TStatisticsOptions::SetSorting(TSorting value) { MImpl->SetSorting(value); }
void TStatisticsOptions::SetValid(bool value) { MImpl->SetValid(value); }
void TStatisticsOptions::SetMin(bool value) { MImpl->SetMin(value); }
void TStatisticsOptions::SetMax(bool value) { MImpl->SetMax(value); }
void TStatisticsOptions::SetMean(bool value) { MImpl->SetMean(value); }
void TStatisticsOptions::SetMeanWeighted(bool value) { MImpl->SetMeanWeighted(value); }
void TStatisticsOptions::SetStdDev(bool value) { MImpl->SetStdDev(value); }
void TStatisticsOptions::SetStdDevWeighted(bool value) { MImpl->SetStdDevWeighted(value); }

// ---------------------------------------------------------------- TStatisticsOptionsImpl

TStatisticsOptionsImpl::TStatisticsOptionsImpl(TExtendedVarInfo* owner) : MOwner(owner) {
    // InvalidOp raises EVariableError and does not return.
    if (!owner)
        InvalidOp("Owner==NULL.");
    // Default options keep no element: the built one starts empty.
    SetDefaults();
    // Marked initialized here so that no setter calls Initialize, which would dereference the
    // absent element.
    MInitialized = true;
}

TStatisticsOptionsImpl::TStatisticsOptionsImpl(TExtendedVarInfo* owner, XML::TElement* element) : MOwner(owner) {
    // MInitialized stays false, so the element's attributes are parsed only when the first setter
    // runs.
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    MElement.reset(element);
}

TStatisticsOptionsImpl::~TStatisticsOptionsImpl() = default;

void TStatisticsOptionsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVariableError, "TStatisticsOptionsImpl::InvalidOp", message);
}

void TStatisticsOptionsImpl::SetDefaults() {
    MWeighted = MFrequencies = MMissingAtEnd = true;
    MSorting = TStatisticsOptions::VALUE_ASCENDING;
    MValid = MMin = MMax = MMean = MMeanWeighted = MStdDev = MStdDevWeighted = true;
}

void TStatisticsOptionsImpl::SetFlag(bool& field, bool value) {
    // The first setter parses the stored element, so the comparison below sees the stored value,
    // not the default.
    if (!MInitialized)
        Initialize();
    // Setting the current value does nothing: nothing is rebuilt and the owner is not told.
    if (field == value)
        return;
    field = value;
    Changed();
}

void TStatisticsOptionsImpl::SetSorting(TStatisticsOptions::TSorting value) {
    if (!MInitialized)
        Initialize();
    if (MSorting == value)
        return;
    MSorting = value;
    Changed();
}

void TStatisticsOptionsImpl::Changed() {
    // Dropping the cache makes the next GetElement build from the new values.
    MBuilt.reset();
    // Setters initialize before calling this, so every real change reaches the owner.
    if (MInitialized)
        MOwner->Changed();
}

void TStatisticsOptionsImpl::Initialize() {
    // Needs a stored element: only the element constructor leaves MInitialized false.
    DRV_ASSERT(!MInitialized);
    XML::TElement& element = *MElement;
    // A missing attribute reads as true, the default for every flag.
    MWeighted = ReadFlagAttribute(element, "Weighted", true);
    MFrequencies = ReadFlagAttribute(element, "Frequencies", true);
    MMissingAtEnd = ReadFlagAttribute(element, "MissingAtEnd", true);
    ReadSorting();
    MValid = ReadFlagAttribute(element, "Valid", true);
    MMin = ReadFlagAttribute(element, "Min", true);
    MMax = ReadFlagAttribute(element, "Max", true);
    MMean = ReadFlagAttribute(element, "Mean", true);
    MMeanWeighted = ReadFlagAttribute(element, "MeanWeighted", true);
    MStdDev = ReadFlagAttribute(element, "StdDev", true);
    MStdDevWeighted = ReadFlagAttribute(element, "StdDevWeighted", true);
    MInitialized = true;
}

void TStatisticsOptionsImpl::ReadSorting() {
    // Starts from the default, so an absent or unrecognized attribute leaves VALUE_ASCENDING.
    MSorting = TStatisticsOptions::VALUE_ASCENDING;
    const XML::TAttribute* attribute = FindAttribute(*MElement, SortingAttribute);
    if (!attribute)
        return;
    const auto& table = SortingByName();
    auto found = table.find(attribute->GetValue().GetValue());
    // An unknown order stays in the element and is written back.
    if (found == table.end())
        return;
    // Example: Sorting="N_DESCENDING" gives TSorting 5. The attribute is removed so that
    // BuildElement writes it again only while the order is not VALUE_ASCENDING.
    MSorting = found->second;
    MElement->RemoveAttribute(TName(SortingAttribute));
}

void TStatisticsOptionsImpl::BuildElement() {
    if (MBuilt)
        return;
    // The cache is kept until Changed or ReleaseElement. Uninitialized options copy the stored
    // element unchanged.
    MBuilt.reset(MElement ? XML::CloneElement(*MElement) : new XML::TElement(TName(ElementName)));
    XML::TElement& built = *MBuilt;
    if (MInitialized) {
        AppendFalse(built, "Weighted", MWeighted);
        AppendFalse(built, "Frequencies", MFrequencies);
        AppendFalse(built, "MissingAtEnd", MMissingAtEnd);
        if (MSorting != TStatisticsOptions::VALUE_ASCENDING) {
            TAttributeValue name(SortingName(MSorting));
            // An unrecognized name left by ReadSorting is overwritten in place, so the element
            // never carries two Sorting attributes. Example: with "FOO" stored,
            // SetSorting(LABEL_ASCENDING) writes "LABEL_ASCENDING" into that same attribute.
            if (XML::TAttribute* kept = FindAttribute(built, SortingAttribute))
                kept->SetValue(name);
            else
                built.AddAttribute(TName(SortingAttribute), name);
        }
        AppendFalse(built, "Valid", MValid);
        AppendFalse(built, "Min", MMin);
        AppendFalse(built, "Max", MMax);
        AppendFalse(built, "Mean", MMean);
        AppendFalse(built, "StdDev", MStdDev);
        AppendFalse(built, "MeanWeighted", MMeanWeighted);
        AppendFalse(built, "StdDevWeighted", MStdDevWeighted);
    }
    // When ElementHasContent finds nothing, no element is stored and GetElement returns null, as
    // it does for untouched default options.
    if (!ElementHasContent(built))
        MBuilt.reset();
}

const XML::TElement* TStatisticsOptionsImpl::GetElement() {
    BuildElement();
    return MBuilt.get();
}

} // namespace KVTstat
