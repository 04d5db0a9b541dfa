/*
 * Keeps one dataset's set of weight-variable names together with the "Variables" element they were
 * read from or will be written to. A list read from an element parses and validates its names in
 * Initialize. Assign or Rename then drops the element, and GetElement rebuilds it from the sorted
 * names through BuildElement.
 */
#include "kvtstat/variables/VarList.h"

#include "kvtstat/Module.h"
#include "foundation/XmlElement.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/XmlLookup.h"

namespace KVTstat {

namespace {
const char* const ListName = "Variables";
const char* const ItemName = "Variable";
const char* const NameAttribute = "Name";
} // namespace

TVarList::TVarList(TDataset* dataset) : MDataset(dataset) {
    if (!dataset)
        InvalidOp("Dataset==NULL");
}

// The element's name is checked before its children, and at least one Variable child is required,
// so an empty Variables element is rejected before anything is adopted.
TVarList::TVarList(TDataset* dataset, XML::TElement* element) : MDataset(dataset) {
    if (!dataset)
        InvalidOp("Dataset==NULL");
    if (!element)
        InvalidOp("Element==NULL");
    if (element->GetName() != ListName)
        InvalidOp(std::string("Expected '") + ListName + "' element, got '" + element->GetName().GetValue() +
                  "' element.");
    if (!element->HasElement(TName(ItemName)))
        InvalidOp("'Variable' element is missing from 'Variables' element.");
    AdoptElement(MElement, element, [this] { Initialize(); });
}

TVarList::~TVarList() = default;

void TVarList::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDatasetError, "TVarList::InvalidOp", message);
}

// Children other than Variable are skipped. Names are compared byte for byte, so "w" and "W" are
// both accepted. The dataset check runs only after every name has been read.
void TVarList::Initialize() {
    for (unsigned i = 0; i < MElement->GetElementCount(); ++i) {
        const XML::TElement* child = MElement->GetElement(i);
        if (child->GetName() != ItemName)
            continue;
        const XML::TAttribute* attribute = FindAttribute(*child, NameAttribute);
        if (!attribute)
            InvalidOp("'Name' attribute is missing from 'Variable' element.");
        std::string name = attribute->GetValue().GetValue();
        if (!MNames.insert(name).second)
            InvalidOp("Variable '" + name + "' appeared twice in the set of variables.");
    }
    CheckVars(*MDataset, MNames);
}

// Names are checked in set order and the first failure raises. A virtual variable is rejected
// before the test for existence.
void TVarList::CheckVars(const TDataset& dataset, const std::set<std::string>& names) {
    for (const std::string& name : names) {
        if (dataset.IsVirtualVariable(name))
            InvalidOp("Virtual variables cannot be used as weight variable.");
        if (!dataset.HasVariable(name))
            InvalidOp("The dataset doesn't contain a variable named '" + name + "'.");
        if (!dataset.IsNumericVariable(name))
            InvalidOp("The weighting variable '" + name + "' must be a numeric variable.");
    }
}

void TVarList::Assign(const std::set<std::string>& names) {
    MElement.reset();
    MNames = names;
    CheckVars(*MDataset, MNames);
}

// Matching ignores case while the set is byte-ordered, so the scan may visit every name. The new
// name is not checked, and one already present merges: renaming "a" to "B" in {a, B} leaves {B}.
bool TVarList::Rename(const std::string& oldName, const std::string& newName) {
    const std::string old = UpperCase(oldName);
    for (auto it = MNames.begin(); it != MNames.end(); ++it) {
        if (UpperCase(*it) != old)
            continue;
        MElement.reset();
        MNames.erase(it);
        MNames.insert(newName);
        return true;
    }
    return false;
}

// A kept element is returned unchanged, and an empty list builds none.
void TVarList::BuildElement() {
    if (MElement || MNames.empty())
        return;
    auto element = std::make_unique<XML::TElement>(TName(ListName));
    for (const std::string& name : MNames)
        element->AddElement(TName(ItemName))->AddAttribute(TName(NameAttribute), TAttributeValue(name));
    MElement = std::move(element);
}

const XML::TElement* TVarList::GetElement() {
    BuildElement();
    return MElement.get();
}

} // namespace KVTstat
