/*
 * Holds a variable's extended information and turns it into an XML element on demand. The
 * constructor that takes an element adopts it, and Initialize reads the flags, column widths,
 * weight list, use count and statistics options out of it. Initialize extracts the Variables and
 * StatOptions children and passes the ViewParams and Weighting children to RemoveWhenEmpty. Each
 * setter stores only a differing value and then calls Changed, which drops the cached built
 * element and notifies the owner. GetElement builds that cache lazily from a clone of the stored
 * element plus the current values, and ReleaseElement drops it again.
 */
#include "kvtstat/variables/ExtendedVarInfo.h"

#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/XmlLookup.h"
#include "kvtstat/variables/StatisticsOptions.h"
#include "kvtstat/variables/StatisticsOptionsImpl.h"
#include "kvtstat/variables/VarList.h"
#include "kvtstat/variables/VariableImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

const char* const ElementName = "ExtVarInf";
const char* const ViewParams = "ViewParams";
const char* const Weighting = "Weighting";

} // namespace

// Both pointers are checked before the statistics options are created, because InvalidOp never
// returns and raises EVariableError.
TExtendedVarInfo::TExtendedVarInfo(TDataset* dataset, AVariableImpl* owner) : MDataset(dataset), MOwner(owner) {
    if (!dataset)
        InvalidOp("Dataset==NULL.");
    if (!owner)
        InvalidOp("Owner==NULL.");
    // New information keeps no element and no list of weights until it has
    // something to store: a dataset holds one per variable.
    MStatisticsOptions = std::make_unique<TStatisticsOptions>(new TStatisticsOptionsImpl(this));
}

TExtendedVarInfo::TExtendedVarInfo(TDataset* dataset, AVariableImpl* owner, XML::TElement* element)
    : MDataset(dataset), MOwner(owner) {
    if (!dataset)
        InvalidOp("Dataset==NULL.");
    // Checks owner and element and the element's name against ElementName, raising any failure
    // through InvalidOp.
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    // MElement must be set before Initialize runs, since Initialize reads everything through
    // *MElement.
    AdoptElement(MElement, element, [this] { Initialize(); });
}

TExtendedVarInfo::~TExtendedVarInfo() = default;

void TExtendedVarInfo::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVariableError, "TExtendedVarInfo::InvalidOp", message);
}

// The bounds are inclusive: 5 and 1000 pass, while 4 or 1001 raise "Width(4) out of bounds." and
// similar.
void TExtendedVarInfo::CheckWidth(std::int32_t width) {
    if (width < MIN_COL_WIDTH || width > MAX_COL_WIDTH)
        InvalidOp("Width(" + std::to_string(width) + ") out of bounds.");
}

// Widths and the count are reset first, so an element without ViewParams or Weighting leaves the
// defaults 40, 90 and 0.
void TExtendedVarInfo::Initialize() {
    XML::TElement& element = *MElement;
    MValueColWidth = DefaultValueColWidth;
    MLabelColWidth = DefaultLabelColWidth;
    MIsTimeDimension = ReadFlagAttribute(element, "IsTimeDimension", false);
    MIsGeographical = ReadFlagAttribute(element, "IsGeographical", false);
    MUsedAsWeightCount = 0;

    if (XML::TElement* view = FindChild(element, ViewParams)) {
        if (view->HasAttribute(TName("ValueColWidth"))) {
            // A stored width outside 5..1000 is refused here, whereas SetWidth lifts a small width
            // to 5.
            MValueColWidth = TypeConversion::FromString<int>(ReadAttribute(*view, "ValueColWidth").GetValue());
            CheckWidth(MValueColWidth);
        }
        if (view->HasAttribute(TName("LabelColWidth"))) {
            MLabelColWidth = TypeConversion::FromString<int>(ReadAttribute(*view, "LabelColWidth").GetValue());
            CheckWidth(MLabelColWidth);
        }
        RemoveWhenEmpty(element, view);
    }

    if (XML::TElement* weighting = FindChild(element, Weighting)) {
        if (weighting->HasElement(TName("Variables"))) {
            // The unique_ptr deletes the extracted Variables element if the TVarList constructor
            // throws; release only runs after the list is built from it.
            std::unique_ptr<XML::TElement> variables(weighting->ExtractElement(TName("Variables")));
            MWeights = std::make_unique<TVarList>(MDataset, variables.get());
            (void)variables.release();
        }
        int count = 0;
        // A missing, non-numeric or negative count leaves 0; for example, "-3" parses to -3, fails
        // count >= 0, and the count stays 0.
        if (TypeConversion::TryFromString<int>(ReadAttribute(*weighting, "UsedAsWeightCount").GetValue(), count) &&
            count >= 0)
            MUsedAsWeightCount = count;
        RemoveWhenEmpty(element, weighting);
    }

    if (element.HasElement(TName("StatOptions"))) {
        // The extracted child is a raw pointer, so the catch deletes it if the options cannot be
        // built and then rethrows.
        XML::TElement* options = element.ExtractElement(TName("StatOptions"));
        try {
            MStatisticsOptions = std::make_unique<TStatisticsOptions>(new TStatisticsOptionsImpl(this, options));
        } catch (...) {
            delete options;
            throw;
        }
    } else {
        MStatisticsOptions = std::make_unique<TStatisticsOptions>(new TStatisticsOptionsImpl(this));
    }
}

