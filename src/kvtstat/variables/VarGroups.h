#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"

#include <string>

namespace KVTstat {

class TLinkedText;
class TUniverse;
class TVarGroup;
class TVarGroupDefImpl;
class TVarGroupImpl;
class TVarGroupsImpl;

// A group definition: the group's documentation, the names of its variables
// in order and its child groups. Definitions are shared: every occurrence of
// a definition in the tree counts in its usage count. A definition added to a
// group set belongs to the set, and every change of it marks the set changed.
class TVarGroupDef : public TCopyProtected {
public:
    enum TType : int {
        SECTION = 0,
        MULTIPLERESP = 1,
        GRID = 2,
        DISPLAY = 3,
        REPETITION = 4,
        SUBJECT = 5,
        VERSION = 6,
        ITERATION = 7,
        ANALYSIS = 8,
        PRAGMATIC = 9,
        RECORD = 10,
        FILE = 11,
        RANDOMIZED = 12,
        OTHER = 13
    };

    // Empty, of type SUBJECT, without owner.
    TVarGroupDef();
    ~TVarGroupDef() override;

    void SetType(TType type);
    void SetLabel(const TUnicode& label);
    void SetText(const TLinkedText& text);
    void SetDefinition(const TLinkedText& definition);
    void SetUniverse(const TUniverse& universe);
    void SetNotes(const TLinkedText& notes);
    TType GetType() const;
    TUnicode GetLabel() const;
    // Independent copies.
    TLinkedText GetText() const;
    TLinkedText GetDefinition() const;
    TLinkedText GetNotes() const;
    // The definition's own universe; it changes through SetUniverse only.
    const TUniverse& GetUniverse() const;
    int GetUsageCount() const;

    // Variable names are text in the ANSI code page, compared byte by byte.
    // A name already present moves to the end.
    void AddVariable(const std::string& name);
    // Replaces the name at the index. When the new name already stands at
    // another index, the entry at this index is dropped instead, so that no
    // name is held twice.
    void SetVariable(int index, const std::string& name);
    int VarCount() const;
    std::string GetVariable(int index) const;

    // Child groups: each is an occurrence of a definition.
    void AddVarGroup(const TVarGroup& group);
    void RemoveVarGroup(int index);
    int VarGroupCount() const;
    // Valid until the child list changes.
    TVarGroup* GetVarGroup(int index);

    TVarGroupDefImpl& GetImpl() const { return *MImpl; }

private:
    TVarGroupDefImpl* MImpl;
};

// One place of a definition in the tree: at the top of a group set or as the
// child of another definition. A value; every live occurrence counts in the
// usage count of its definition.
class TVarGroup {
public:
    // A null definition fails the program assertion "Def!=NULL".
    explicit TVarGroup(TVarGroupDef* def);
    TVarGroup(const TVarGroup& other);
    TVarGroup& operator=(const TVarGroup& other);
    ~TVarGroup();

    TVarGroupDef* GetVarGroupDef() const;

private:
    TVarGroupImpl* MImpl;
};

// The variable groups of one dataset: it owns every definition and holds the
// top-level occurrences. The dataset owns the set.
class TVarGroups : public TCopyProtected {
public:
    explicit TVarGroups(TVarGroupsImpl* impl);
    ~TVarGroups() override;

    // Takes ownership of a definition made with new. The same object twice
    // is refused ("Already contains 'Def'."), and so is a definition that
    // belongs to another set; the caller keeps it then.
    void AddVarGroupDef(TVarGroupDef* def);
    int VarGroupDefCount() const;
    TVarGroupDef* GetVarGroupDef(int index) const;
    void AddVarGroup(const TVarGroup& group);

    TVarGroupsImpl& GetImpl() const { return *MImpl; }

private:
    TVarGroupsImpl* MImpl;
};

} // namespace KVTstat
