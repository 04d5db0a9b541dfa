#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/variables/Universe.h"
#include "kvtstat/variables/VarGroups.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace XML {
class TElement;
}

namespace KVTstat {

class TDatasetImpl;
class TVarGroupsImpl;

class TVarGroupDefImpl : public TLinkManager {
public:
    TVarGroupDefImpl();
    ~TVarGroupDefImpl() override;
    TVarGroupDefImpl(const TVarGroupDefImpl&) = delete;
    TVarGroupDefImpl& operator=(const TVarGroupDefImpl&) = delete;

    // Forwards to the owning set; a definition not yet added notifies nobody.
    void Changed() override;

    TVarGroupsImpl* GetOwner() const { return MOwner; }
    void SetOwner(TVarGroupsImpl* owner) { MOwner = owner; }

    void SetType(TVarGroupDef::TType type);
    void SetLabel(const TUnicode& label);
    void SetText(const TLinkedText& text) { *MText = text; }
    void SetDefinition(const TLinkedText& definition) { *MDefinition = definition; }
    void SetUniverse(const TUniverse& universe);
    void SetNotes(const TLinkedText& notes) { *MNotes = notes; }
    TVarGroupDef::TType GetType() const { return MType; }
    const TUnicode& GetLabel() const { return MLabel; }
    const TLinkedText& GetText() const { return *MText; }
    const TLinkedText& GetDefinition() const { return *MDefinition; }
    const TLinkedText& GetNotes() const { return *MNotes; }
    const TUniverse& GetUniverse() const { return MUniverse; }

    int GetUsageCount() const { return MUsageCount; }
    void IncrementUsageCount() { ++MUsageCount; }
    // "Can't decrement UsageCount when UsageCount==0" at 0.
    void DecrementUsageCount();

    void AddVariable(const std::string& name);
    void SetVariable(int index, const std::string& name);
    int VarCount() const { return static_cast<int>(MNames.size()); }
    const std::string& GetVariable(int index) const;
    const std::vector<std::string>& GetVariables() const { return MNames; }

    void AddVarGroup(const TVarGroup& group);
    void RemoveVarGroup(int index);
    int VarGroupCount() const { return static_cast<int>(MChildren.size()); }
    TVarGroup* GetVarGroup(int index);
    const std::vector<TVarGroup>& GetVarGroups() const { return MChildren; }
    // Removes the children one by one from the last.
    void ClearVarGroups();

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void CheckVariableIndex(int index) const;
    void CheckVarGroupIndex(int index) const;

    TVarGroupsImpl* MOwner = nullptr;
    TVarGroupDef::TType MType = TVarGroupDef::SUBJECT;
    TUnicode MLabel;
    std::unique_ptr<TLinkedText> MText;
    std::unique_ptr<TLinkedText> MDefinition;
    TUniverse MUniverse;
    std::unique_ptr<TLinkedText> MNotes;
    std::set<std::string> MNameSet;
    std::vector<std::string> MNames;
    int MUsageCount = 0;
    std::vector<TVarGroup> MChildren;
};

class TVarGroupImpl {
public:
    explicit TVarGroupImpl(TVarGroupDef* def) : MDef(def) {}
    TVarGroupDef* MDef;
};

// The group set and its "VarGroups" document. The element is rebuilt from
// the objects alone; IDs exist only in the document.
class TVarGroupsImpl : public TLinkManager {
public:
    // An empty set.
    explicit TVarGroupsImpl(TDatasetImpl* owner);
    // A set read from a "VarGroups" element, which it deletes on success; the
    // owner is set only after reading, so reading notifies nobody. On failure
    // the element stays the caller's.
    TVarGroupsImpl(TDatasetImpl* owner, XML::TElement* element);
    ~TVarGroupsImpl() override;
    TVarGroupsImpl(const TVarGroupsImpl&) = delete;
    TVarGroupsImpl& operator=(const TVarGroupsImpl&) = delete;

    void Changed() override;

    void AddVarGroupDef(TVarGroupDef* def);
    int VarGroupDefCount() const { return static_cast<int>(MDefs.size()); }
    TVarGroupDef* GetVarGroupDef(int index) const;
    void AddVarGroup(const TVarGroup& group);
    int VarGroupCount() const { return static_cast<int>(MGroups.size()); }
    TVarGroup* GetVarGroup(int index);

    // The built "VarGroups" element, owned by the set and kept until the next
    // change; null when the set has no definitions. Building first deletes
    // the definitions that no occurrence uses.
    XML::TElement* GetElement();

    static std::string GroupTypeToString(TVarGroupDef::TType type);
    static TVarGroupDef::TType StringToGroupType(const std::string& word);

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void ReadVarGroups(XML::TElement& root);
    void ReadDescription(XML::TElement& description, TVarGroupDef& def);
    void ReadVariables(XML::TElement& variables, TVarGroupDef& def);
    void WriteVarGroups();
    void EraseUnusedDefs();
    // Takes the tree apart without touching a deleted definition, cycles included.
    void Clear() noexcept;

    TDatasetImpl* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    std::vector<TVarGroupDef*> MDefs;
    // The same definitions, for the test whether one is in the list.
    std::set<const TVarGroupDef*> MDefSet;
    std::vector<TVarGroup> MGroups;
};

} // namespace KVTstat