// A width of 3 becomes 5 and is stored, 1200 raises, and a width equal to the field returns
// without calling Changed.
void TExtendedVarInfo::SetWidth(std::int32_t& field, std::int32_t width) {
    if (width < MIN_COL_WIDTH)
        width = MIN_COL_WIDTH;
    CheckWidth(width);
    if (width == field)
        return;
    field = width;
    Changed();
}

void TExtendedVarInfo::SetValueColWidth(std::int32_t width) {
    SetWidth(MValueColWidth, width);
}

void TExtendedVarInfo::SetLabelColWidth(std::int32_t width) {
    SetWidth(MLabelColWidth, width);
}

void TExtendedVarInfo::SetIsTimeDimension(bool value) {
    if (value == MIsTimeDimension)
        return;
    MIsTimeDimension = value;
    Changed();
}

void TExtendedVarInfo::SetIsGeographical(bool value) {
    if (value == MIsGeographical)
        return;
    MIsGeographical = value;
    Changed();
}

void TExtendedVarInfo::SetWeights(const std::set<std::string>& names) {
    // GetWeights yields an empty set while no list exists, so setting no names on new information
    // creates no list and reports no change.
    if (names == GetWeights())
        return;
    if (!MWeights)
        MWeights = std::make_unique<TVarList>(MDataset);
    MWeights->Assign(names);
    Changed();
}

void TExtendedVarInfo::RenameWeightVariable(const std::string& oldName, const std::string& newName) {
    // Changed runs only when the list reports that it renamed something.
    if (MWeights && MWeights->Rename(oldName, newName))
        Changed();
}

void TExtendedVarInfo::IncUsedAsWeightCount() {
    ++MUsedAsWeightCount;
    Changed();
}

void TExtendedVarInfo::DecUsedAsWeightCount() {
    // A refused decrement keeps the count at 0: a count below 0 would make the
    // next weighting that names the variable leave it counted as unused.
    if (MUsedAsWeightCount <= 0)
        InvalidOp("UsedAsWeightCount<0.");
    --MUsedAsWeightCount;
    Changed();
}

std::set<std::string> TExtendedVarInfo::GetWeights() const {
    return MWeights ? MWeights->GetVars() : std::set<std::string>();
}

// The cache is dropped before the owner is told, so the next GetElement rebuilds from current
// values.
void TExtendedVarInfo::Changed() {
    MBuilt.reset();
    MOwner->ExtendedVarInfoChanged();
}

void TExtendedVarInfo::BuildElement() {
    // Building on a clone keeps attributes added here out of MElement, so repeated builds do not
    // accumulate them.
    MBuilt.reset(MElement ? XML::CloneElement(*MElement) : new XML::TElement(TName(ElementName)));
    XML::TElement& built = *MBuilt;
    if (MIsTimeDimension)
        built.AddAttribute(TName("IsTimeDimension"), TAttributeValue("TRUE"));
    if (MIsGeographical)
        built.AddAttribute(TName("IsGeographical"), TAttributeValue("TRUE"));
    // Both widths are written as soon as either differs from its default; for example, 40 and 120
    // write ValueColWidth="40" and LabelColWidth="120".
    if (MValueColWidth != DefaultValueColWidth || MLabelColWidth != DefaultLabelColWidth) {
        XML::TElement& view = FirstOrNewChild(built, ViewParams);
        InsertAttribute(view, "ValueColWidth", TUnicode(std::to_string(MValueColWidth)));
        InsertAttribute(view, "LabelColWidth", TUnicode(std::to_string(MLabelColWidth)));
    }
    const XML::TElement* weights = MWeights ? MWeights->GetElement() : nullptr;
    // A Weighting child is needed for either a weight list or a positive use count; a count of 0
    // writes no attribute.
    if (weights || MUsedAsWeightCount > 0) {
        XML::TElement& weighting = FirstOrNewChild(built, Weighting);
        if (weights)
            AppendCopy(weighting, *weights);
        if (MUsedAsWeightCount > 0)
            InsertAttribute(weighting, "UsedAsWeightCount", TUnicode(std::to_string(MUsedAsWeightCount)));
    }
    if (const XML::TElement* options = MStatisticsOptions->GetImpl().GetElement())
        AppendCopy(built, *options);
    // If nothing was added and the clone has no content, GetElement returns null.
    if (!ElementHasContent(built))
        MBuilt.reset();
}

const XML::TElement* TExtendedVarInfo::GetElement() {
    if (!MBuilt)
        BuildElement();
    return MBuilt.get();
}

// The options' element is released as well, so both are rebuilt on the next GetElement.
void TExtendedVarInfo::ReleaseElement() {
    MBuilt.reset();
    MStatisticsOptions->GetImpl().ReleaseElement();
}

} // namespace KVTstat
