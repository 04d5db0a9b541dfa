/*
 * Holds the dataset's "ExtDatasetInfo" element. Initialize moves the parts it knows out of
 * MElement into members: the NeedsUpdate flag, the weight variable list, the default map variable
 * and two texts. BuildElement clones what is left and adds those members back. The result is
 * cached in MBuilt until Changed drops it and tells the owning dataset. Each setter calls Changed
 * only when the value really differs.
 */
#include "kvtstat/variables/ExtendedDatasetInfo.h"

#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Module.h"
#include "kvtstat/XmlLookup.h"
#include "kvtstat/variables/VarList.h"

namespace KVTstat {

namespace {

const char* const ElementName = "ExtDatasetInfo";

// The character data of the first child of that name, which goes with everything in it.
std::string TakeText(XML::TElement& element, const char* name) {
    XML::TElement* child = FindChild(element, name);
    if (!child)
        return {};
    std::string text = child->GetText().GetValue();
    // The whole child goes, so anything else inside it is not written back.
    element.RemoveElement(child);
    return text;
}

} // namespace

TExtendedDatasetInfo::TExtendedDatasetInfo(TDataset* dataset, TDatasetImpl* owner)
    : MDataset(dataset), MOwner(owner) {
    if (!dataset)
        InvalidOp("Dataset==NULL.");
    if (!owner)
        InvalidOp("Owner==NULL.");
    // A new info starts with an empty element and no weight variables.
    MElement = std::make_unique<XML::TElement>(TName(ElementName));
    MWeights = std::make_unique<TVarList>(dataset);
}

TExtendedDatasetInfo::TExtendedDatasetInfo(TDataset* dataset, TDatasetImpl* owner, XML::TElement* element)
    : MDataset(dataset), MOwner(owner) {
    if (!dataset)
        InvalidOp("Dataset==NULL.");
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    AdoptElement(MElement, element, [this] { Initialize(); });
}

TExtendedDatasetInfo::~TExtendedDatasetInfo() = default;

void TExtendedDatasetInfo::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDatasetError, "TExtendedDatasetInfo::InvalidOp", message);
}

void TExtendedDatasetInfo::CheckVar(const std::string& name) const {
    if (MDataset->IsVirtualVariable(name))
        InvalidOp("Virtual variables cannot be used here.");
    if (!MDataset->HasVariable(name))
        InvalidOp("The dataset doesn't contain a variable named '" + name + "'.");
}

void TExtendedDatasetInfo::Initialize() {
    XML::TElement& element = *MElement;
    MNeedsUpdate = false;
    if (XML::TElement* statistics = FindChild(element, "Statistics")) {
        if (const XML::TAttribute* attribute = FindAttribute(*statistics, "NeedsUpdate")) {
            // Only the exact text "true" sets the flag. The attribute is removed in either case,
            // so BuildElement is the only place that writes it.
            MNeedsUpdate = attribute->GetValue().GetValue() == "true";
            statistics->RemoveAttribute(TName("NeedsUpdate"));
        }
        RemoveWhenEmpty(element, statistics);
    }
    if (XML::TElement* weighting = FindChild(element, "Weighting");
        weighting && weighting->HasElement(TName("Variables"))) {
        // The unique_ptr keeps ownership until the TVarList is built; if that throws, the
        // extracted element is still freed.
        std::unique_ptr<XML::TElement> variables(weighting->ExtractElement(TName("Variables")));
        MWeights = std::make_unique<TVarList>(MDataset, variables.get());
        (void)variables.release();
        RemoveWhenEmpty(element, weighting);
    } else {
        MWeights = std::make_unique<TVarList>(MDataset);
    }
    if (XML::TElement* map = FindChild(element, "Map")) {
        if (const XML::TAttribute* attribute = FindAttribute(*map, "DefaultMapVariable")) {
            MDefaultMapVariable = attribute->GetValue().GetValue();
            map->RemoveAttribute(TName("DefaultMapVariable"));
            // A map variable the dataset lacks raises here, so reading the element fails.
            CheckVar(MDefaultMapVariable);
        }
        RemoveWhenEmpty(element, map);
    }
    MDefaultCubeRequest = TakeText(element, "DefaultCubeRequest");
    MCubeBuilderSetup = TakeText(element, "CubeBuilderSetup");
}

void TExtendedDatasetInfo::SetDefaultMapVariable(const std::string& name) {
    // The name is checked before the equality test, so even an unchanged name must be a real,
    // non-virtual variable.
    CheckVar(name);
    if (name == MDefaultMapVariable)
        return;
    MDefaultMapVariable = name;
    Changed();
}

void TExtendedDatasetInfo::SetWeights(const std::set<std::string>& names) {
    // The sets are compared as a whole, so the same names in another order of insertion count as
    // no change.
    if (names == MWeights->GetVars())
        return;
    MWeights->Assign(names);
    Changed();
}

void TExtendedDatasetInfo::RenameWeightVariable(const std::string& oldName, const std::string& newName) {
    if (MWeights->Rename(oldName, newName))
        Changed();
}

void TExtendedDatasetInfo::RenameDefaultMapVariable(const std::string& oldName, const std::string& newName) {
    // The match ignores case, but the comparison with newName does not, so a rename that changes
    // only case is still stored.
    if (MDefaultMapVariable.empty() || UpperCase(MDefaultMapVariable) != UpperCase(oldName) ||
        MDefaultMapVariable == newName)
        return;
    MDefaultMapVariable = newName;
    Changed();
}

std::set<std::string> TExtendedDatasetInfo::GetWeights() const {
    return MWeights->GetVars();
}

void TExtendedDatasetInfo::Changed() {
    // Drops the cached element so that the next GetElement rebuilds it from the current members.
    MBuilt.reset();
    MOwner->ExtendedDatasetInfoChanged();
}

void TExtendedDatasetInfo::BuildElement() {
    // The leftover content comes first; the members are added after it.
    MBuilt.reset(XML::CloneElement(*MElement));
    XML::TElement& built = *MBuilt;
    if (MNeedsUpdate) {
        // FirstOrNewChild reuses a Statistics child left in the leftover content before making a
        // new one.
        XML::TElement& statistics = FirstOrNewChild(built, "Statistics");
        statistics.AddAttribute(TName("NeedsUpdate"), TAttributeValue("true"));
    }
    if (const XML::TElement* weights = MWeights->GetElement())
        AppendCopy(FirstOrNewChild(built, "Weighting"), *weights);
    if (!MDefaultMapVariable.empty())
        FirstOrNewChild(built, "Map").AddAttribute(TName("DefaultMapVariable"),
                                                   TAttributeValue(MDefaultMapVariable));
    if (!MDefaultCubeRequest.empty())
        built.AddElement(TName("DefaultCubeRequest"), TUnicode(MDefaultCubeRequest));
    if (!MCubeBuilderSetup.empty())
        built.AddElement(TName("CubeBuilderSetup"), TUnicode(MCubeBuilderSetup));
    // When nothing remains to store, the cache stays null.
    if (!ElementHasContent(built))
        MBuilt.reset();
}

const XML::TElement* TExtendedDatasetInfo::GetElement() {
    // An empty result is never cached, so each call rebuilds it until something is set.
    if (!MBuilt)
        BuildElement();
    return MBuilt.get();
}

} // namespace KVTstat
