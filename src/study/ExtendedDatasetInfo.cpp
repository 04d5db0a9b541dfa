/*
 * Parses the ExtDatasetInfo element of a dataset into weight variables, a default map variable,
 * related datasets, and base and external keys, and rebuilds the element for writing. Initialize
 * runs the readers in a fixed order, with keys last so that CheckKeys sees both sets. Each reader
 * removes what it parsed from MSource, so MSource keeps only content this code does not interpret.
 * GetElement clones that content and adds the parsed values back, and every ID is checked against
 * the dataset or the study as it is read.
 */
#include "study/ExtendedDatasetInfo.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlUtils.h"
#include "study/DatasetImpl.h"
#include "study/docs/DocumentationPart.h"
#include "study/Exceptions.h"
#include "study/StudyImpl.h"
#include "study/variables/VarList.h"
#include "study/variables/Variable.h"

#include <algorithm>
#include <string>

namespace DravonoImpl {

namespace {

const char* const ElementName = "ExtDatasetInfo";
const char* const ConstructorName = "TExtendedDatasetInfo::TExtendedDatasetInfo";

// The attribute "ID" of a list item: present, a number and at least 1.
int ReadID(const XML::TElement& item, const std::string& itemName) {
    if (!item.HasAttribute("ID"))
        Dravono::InvalidFile("'ID' attribute is missing from '" + itemName + "' element.");
    const std::string text = item.GetAttribute("ID")->GetValue().GetValue();
    int id = 0;
    if (!TypeConversion::TryFromString<int>(text, id))
        Dravono::InvalidFile("ID was not a number.");
    if (id < 1)
        Dravono::InvalidFile("ID (" + std::to_string(id) + ") was out of range.");
    return id;
}

// Removes the child when reading left neither an attribute nor content in it.
void RemoveWhenEmpty(XML::TElement& parent, const char* name) {
    // Called only once the child is known to exist, since GetElement is dereferenced without a
    // test.
    if (!HasKeptContent(*parent.GetElement(name)))
        parent.RemoveElement(name);
}

} // namespace

TExtendedDatasetInfo::TExtendedDatasetInfo(TDatasetImpl* Owner) : MOwner(Owner) {
    CHECK_PART_OWNER(Owner, ConstructorName);
    // An empty element and an empty weighting list; nothing is read, so every value keeps its
    // default.
    MSource = std::make_unique<XML::TElement>(ElementName);
    MWeighting = std::make_unique<TVarList>(Owner);
}

TExtendedDatasetInfo::TExtendedDatasetInfo(TDatasetImpl* Owner, XML::TElement* Element) : MOwner(Owner) {
    CHECK_PART_OWNER(Owner, ConstructorName);
    CHECK_PART_ELEMENT(Element, ElementName, ConstructorName);
    // Ownership passes to MSource before reading, so if a reader throws, the element is freed
    // along with the half-built object.
    MSource.reset(Element);
    Initialize();
}

TExtendedDatasetInfo::~TExtendedDatasetInfo() = default;

void TExtendedDatasetInfo::Initialize() {
    // CheckKeys must come after both ReadKeys calls, because it compares the two finished sets.
    ReadWeighting();
    ReadMap();
    ReadRelations();
    ReadKeys("BaseKeys", MBaseKeys);
    ReadKeys("ExternalKeys", MExternalKeys);
    CheckKeys();
}

void TExtendedDatasetInfo::ReadWeighting() {
    XML::TElement& source = *MSource;
    if (source.HasElement("Weighting") && source.GetElement("Weighting")->HasElement("Vars")) {
        // ExtractElement moves Vars out into the list, and Weighting itself is dropped only if
        // nothing else is left in it.
        MWeighting = std::make_unique<TVarList>(MOwner, source.GetElement("Weighting")->ExtractElement("Vars"));
        RemoveWhenEmpty(source, "Weighting");
    } else {
        // Without a Vars list the weighting is empty.
        MWeighting = std::make_unique<TVarList>(MOwner);
    }
}

void TExtendedDatasetInfo::ReadMap() {
    XML::TElement& source = *MSource;
    if (!source.HasElement("Map"))
        return;
    XML::TElement& map = *source.GetElement("Map");
    if (map.HasAttribute("DefaultMapVar")) {
        int id = 0;
        if (!TypeConversion::TryFromString<int>(map.GetAttribute("DefaultMapVar")->GetValue().GetValue(), id))
            Dravono::InvalidFile("DefaultMapVar was not a number.");
        if (id < 1)
            Dravono::InvalidFile("DefaultMapVar (" + std::to_string(id) + ") was out of range.");
        // Removed so that the rebuilt element adds the value once, from MDefaultMapVar.
        map.RemoveAttribute("DefaultMapVar");
        CheckVar(id);
        MDefaultMapVar = id;
    }
    RemoveWhenEmpty(source, "Map");
}

void TExtendedDatasetInfo::ReadRelations() {
    XML::TElement& source = *MSource;
    if (!source.HasElement("Relations"))
        return;
    const XML::TElement& relations = *source.GetElement("Relations");
    for (unsigned i = 0; i < relations.GetElementCount(); ++i) {
        const XML::TElement& item = *relations.GetElement(i);
        // Children with other names are passed over.
        if (!(item.GetName() == "Relation"))
            continue;
        const int id = ReadID(item, "Relation");
        // A linear search, because relations are kept in file order in a vector.
        if (std::find(MRelations.begin(), MRelations.end(), id) != MRelations.end())
            Dravono::InvalidFile("Dataset with ID '" + std::to_string(id) +
                                 "' appeared twice in the list of relations.");
        CheckRelation(id);
        MRelations.push_back(id);
    }
    // The whole list goes, and GetElement writes it back from MRelations.
    source.RemoveElement("Relations");
}

void TExtendedDatasetInfo::ReadKeys(const char* name, std::set<int>& keys) {
    XML::TElement& source = *MSource;
    if (!source.HasElement(name))
        return;
    const XML::TElement& list = *source.GetElement(name);
    for (unsigned i = 0; i < list.GetElementCount(); ++i) {
        const XML::TElement& item = *list.GetElement(i);
        if (!(item.GetName() == "Var"))
            continue;
        const int id = ReadID(item, "Var");
        // Example: Var IDs 4, 4 in BaseKeys are refused at the second 4.
        if (keys.count(id) > 0)
            Dravono::InvalidFile("Variable with ID '" + std::to_string(id) +
                                 "' appeared twice in the set of variables.");
        CheckVar(id);
        keys.insert(id);
    }
    source.RemoveElement(name);
}

// Example: base keys {3, 5} with external keys {5} are refused, naming variable 5.
void TExtendedDatasetInfo::CheckKeys() const {
    for (int id : MBaseKeys) {
        if (MExternalKeys.count(id) == 0)
            continue;
        // The name stays UTF-8: messages reach the user as UTF-8 text on this platform.
        const std::string name = MOwner->GetVar(id).GetName().GetValue();
        Dravono::InvalidFile("The variable \"" + name + "\" is used both as external and base key.");
    }
}

void TExtendedDatasetInfo::CheckVar(int ID) const {
    if (!MOwner->ContainsVar(ID))
        Dravono::InvalidFile("The dataset doesn't contain a variable with ID '" + std::to_string(ID) + "'.");
}

void TExtendedDatasetInfo::CheckRelation(int ID) const {
    if (ID == MOwner->GetID())
        Dravono::InvalidFile("The dataset cannot have a relation to itself. ID = '" + std::to_string(ID) + "'.");
    if (!MOwner->GetStudy().ContainsDataset(ID))
        Dravono::InvalidFile("The study doesn't contain a dataset with ID '" + std::to_string(ID) + "'.");
}

std::set<int> TExtendedDatasetInfo::GetWeighting() const { return MWeighting->GetVarIDs(); }

XML::TElement* TExtendedDatasetInfo::GetElement() {
    // The first non-null result is kept and returned from then on. A null result is not kept, so
    // the next call builds again.
    if (MBuilt)
        return MBuilt.get();
    std::unique_ptr<XML::TElement> built(XML::CloneElement(*MSource));
    if (XML::TElement* vars = MWeighting->GetElement()) {
        // The weighting goes into a Weighting element left over from the source, or into a new
        // one.
        XML::TElement* weighting =
            built->HasElement("Weighting") ? built->GetElement("Weighting") : built->AddElement("Weighting");
        weighting->AppendElement(XML::CloneElement(*vars));
    }
    if (MDefaultMapVar != 0) {
        XML::TElement* map = built->HasElement("Map") ? built->GetElement("Map") : built->AddElement("Map");
        map->AddAttribute("DefaultMapVar", std::to_string(MDefaultMapVar));
    }
    // Relations and keys were removed from the source when read, so adding fresh elements makes no
    // duplicates. Keys come out in ascending order from the sets.
    if (!MRelations.empty()) {
        XML::TElement* relations = built->AddElement("Relations");
        for (int id : MRelations)
            relations->AddElement("Relation")->AddAttribute("ID", std::to_string(id));
    }
    auto writeKeys = [&built](const char* name, const std::set<int>& keys) {
        if (keys.empty())
            return;
        XML::TElement* list = built->AddElement(name);
        for (int id : keys)
            list->AddElement("Var")->AddAttribute("ID", std::to_string(id));
    };
    writeKeys("BaseKeys", MBaseKeys);
    writeKeys("ExternalKeys", MExternalKeys);
    // With nothing kept and nothing parsed, null tells the caller there is nothing to write.
    if (!HasKeptContent(*built))
        return nullptr;
    MBuilt = std::move(built);
    return MBuilt.get();
}

} // namespace DravonoImpl
