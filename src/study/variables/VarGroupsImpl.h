#pragma once

#include "study/CollectionOwners.h"
#include "study/docs/LinkManager.h"
#include "study/variables/VarGroups.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TVarGroupsImpl;

class TVarGroupImpl {
public:
    explicit TVarGroupImpl(Dravono::TVarGroupDef* Def);
    ~TVarGroupImpl();
    TVarGroupImpl(const TVarGroupImpl&) = delete;
    TVarGroupImpl& operator=(const TVarGroupImpl&) = delete;

    // Moves this occurrence to another definition.
    void SetDef(Dravono::TVarGroupDef* Def);
    Dravono::TVarGroupDef* GetDef() const { return MDef; }

private:
    Dravono::TVarGroupDef* MDef;
};

class TVarGroupDefImpl : public TLinkManager {
public:
    TVarGroupDefImpl();
    ~TVarGroupDefImpl();
    TVarGroupDefImpl(const TVarGroupDefImpl&) = delete;
    TVarGroupDefImpl& operator=(const TVarGroupDefImpl&) = delete;

    void SetOwner(TVarGroupsImpl* Owner) { MOwner = Owner; }
    TVarGroupsImpl* GetOwner() const { return MOwner; }

    void SetType(Dravono::TVarGroupType Type);
    Dravono::TVarGroupType GetType() const { return MType; }
    void SetLabel(const TUnicode& Label);
    const TUnicode& GetLabel() const { return MLabel; }
    void SetText(const Dravono::TLinkedText& Text) { *MText = Text; }
    const Dravono::TLinkedText& GetText() const { return *MText; }
    void SetDefinition(const Dravono::TLinkedText& Definition) { *MDefinition = Definition; }
    const Dravono::TLinkedText& GetDefinition() const { return *MDefinition; }
    void SetUniverse(const Dravono::TUniverse& Universe);
    Dravono::TUniverse& GetUniverse() { return MUniverse; }
    const Dravono::TUniverse& GetUniverse() const { return MUniverse; }
    void SetNotes(const Dravono::TLinkedText& Notes) { *MNotes = Notes; }
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }

    int GetUsageCount() const { return MUsageCount; }
    void IncUsageCount() { ++MUsageCount; }
    void DecUsageCount();

    void AddVar(int ID);
    int VarCount() const { return static_cast<int>(MVariables.size()); }
    int GetVar(int Index) const;
    bool ContainsVar(int ID) const { return MVariableSet.count(ID) > 0; }

    void AddVarGroup(const Dravono::TVarGroup& Group);
    void EraseVarGroup(int Index);
    int VarGroupCount() const { return static_cast<int>(MGroups.size()); }
    Dravono::TVarGroup& GetVarGroup(int Index);
    const Dravono::TVarGroup& GetVarGroup(int Index) const;
    // Destroys the child groups, last first, without a change notice.
    void DropChildren();

    // Tells the owner collection, if any.
    void Changed() override;

private:
    TVarGroupsImpl* MOwner = nullptr;
    Dravono::TVarGroupType MType = Dravono::VARGROUP_SUBJECT;
    TUnicode MLabel;
    std::unique_ptr<Dravono::TLinkedText> MText;
    std::unique_ptr<Dravono::TLinkedText> MDefinition;
    Dravono::TUniverse MUniverse;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
    std::set<int> MVariableSet;
    std::vector<int> MVariables;
    int MUsageCount = 0;
    std::vector<Dravono::TVarGroup> MGroups;
};

class TVarGroupsImpl : public TLinkManager {
public:
    // An empty collection.
    explicit TVarGroupsImpl(AVarGroupsOwner* Owner);
    // Reads the "VarGroups" element (its name is not tested), which it takes
    // over and deletes when done; the owner is set only afterwards, so reading
    // tells the study nothing. A structural fault raises EInvalidFile.
    TVarGroupsImpl(AVarGroupsOwner* Owner, XML::TElement* Element);
    ~TVarGroupsImpl();
    TVarGroupsImpl(const TVarGroupsImpl&) = delete;
    TVarGroupsImpl& operator=(const TVarGroupsImpl&) = delete;

    AVarGroupsOwner* GetOwner() const { return MOwner; }

    int VarGroupDefCount() const { return static_cast<int>(MDefs.size()); }
    Dravono::TVarGroupDef* GetVarGroupDef(int Index) const;
    int IndexOfVarGroupDef(const Dravono::TVarGroupDef* Def) const;
    // Takes ownership; the definition must not be in the collection yet.
    void AddVarGroupDef(Dravono::TVarGroupDef* Def);
    bool ContainsVarGroupDef(const Dravono::TVarGroupDef* Def) const;
    void RemoveUnreferencedVarGroupDefs();

    int VarGroupCount() const { return static_cast<int>(MGroups.size()); }
    Dravono::TVarGroup& GetVarGroup(int Index);
    const Dravono::TVarGroup& GetVarGroup(int Index) const;
    void AddVarGroup(const Dravono::TVarGroup& Group);

    // The "VarGroups" element built from the model after removing the
    // unreferenced definitions (named VG1, VG2 ... by position), cached until
    // the next change; null when there are no definitions.
    const XML::TElement* GetElement();

    // Drops the cached element and tells the owner study, if any.
    void Changed() override;

    // The XML value of a type 0 to 13 (a broken precondition otherwise), and
    // the type of an XML value, or -1 when the value names none.
    static std::string GroupTypeToString(Dravono::TVarGroupType Type);
    static int StringToGroupType(const std::string& Value);

private:
    void Read(XML::TElement& Root);
    void Clear();

    AVarGroupsOwner* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    std::vector<Dravono::TVarGroupDef*> MDefs;  // owned
    std::set<const Dravono::TVarGroupDef*> MDefSet;
    std::vector<Dravono::TVarGroup> MGroups;
};

} // namespace DravonoImpl
