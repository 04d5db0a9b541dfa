/*
 * Copies the study's variable-group definitions and their group occurrences into a KVTstat group
 * set in three passes. Occurrences point at definitions, so every definition is copied and added
 * first. A map from each study definition to its copy lets the later passes point each new
 * occurrence at the matching copy. Member variables are kept by name, converted from UTF-8 to
 * ANSI, and only when the dataset holds their ID.
 */
#include "export/copy/VarGroupsCopy.h"

#include "export/copy/DocumentationCopy.h"
#include "foundation/Shell.h"
#include "foundation/Unicode.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/variables/Universe.h"
#include "kvtstat/variables/VarGroups.h"
#include "study/Dataset.h"
#include "study/docs/LinkedText.h"
#include "study/variables/Universe.h"
#include "study/variables/VarGroups.h"
#include "study/variables/Variable.h"

#include <map>
#include <memory>

namespace DravonoConvert {

namespace {

using TDefMap = std::map<const Dravono::TVarGroupDef*, KVTstat::TVarGroupDef*>;

void CopyVarGroupDef(const Dravono::TVarGroupDef& from, KVTstat::TVarGroupDef& to, const Dravono::TDataset& dataset) {
    // The study code goes through ConvertGroupType before the cast, so the KVTstat type never
    // receives a code outside 0 to 13.
    to.SetType(static_cast<KVTstat::TVarGroupDef::TType>(ConvertGroupType(from.GetType())));
    to.SetLabel(from.GetLabel());
    to.SetText(ConvertLinkedText(from.GetText()));
    to.SetDefinition(ConvertLinkedText(from.GetDefinition()));
    to.SetUniverse(ConvertUniverse(from.GetUniverse()));
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
    for (int i = 0; i < from.VarCount(); ++i) {
        int id = from.GetVar(i);
        if (dataset.ContainsVar(id))
            to.AddVariable(Unicode::UTF8ToAnsi(dataset.UseVar(id)->GetName().GetValue()));
    }
}

// Finds the copy made in the first pass for the definition that a group occurrence names; a
// definition missing from the map trips the invariant test.
KVTstat::TVarGroupDef* Mapped(const TDefMap& defs, const Dravono::TVarGroup& group) {
    auto found = defs.find(group.GetVarGroupDef());
    if (found == defs.end())
        InvariantTest("DefIt!=DefMap.end()", "Def map not properly created.", "CopyVarGroups", __FILE__, __LINE__);
    return found->second;
}

} // namespace

// Example: 7 stays 7, while -1 and 20 both become 13.
int ConvertGroupType(int type) {
    return type >= 0 && type <= 12 ? type : 13;
}

void CopyVarGroups(const Dravono::TVarGroups& from, KVTstat::TVarGroups& to, const Dravono::TDataset& dataset) {
    TDefMap defs;
    for (int i = 0; i < from.VarGroupDefCount(); ++i) {
        const Dravono::TVarGroupDef* def = from.GetVarGroupDef(i);
        // The unique_ptr holds the copy while CopyVarGroupDef fills it, and gives up its hold only
        // after AddVarGroupDef.
        auto copy = std::make_unique<KVTstat::TVarGroupDef>();
        defs[def] = copy.get();
        CopyVarGroupDef(*def, *copy, dataset);
        to.AddVarGroupDef(copy.get()); // keeps the definition only when it accepts it
        (void)copy.release();
    }
    for (int j = 0; j < from.VarGroupDefCount(); ++j) {
        const Dravono::TVarGroupDef* def = from.GetVarGroupDef(j);
        // Reads the copy back by index, which relies on To having been empty and on each
        // definition keeping its position.
        KVTstat::TVarGroupDef* copy = to.GetVarGroupDef(j);
        for (int k = 0; k < def->VarGroupCount(); ++k)
            copy->AddVarGroup(KVTstat::TVarGroup(Mapped(defs, def->GetVarGroup(k))));
    }
    for (int l = 0; l < from.VarGroupCount(); ++l)
        to.AddVarGroup(KVTstat::TVarGroup(Mapped(defs, from.GetVarGroup(l))));
}

} // namespace DravonoConvert
