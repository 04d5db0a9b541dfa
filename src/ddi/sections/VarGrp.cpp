/*
 * Writes a dataset's variable groups as "varGrp" elements. A group's ID normally comes from its
 * definition's position, with GroupID(index + 1). Each group carries a type name, member variables
 * filtered to those the document holds, subgroup IDs, labels, texts, universe and notes.
 * WriteVarGroups walks the top-level uses first and then every definition not yet marked written.
 * A definition used only as a subgroup therefore still appears under its own ID. WriteUniverse is
 * shared with the variable writer.
 */
#include "ddi/sections/VarGrp.h"

#include "ddi/ElementWriters.h"
#include "ddi/Identifiers.h"
#include "foundation/XmlElement.h"
#include "study/variables/Universe.h"
#include "study/variables/VarGroups.h"

#include <iterator>

namespace DDI {

namespace {

std::string GetVarGroupID(const Dravono::TVarGroupDef& definition, const Dravono::TVarGroups& groups) {
    // Position plus one, so the definition at index 0 gets GroupID(1).
    return GroupID(groups.IndexOfVarGroupDef(&definition) + 1);
}

std::string VarsText(const Dravono::TVarGroupDef& definition, const std::set<int>& variableIDs) {
    std::vector<std::string> ids;
    for (int i = 0; i < definition.VarCount(); ++i)
        if (variableIDs.count(definition.GetVar(i)))
            ids.push_back(VariableID(definition.GetVar(i)));
    return IDList(ids);
}

std::string SubGroupsText(const Dravono::TVarGroupDef& definition, const Dravono::TVarGroups& groups) {
    std::vector<std::string> ids;
    for (int i = 0; i < definition.VarGroupCount(); ++i)
        if (groups.IndexOfVarGroupDef(definition.GetVarGroup(i).GetVarGroupDef()) >= 0)
            ids.push_back(GetVarGroupID(*definition.GetVarGroup(i).GetVarGroupDef(), groups));
    return IDList(ids);
}

void WriteVarGrp(XML::TElement& dataDscr, const std::string& id, const Dravono::TVarGroupDef& definition,
                 const Dravono::TVarGroups& groups, const std::set<int>& variableIDs) {
    XML::TElement* varGrp = dataDscr.AddElement("varGrp");
    varGrp->AddAttribute("ID", id);
    varGrp->AddAttribute("type", GetVarGroupTypeName(definition.GetType()));
    AddAttributeIfSet(*varGrp, "var", VarsText(definition, variableIDs));
    AddAttributeIfSet(*varGrp, "varGrp", SubGroupsText(definition, groups));
    WriteTextElement(*varGrp, "labl", definition.GetLabel());
    WriteLinkedText(*varGrp, "txt", definition.GetText());
    WriteLinkedText(*varGrp, "defntn", definition.GetDefinition());
    WriteUniverse(*varGrp, definition.GetUniverse());
    WriteLinkedText(*varGrp, "notes", definition.GetNotes());
}

} // namespace

std::string GetVarGroupTypeName(int type) {
    // The type number indexes this table, so 0 is "section" and 13 is "other".
    static const char* const names[] = {"section", "multipleResp", "grid",     "display", "repetition",
                                        "subject", "version",      "iteration", "analysis", "pragmatic",
                                        "record",  "file",         "randomized", "other"};
    // An out-of-range type, such as -1 or 14, falls back to "other".
    if (type < 0 || type >= static_cast<int>(std::size(names)))
        return "other";
    return names[type];
}

// A definition used more than once is written under a fresh identifier for
// each top-level use and once more under its own, which references name.
void WriteVarGroups(XML::TElement& dataDscr, const Dravono::TVarGroups& groups, const std::set<int>& variableIDs) {
    std::set<const Dravono::TVarGroupDef*> written;
    // Fresh IDs start after the definition count. With 5 definitions, the first reused top-level
    // group gets GroupID(6) and the next gets GroupID(7).
    int counter = groups.VarGroupDefCount();
    for (int i = 0; i < groups.VarGroupCount(); ++i) {
        const Dravono::TVarGroupDef& definition = *groups.GetVarGroup(i).GetVarGroupDef();
        // Only single-use definitions are marked written. A reused one is written again in the
        // second loop under GroupID(p + 1), the ID that subgroup references use.
        if (definition.GetUsageCount() >= 2) {
            WriteVarGrp(dataDscr, GroupID(++counter), definition, groups, variableIDs);
        } else {
            WriteVarGrp(dataDscr, GetVarGroupID(definition, groups), definition, groups, variableIDs);
            written.insert(&definition);
        }
    }
    // This also writes definitions that appear only as subgroups and were never used at the top
    // level.
    for (int p = 0; p < groups.VarGroupDefCount(); ++p) {
        const Dravono::TVarGroupDef& definition = *groups.GetVarGroupDef(p);
        if (!written.count(&definition))
            WriteVarGrp(dataDscr, GroupID(p + 1), definition, groups, variableIDs);
    }
}

void WriteUniverse(XML::TElement& parent, const Dravono::TUniverse& universe) {
    const Dravono::TLinkedText text = universe.GetText();
    if (!text.HasContent())
        return;
    XML::TElement* element = WriteLinkedText(parent, "universe", text, true);
    // "I" means included in the universe; otherwise "E" is written.
    element->AddAttribute("clusion", universe.IsIncludedInUniverse() ? "I" : "E");
}

} // namespace DDI
