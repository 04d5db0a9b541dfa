#pragma once

// The variable groups and external resources of a study file, described as
// plain data and written as their XML blocks. IDs are written as given, so
// that tests can also write what the reader must refuse.

#include "studywriter/StudyWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace StudyWriter {

// A documentation text with an optional ExtLink (written when URI, Title or
// Role is set).
struct TLinkedText {
    std::string Text;
    std::string URI;
    std::string Title;
    std::string Role;
};

struct TUniverse {
    TLinkedText Text;
    // Empty: no IncludedInUniverse attribute; else its value ("TRUE", "FALSE", ...).
    std::string Included = "TRUE";
};

struct TVarGroupDef {
    std::string ID;
    std::string Type = "subject";  // empty: no Type attribute
    std::string Label;
    TLinkedText Text;
    TLinkedText Definition;
    std::optional<TUniverse> Universe;
    TLinkedText Notes;
    std::vector<std::string> Vars;    // ID attributes of the member variables
    std::vector<std::string> Groups;  // DEFREFs of the child groups
};

struct TVarGroups {
    std::vector<TVarGroupDef> Defs;
    std::vector<std::string> Groups;  // DEFREFs of the top-level groups
};

// The "VarGroups" block.
TBlock VarGroupsBlock(const TVarGroups& groups);

struct TExtResDef {
    std::string ID;
    std::string Label;
    // The stored resource description, written to a block of its own whose ID
    // becomes ResID. When it is empty, ResID is written as given.
    TBlock Description;
    std::string ResID;
    std::string FileID = "0";
};

struct TExtResGroupDef {
    std::string ID;
    std::string Label;
    std::string Text;
    std::vector<std::string> Groups;     // DEFREFs of the child groups
    std::vector<std::string> Resources;  // DEFREFs of the child resources
};

struct TExternalResources {
    std::vector<TExtResGroupDef> GroupDefs;
    std::vector<TExtResDef> Defs;
    std::vector<std::string> Groups;
    std::vector<std::string> Resources;
};

// Makes the study write these external resources with their descriptions.
void SetExternalResources(TStudy& study, const TExternalResources& resources);

// An XML block from document text; the text is stored as it is.
TBlock XmlTextBlock(const std::string& text);

// The external resources of StudyWithResources: a group of two resources,
// one of them also at the top level, each with a resource description.
TExternalResources SmallStudyResources();

// The small study with nested variable groups (universes, links, a group that
// occurs twice, a member ID that no dataset holds) and external resources
// (a group of two resources, one of them also at the top level, each with a
// resource description).
TStudy StudyWithResources();

} // namespace StudyWriter
