#pragma once

#include "foundation/SafePointer.h"
#include "foundation/Unicode.h"
#include "study/CollectionOwners.h"
#include "study/resources/ExternalResources.h"

#include <memory>
#include <set>
#include <vector>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TExternalResourcesImpl;

class TExtResGroupImpl {
public:
    explicit TExtResGroupImpl(Dravono::TExtResGroupDef* Def);
    ~TExtResGroupImpl();
    TExtResGroupImpl(const TExtResGroupImpl&) = delete;
    TExtResGroupImpl& operator=(const TExtResGroupImpl&) = delete;

    // Moves this occurrence to another definition.
    void SetDef(Dravono::TExtResGroupDef* Def);
    Dravono::TExtResGroupDef* GetDef() const { return MDef; }

private:
    Dravono::TExtResGroupDef* MDef;
};

class TExtResImpl {
public:
    explicit TExtResImpl(Dravono::TExtResDef* Def);
    ~TExtResImpl();
    TExtResImpl(const TExtResImpl&) = delete;
    TExtResImpl& operator=(const TExtResImpl&) = delete;

    void SetDef(Dravono::TExtResDef* Def);
    Dravono::TExtResDef* GetDef() const { return MDef; }

private:
    Dravono::TExtResDef* MDef;
};

class TExtResGroupDefImpl {
public:
    TExtResGroupDefImpl();
    ~TExtResGroupDefImpl();
    TExtResGroupDefImpl(const TExtResGroupDefImpl&) = delete;
    TExtResGroupDefImpl& operator=(const TExtResGroupDefImpl&) = delete;

    void SetOwner(TExternalResourcesImpl* Owner) { MOwner = Owner; }
    TExternalResourcesImpl* GetOwner() const { return MOwner; }

    void SetLabel(const TUnicode& Label);
    const TUnicode& GetLabel() const { return MLabel; }
    void SetText(const TUnicode& Text);
    const TUnicode& GetText() const { return MText; }

    int GetUsageCount() const { return MUsageCount; }
    void IncUsageCount() { ++MUsageCount; }
    void DecUsageCount();

    void AddExtRes(const Dravono::TExternalResource& Resource);
    void EraseExtRes(int Index);
    int ExtResCount() const { return static_cast<int>(MResources.size()); }
    Dravono::TExternalResource& GetExtRes(int Index);
    const Dravono::TExternalResource& GetExtRes(int Index) const;
    void AddExtResGroup(const Dravono::TExtResGroup& Group);
    void EraseExtResGroup(int Index);
    int ExtResGroupCount() const { return static_cast<int>(MGroups.size()); }
    Dravono::TExtResGroup& GetExtResGroup(int Index);
    const Dravono::TExtResGroup& GetExtResGroup(int Index) const;

    // Tells the owner collection, if any.
    void Changed();
    // Destroys the child occurrences, last first, without a change notice.
    void DropChildren();

private:
    TExternalResourcesImpl* MOwner = nullptr;
    TUnicode MLabel;
    TUnicode MText;
    int MUsageCount = 0;
    std::vector<Dravono::TExtResGroup> MGroups;
    std::vector<Dravono::TExternalResource> MResources;
};

class TExtResDefImpl {
public:
    // ResID: the block of the stored resource description (0: none);
    // FileID: a further block of the definition (0: none).
    TExtResDefImpl(int ResID, int FileID);
    ~TExtResDefImpl();
    TExtResDefImpl(const TExtResDefImpl&) = delete;
    TExtResDefImpl& operator=(const TExtResDefImpl&) = delete;

    void SetOwner(TExternalResourcesImpl* Owner) { MOwner = Owner; }
    TExternalResourcesImpl* GetOwner() const { return MOwner; }

    void SetLabel(const TUnicode& Label);
    const TUnicode& GetLabel() const { return MLabel; }
    int GetResID() const { return MResID; }
    int GetFileID() const { return MFileID; }
    bool IsModified() const { return MModified; }

