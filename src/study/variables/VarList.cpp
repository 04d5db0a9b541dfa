/*
 * Reads a dataset's list of weight-variable IDs and hands it back as XML. The reading constructor
 * collects each 'Var' child's ID into a sorted set, then checks all IDs against the dataset in one
 * CheckVars pass, so a malformed list fails before any dataset lookup. GetElement returns the
 * element that was read, or, when there are IDs but no element, builds one on the first call and
 * keeps it.
 */
#include "study/variables/VarList.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/variables/Variable.h"

namespace DravonoImpl {

TVarList::TVarList(TDatasetImpl* Dataset) : MDataset(Dataset) {
    INVARIANT(Dataset!=NULL, "Invalid parameter.", "TVarList::TVarList");
}

TVarList::TVarList(TDatasetImpl* Dataset, XML::TElement* Element) : MDataset(Dataset) {
    // Owned from here on, also when reading fails.
    MElement.reset(Element);
    INVARIANT(Dataset!=NULL, "Invalid parameter.", "TVarList::TVarList");
    INVARIANT(Element!=NULL, "Invalid parameter.", "TVarList::TVarList");
    INVARIANT(Element->GetName()=="Vars",
              "Expected 'Vars' element, got '" + Element->GetName().GetValue() + "' element.", "TVarList::TVarList");
    // At least one 'Var' child is required, and the loop skips any other child, so a list holding
    // only other elements is refused here.
    if (!Element->HasElement("Var"))
        Dravono::InvalidFile("'Var' element is missing from 'Vars' element.");
    for (unsigned i = 0; i < Element->GetElementCount(); ++i) {
        const XML::TElement* child = Element->GetElement(i);
        if (!(child->GetName() == "Var"))
            continue;
        if (!child->HasAttribute("ID"))
            Dravono::InvalidFile("'ID' attribute is missing from 'Var' element.");
        // White space around the number is allowed; the conversion itself
        // refuses trailing white space.
        std::string text = child->GetAttribute("ID")->GetValue().GetValue();
        // Cuts trailing spaces, tabs and line breaks, e.g. "12 \n" becomes "12"; an ID of nothing
        // but white space becomes empty and fails the conversion.
        text.erase(text.find_last_not_of(" \t\n\r") + 1);
        int id = 0;
        if (!TypeConversion::TryFromString<int>(text, id))
            Dravono::InvalidFile("ID was not a number.");
        if (id <= 0)
            Dravono::InvalidFile("ID (" + std::to_string(id) + ") was out of range.");
        // The set keeps the IDs in ascending order and refuses a second 'Var' with the same ID.
        if (!MIDs.insert(id).second)
            Dravono::InvalidFile("Variable with ID '" + std::to_string(id) + "' appeared twice in the set of variables.");
    }
    // Runs only after every ID has been read, so the error reports the first failing ID in
    // ascending order.
    CheckVars(true);
}

TVarList::~TVarList() = default;

// Stops at the first ID that is missing from the dataset or is not numeric; with Throw false it
// just returns and checks no further IDs.
void TVarList::CheckVars(bool Throw) const {
    for (int id : MIDs) {
        if (!MDataset->ContainsVar(id)) {
            if (Throw)
                Dravono::InvalidFile("The dataset doesn't contain a variable with ID '" + std::to_string(id) + "'.");
            return;
        }
        if (MDataset->GetVar(id).GetType() != Dravono::TVariable::NUMERIC) {
            if (Throw)
                Dravono::InvalidFile("The weighting variable '" + std::to_string(id) + "' must be a numeric variable.");
            return;
        }
    }
}

XML::TElement* TVarList::GetElement() {
    // Builds an element only when none was read and there are IDs; an element taken over in the
    // constructor comes back exactly as it was read.
    if (!MElement && !MIDs.empty()) {
        auto element = std::make_unique<XML::TElement>("Vars");
        for (int id : MIDs)
            element->AddElement("Var")->AddAttribute("ID", std::to_string(id));
        MElement = std::move(element);
    }
    return MElement.get();
}

} // namespace DravonoImpl
