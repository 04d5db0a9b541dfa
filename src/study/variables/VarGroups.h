#pragma once

// The variable groups of a study. A group definition carries a type, a label,
// three linked texts, a universe, member variables by their study-wide IDs and
// child groups; a group is one occurrence of a definition in the group tree.
// Every definition counts the occurrences that refer to it. Member IDs are
// kept as read, also when no dataset holds them: consumers look them up in
// the study and pass over the ones it lacks. A definition may occur below
// itself, so a walk through the tree must stop at a definition already on
// its path (see ForEachVarGroup).

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"
#include "study/GroupTreeLimit.h"
#include "study/variables/Universe.h"

#include <functional>
#include <memory>

namespace DravonoImpl {
class TVarGroupsImpl;
class TVarGroupDefImpl;
class TVarGroupImpl;
} // namespace DravonoImpl

namespace Dravono {

// The group types and their XML values.
enum TVarGroupType {
    VARGROUP_SECTION = 0,        // "section"
    VARGROUP_MULTIPLE_RESP = 1,  // "multipleresp"
    VARGROUP_GRID = 2,           // "grid"
    VARGROUP_DISPLAY = 3,        // "display"
    VARGROUP_REPETITION = 4,     // "repetition"
    VARGROUP_SUBJECT = 5,        // "subject"
    VARGROUP_VERSION = 6,        // "version"
    VARGROUP_ITERATION = 7,      // "iteration"
    VARGROUP_ANALYSIS = 8,       // "analysis"
    VARGROUP_PRAGMATIC = 9,      // "pragmatic"
    VARGROUP_RECORD = 10,        // "record"
    VARGROUP_FILE = 11,          // "file"
    VARGROUP_RANDOMIZED = 12,    // "randomized"
    VARGROUP_OTHER = 13,         // "other"
};

class TVarGroupDef;

// One occurrence of a definition; a copy is a further occurrence.
class TVarGroup {
public:
    // The definition must not be null; its usage count rises.
    explicit TVarGroup(TVarGroupDef* Def);
    TVarGroup(const TVarGroup& other);
    TVarGroup& operator=(const TVarGroup& other);
    ~TVarGroup();

    TVarGroupDef* GetVarGroupDef();
    const TVarGroupDef* GetVarGroupDef() const;

private:
    std::unique_ptr<DravonoImpl::TVarGroupImpl> MImpl;
};

class TVarGroupDef : public TCopyProtected {
public:
    // Type "subject", empty label and texts, the default universe, no members.
    TVarGroupDef();
    // Destroying the child groups lowers their definitions' counts.
    ~TVarGroupDef() override;

    // Type and label notify only when they differ; the texts and the universe
    // notify on every call.
    void SetType(TVarGroupType Type);
    TVarGroupType GetType() const;
    void SetLabel(const TUnicode& Label);
    TUnicode GetLabel() const;
    void SetText(const TLinkedText& Text);
    TLinkedText GetText() const;
    void SetDefinition(const TLinkedText& Definition);
    TLinkedText GetDefinition() const;
    void SetUniverse(const TUniverse& Universe);
    const TUniverse& GetUniverse() const;
    // Changing the universe through this reference notifies nobody.
    TUniverse& GetUniverse();
    void SetNotes(const TLinkedText& Notes);
    TLinkedText GetNotes() const;
    int GetUsageCount() const;

    // Makes the variable ID the last member; an ID already present moves.
    void AddVar(int ID);
    int VarCount() const;
    int GetVar(int Index) const;
    // True when the ID is a member.
    bool ContainsVar(int ID) const;

    void AddVarGroup(const TVarGroup& Group);
    void EraseVarGroup(int Index);
    int VarGroupCount() const;
    TVarGroup& GetVarGroup(int Index);
    const TVarGroup& GetVarGroup(int Index) const;

    DravonoImpl::TVarGroupDefImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TVarGroupDefImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TVarGroupDefImpl> MImpl;
};

// The collection; the study creates it on first access and owns it.
class TVarGroups : public TCopyProtected {
public:
    explicit TVarGroups(DravonoImpl::TVarGroupsImpl* Impl);
    ~TVarGroups() override;

    // Deletes the definitions that no group refers to, in one pass in order.
    void RemoveUnreferencedVarGroupDefs();
    int VarGroupDefCount() const;
    TVarGroupDef* GetVarGroupDef(int Index);
    const TVarGroupDef* GetVarGroupDef(int Index) const;
    // The position of the definition, or -1.
    int IndexOfVarGroupDef(const TVarGroupDef* Def) const;
    // The top-level groups.
    int VarGroupCount() const;
    TVarGroup& GetVarGroup(int Index);
    const TVarGroup& GetVarGroup(int Index) const;

    DravonoImpl::TVarGroupsImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TVarGroupsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TVarGroupsImpl> MImpl;
};

// One group of a walk through the group tree, at Depth 0 for the top level.
// A group whose definition is already on the path from the top is visited
// with Repeated set, and the walk does not enter it.
struct TVarGroupVisit {
    const TVarGroup* Group = nullptr;
    int Depth = 0;
    bool Repeated = false;
};

// Visits the group tree depth first in the order of the model. It keeps its
// path on the heap, so any depth is safe. Past MaxGroupTreeNodes groups and
// member variables of entered groups, or MaxGroupTreeDepth levels, it stops
// with EInvalidFile; the study
// refuses such groups when it loads them, so a walk of a study's groups ends.
void ForEachVarGroup(const TVarGroups& Groups, const std::function<void(const TVarGroupVisit&)>& Visit);

} // namespace Dravono