    Memory::TSafePointer<Dravono::TResourceDescription> GetResourceDescription() const;

    int GetUsageCount() const { return MUsageCount; }
    void IncUsageCount() { ++MUsageCount; }
    void DecUsageCount();

    // Marks the definition modified and tells the owner collection, if any.
    // The resource description calls it after each of its changes.
    void Changed();

private:
    TExternalResourcesImpl* MOwner = nullptr;
    int MUsageCount = 0;
    TUnicode MLabel;
    // Made on first request; the owning pointer deletes it with the definition.
    mutable Memory::TSafePointer<Dravono::TResourceDescription> MDescription;
    mutable bool MHasDescription = false;
    int MResID;
    int MFileID;
    bool MModified = false;
};

class TExternalResourcesImpl {
public:
    // An empty collection.
    explicit TExternalResourcesImpl(AExternalResourcesOwner* Owner);
    // Reads the "ExternalResources" element, which it takes over and deletes
    // when done; the owner is set only afterwards, so reading tells the study
    // nothing. A structural fault raises EInvalidFile.
    TExternalResourcesImpl(AExternalResourcesOwner* Owner, XML::TElement* Element);
    ~TExternalResourcesImpl();
    TExternalResourcesImpl(const TExternalResourcesImpl&) = delete;
    TExternalResourcesImpl& operator=(const TExternalResourcesImpl&) = delete;

    AExternalResourcesOwner* GetOwner() const { return MOwner; }

    int ExtResGroupDefCount() const { return static_cast<int>(MGroupDefs.size()); }
    Dravono::TExtResGroupDef* GetExtResGroupDef(int Index) const;
    // Takes ownership; the definition must not be in the collection yet.
    void AddExtResGroupDef(Dravono::TExtResGroupDef* Def);
    bool ContainsExtResGroupDef(const Dravono::TExtResGroupDef* Def) const;

    int ExtResDefCount() const { return static_cast<int>(MDefs.size()); }
    Dravono::TExtResDef* GetExtResDef(int Index) const;
    void AddExtResDef(Dravono::TExtResDef* Def);
    bool ContainsExtResDef(const Dravono::TExtResDef* Def) const;

    int ExtResCount() const { return static_cast<int>(MResources.size()); }
    Dravono::TExternalResource& GetExtRes(int Index);
    const Dravono::TExternalResource& GetExtRes(int Index) const;
    void AddExtRes(const Dravono::TExternalResource& Resource);
    int ExtResGroupCount() const { return static_cast<int>(MGroups.size()); }
    Dravono::TExtResGroup& GetExtResGroup(int Index);
    const Dravono::TExtResGroup& GetExtResGroup(int Index) const;
    void AddExtResGroup(const Dravono::TExtResGroup& Group);

    // Deletes the definitions that no occurrence refers to, in one pass in
    // order; sends no change notice.
    void RemoveUnreferencedExtResGroupDefs();
    void RemoveUnreferencedExtResDefs();

    // The "ExternalResources" element built from the model (group definitions
    // named ERG1, ERG2 ..., resource definitions ER1, ER2 ... by position),
    // cached until the next change; null when there are no definitions.
    const XML::TElement* GetElement() const;

    // Drops the cached element and tells the owner study, if any.
    void Changed();

private:
    void Read(XML::TElement& Root);
    void Clear();

    AExternalResourcesOwner* MOwner = nullptr;
    mutable std::unique_ptr<XML::TElement> MElement;
    std::vector<Dravono::TExtResGroupDef*> MGroupDefs;  // owned
    std::vector<Dravono::TExtResDef*> MDefs;            // owned
    std::set<const Dravono::TExtResGroupDef*> MGroupDefSet;
    std::set<const Dravono::TExtResDef*> MDefSet;
    std::vector<Dravono::TExtResGroup> MGroups;
    std::vector<Dravono::TExternalResource> MResources;
};

} // namespace DravonoImpl
