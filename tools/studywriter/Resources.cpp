/*
 * Builds the VarGroups and ExternalResources XML blocks of a study from plain structs, and builds
 * a sample study that carries both. VarGroupsBlock writes the whole VarGroups tree at once.
 * SetExternalResources works in two steps. It first appends each non-empty resource description to
 * the study's ResourceDescriptions. It then installs a callback that the study calls later with
 * the IDs of those blocks, so each ExtResDef can name its description's block as ResID. The
 * anonymous helpers write attributes, linked texts and DEFREF lists, and skip the empty parts.
 */
#include "studywriter/Resources.h"

#include "foundation/XmlElement.h"
#include "studywriter/Fixtures.h"

#include <memory>

namespace StudyWriter {

namespace {

void AddAttribute(XML::TElement& element, const char* name, const std::string& value) {
    element.AddAttribute(TName(name), TAttributeValue(value));
}

// A link counts as present when URI, Title or Role is set; a text alone is not a link.
bool HasLink(const TLinkedText& text) { return !text.URI.empty() || !text.Title.empty() || !text.Role.empty(); }

// The text as character data, then the ExtLink when there is one.
void FillLinkedText(XML::TElement& element, const TLinkedText& text) {
    element.SetText(TUnicode(text.Text));
    if (!HasLink(text))
        return;
    // Each ExtLink attribute is written only when non-empty, so a link with only a Role gets an
    // ExtLink carrying just Role.
    XML::TElement* extLink = element.AddElement(TName("ExtLink"));
    if (!text.URI.empty())
        AddAttribute(*extLink, "URI", text.URI);
    if (!text.Title.empty())
        AddAttribute(*extLink, "Title", text.Title);
    if (!text.Role.empty())
        AddAttribute(*extLink, "Role", text.Role);
}

// The element is left out entirely when both text and link are empty, as for the default Text,
// Definition and Notes of the household group.
void AddLinkedText(XML::TElement& parent, const char* name, const TLinkedText& text) {
    if (!text.Text.empty() || HasLink(text))
        FillLinkedText(*parent.AddElement(TName(name)), text);
}

// Writes one element with a DEFREF attribute per reference, in the given order; duplicates and
// unknown IDs are written unchanged.
void AddReferences(XML::TElement& parent, const char* name, const std::vector<std::string>& refs) {
    for (const std::string& ref : refs)
        AddAttribute(*parent.AddElement(TName(name)), "DEFREF", ref);
}

} // namespace

TBlock VarGroupsBlock(const TVarGroups& groups) {
    XML::TElement root(TName("VarGroups"));
    XML::TElement* defs = root.AddElement(TName("VarGroupDefs"));
    for (const TVarGroupDef& def : groups.Defs) {
        XML::TElement* element = defs->AddElement(TName("VarGroupDef"));
        AddAttribute(*element, "DEFID", def.ID);
        // Description is always written, even when it ends up empty, and its children keep the
        // order Text, Definition, Universe, Notes.
        XML::TElement* description = element->AddElement(TName("Description"));
        if (!def.Type.empty())
            AddAttribute(*description, "Type", def.Type);
        if (!def.Label.empty())
            AddAttribute(*description, "Label", def.Label);
        AddLinkedText(*description, "Text", def.Text);
        AddLinkedText(*description, "Definition", def.Definition);
        // Universe goes through FillLinkedText rather than AddLinkedText, so a set optional always
        // yields a Universe element, even with empty text; an empty Included leaves out
        // IncludedInUniverse.
        if (def.Universe) {
            XML::TElement* universe = description->AddElement(TName("Universe"));
            if (!def.Universe->Included.empty())
                AddAttribute(*universe, "IncludedInUniverse", def.Universe->Included);
            FillLinkedText(*universe, def.Universe->Text);
        }
        AddLinkedText(*description, "Notes", def.Notes);
        // Vars is written only for groups with members; the child group references follow it
        // directly under VarGroupDef.
        if (!def.Vars.empty()) {
            XML::TElement* vars = element->AddElement(TName("Vars"));
            for (const std::string& id : def.Vars)
                AddAttribute(*vars->AddElement(TName("Var")), "ID", id);
        }
        AddReferences(*element, "VarGroup", def.Groups);
    }
    AddReferences(root, "VarGroup", groups.Groups);
    return TBlock::Xml(root);
}

void SetExternalResources(TStudy& study, const TExternalResources& resources) {
    // Each definition with a description gets the next resource-description block.
    std::vector<int> descriptionIndex;
    // Descriptions already in the study were added by earlier callers; first marks where this
    // call's descriptions start, and the indexes below are relative to it.
    std::size_t first = study.ResourceDescriptions.size();
    for (const TExtResDef& def : resources.Defs) {
        if (def.Description.Empty()) {
            descriptionIndex.push_back(-1);
            continue;
        }
        // For three defs with, without and with a description, descriptionIndex becomes 0, -1, 1,
        // and the two descriptions land at first and first + 1.
        descriptionIndex.push_back(static_cast<int>(study.ResourceDescriptions.size() - first));
        study.ResourceDescriptions.push_back(def.Description);
    }
    // The callback captures copies of the resources and the index table, so it does not depend on
    // the caller's objects after this returns. ids is read at the position each description took
    // in ResourceDescriptions, and at() throws std::out_of_range when ids is too short.
    study.ExternalResourcesOf = [resources, descriptionIndex, first](const std::vector<std::int32_t>& ids) {
        XML::TElement root(TName("ExternalResources"));
        // The group definitions element appears only when there are groups, and a group's Text
        // element only when its text is non-empty.
        if (!resources.GroupDefs.empty()) {
            XML::TElement* defs = root.AddElement(TName("ExtResGroupDefs"));
            for (const TExtResGroupDef& def : resources.GroupDefs) {
                XML::TElement* element = defs->AddElement(TName("ExtResGroupDef"));
                AddAttribute(*element, "DEFID", def.ID);
                XML::TElement* description = element->AddElement(TName("Description"));
                if (!def.Label.empty())
                    AddAttribute(*description, "Label", def.Label);
                if (!def.Text.empty())
                    description->AddElement(TName("Text"), TUnicode(def.Text));
                AddReferences(*element, "ExtResGroup", def.Groups);
                AddReferences(*element, "ExtRes", def.Resources);
            }
        }
        if (!resources.Defs.empty()) {
            XML::TElement* defs = root.AddElement(TName("ExtResDefs"));
            for (std::size_t i = 0; i < resources.Defs.size(); ++i) {
                const TExtResDef& def = resources.Defs[i];
                XML::TElement* element = defs->AddElement(TName("ExtResDef"));
                AddAttribute(*element, "DEFID", def.ID);
                // With no earlier descriptions, SmallStudyResources gives q the ID ids[0] and
                // codebook ids[1]; a def with an empty description keeps its own ResID string.
                std::string resID = descriptionIndex[i] < 0
                                        ? def.ResID
                                        : std::to_string(ids.at(first + static_cast<std::size_t>(descriptionIndex[i])));
                AddAttribute(*element, "ResID", resID);
                // FileID is written on every def, even when it is empty; Label only when it is
                // set.
                AddAttribute(*element, "FileID", def.FileID);
                if (!def.Label.empty())
                    AddAttribute(*element, "Label", def.Label);
            }
        }
        AddReferences(root, "ExtResGroup", resources.Groups);
        AddReferences(root, "ExtRes", resources.Resources);
        return TBlock::Xml(root);
    };
}

// Only prepends an XML declaration; unlike XmlBlock, this function does no parsing of its own.
TBlock XmlTextBlock(const std::string& text) { return TBlock::CompressedText("<?xml version='1.0'?>" + text); }

// The group definition's fields are, in order, ID, Label, Text, child groups and child resources;
// codebook leaves FileID at its default.
TExternalResources SmallStudyResources() {
    TExternalResources resources;
    resources.GroupDefs.push_back({"questionnaires", "Questionnaires", "Field instruments of the survey", {},
                                   {"q", "codebook"}});
    TExtResDef questionnaire;
    questionnaire.ID = "q";
    questionnaire.Label = "Questionnaire";
    questionnaire.FileID = "0";
    questionnaire.Description = XmlTextBlock(
        "<ResourceDescription Version=\"1.02\" ID=\"q-1\" ResourceType=\"FILE\" File=\"docs/questionnaire.pdf\">"
        "<Titles><Title>Questionnaire</Title><AlternativeTitle>Field instrument</AlternativeTitle></Titles>"
        "<Creators><Creator>Survey team</Creator></Creators>"
        "<Dates><Date Year=\"2004\" Month=\"5\"/><DateCreated><Date Year=\"2004\" Month=\"3\" Day=\"1\" Hours=\"9\" "
        "Minutes=\"30\"/></DateCreated></Dates>"
        "<Languages><Language>en</Language></Languages>"
        "</ResourceDescription>");
    TExtResDef codebook;
    codebook.ID = "codebook";
    codebook.Label = "Codebook";
    codebook.Description = XmlTextBlock(
        "<ResourceDescription Version=\"1.01\" URI=\"http://example.org/codebook\">"
        "<Description><Abstract>Variables and their codes</Abstract></Description>"
        "<Status>final</Status></ResourceDescription>");
    resources.Defs = {questionnaire, codebook};
    resources.Groups = {"questionnaires"};
    resources.Resources = {"codebook"};
    return resources;
}

// Only person and household are listed at the top level; economy is reached as a child of both.
TStudy StudyWithResources() {
    TStudy study = SmallStudy();

    TVarGroups groups;
    TVarGroupDef person;
    person.ID = "person";
    person.Type = "section";
    person.Label = "Person";
    // The TLinkedText braces take Text, URI, Title and Role in that order; TUniverse takes the
    // text, then the Included value.
    person.Text = {"Characteristics of the respondent", "", "", ""};
    person.Definition = {"Demographic variables", "http://example.org/demography", "Demography", "definition"};
    person.Universe = TUniverse{{"Adults living in private households", "http://example.org/universe", "", ""},
                                    "TRUE"};
    person.Notes = {"Asked in every wave", "", "", ""};
    person.Vars = {"1", "2"};
    person.Groups = {"economy"};
    TVarGroupDef economy;
    economy.ID = "economy";
    economy.Type = "analysis";
    economy.Label = "Economic situation";
    economy.Universe = TUniverse{{"Persons without income", "", "", ""}, "FALSE"};
    economy.Vars = {"3", "4", "77"};
    TVarGroupDef household;
    household.ID = "household";
    household.Type = "record";
    household.Label = "Household";
    household.Vars = {"10"};
    household.Groups = {"economy"};
    groups.Defs = {person, economy, household};
    groups.Groups = {"person", "household"};
    study.VarGroups = VarGroupsBlock(groups);

    // Runs after SmallStudy has filled the study, so its offset counts any descriptions SmallStudy
    // already added.
    SetExternalResources(study, SmallStudyResources());
    return study;
}

} // namespace StudyWriter
