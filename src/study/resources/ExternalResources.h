#pragma once

// The external resources of a study: resource definitions (a label, the
// resource description and the study-file blocks that store them), group
// definitions (a label, a text, child groups and child resources) and the
// tree of their occurrences. Every definition counts the occurrences that
// refer to it; a definition may occur any number of times, also below
// itself, so a walk through the tree must stop at a group definition that
// is already on its path (see ForEachExtRes).

#include "foundation/CopyProtected.h"
#include "foundation/SafePointer.h"
#include "foundation/Unicode.h"
#include "study/GroupTreeLimit.h"

#include <functional>
#include <memory>

namespace DravonoImpl {
class TExternalResourcesImpl;
class TExtResGroupDefImpl;
class TExtResDefImpl;
class TExtResGroupImpl;
class TExtResImpl;
} // namespace DravonoImpl

namespace Dravono {

class TExtResGroupDef;
class TExtResDef;
class TResourceDescription;

// One occurrence of a group definition; a copy is a further occurrence.
class TExtResGroup {
public:
    // The definition must not be null; its usage count rises.
    explicit TExtResGroup(TExtResGroupDef* Def);
    TExtResGroup(const TExtResGroup& other);
    TExtResGroup& operator=(const TExtResGroup& other);
    ~TExtResGroup();

    TExtResGroupDef* GetExtResGroupDef();
    const TExtResGroupDef* GetExtResGroupDef() const;

private:
    std::unique_ptr<DravonoImpl::TExtResGroupImpl> MImpl;
};

// One occurrence of a resource definition; a copy is a further occurrence.
class TExternalResource {
public:
    explicit TExternalResource(TExtResDef* Def);
    TExternalResource(const TExternalResource& other);
    TExternalResource& operator=(const TExternalResource& other);
    ~TExternalResource();

    TExtResDef* GetExtResDef();
    const TExtResDef* GetExtResDef() const;

private:
    std::unique_ptr<DravonoImpl::TExtResImpl> MImpl;
};

class TExtResGroupDef : public TCopyProtected {
public:
    // Empty label and text, no occurrences, no owner.
    TExtResGroupDef();
    // Destroying the child occurrences lowers their definitions' counts.
    ~TExtResGroupDef() override;

    void SetLabel(const TUnicode& Label);
    TUnicode GetLabel() const;
    void SetText(const TUnicode& Text);
    TUnicode GetText() const;
    int GetUsageCount() const;

    void AddExtRes(const TExternalResource& Resource);
    void EraseExtRes(int Index);
    int ExtResCount() const;
    TExternalResource& GetExtRes(int Index);
    const TExternalResource& GetExtRes(int Index) const;

    void AddExtResGroup(const TExtResGroup& Group);
    void EraseExtResGroup(int Index);
    int ExtResGroupCount() const;
    TExtResGroup& GetExtResGroup(int Index);
    const TExtResGroup& GetExtResGroup(int Index) const;

    DravonoImpl::TExtResGroupDefImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TExtResGroupDefImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TExtResGroupDefImpl> MImpl;
};

class TExtResDef : public TCopyProtected {
public:
    // Wraps and owns the implementation.
    explicit TExtResDef(DravonoImpl::TExtResDefImpl* Impl);
    // Deletes the resource description with the definition.
    ~TExtResDef() override;

    void SetLabel(const TUnicode& Label);
    TUnicode GetLabel() const;
    // A non-owning pointer to the resource description, read from the block
    // ResID on the first call (or made empty when there is none). A block that
    // cannot be read or parsed raises EInvalidFile or
    // ResourceDescriptionIO::EParseError, and the next call tries again.
    Memory::TSafePointer<TResourceDescription> GetResourceDescription() const;
    int GetUsageCount() const;

    DravonoImpl::TExtResDefImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TExtResDefImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TExtResDefImpl> MImpl;
};

// The collection; the study creates it on first access and owns it.
class TExternalResources : public TCopyProtected {
public:
    explicit TExternalResources(DravonoImpl::TExternalResourcesImpl* Impl);
    ~TExternalResources() override;

    int ExtResDefCount() const;
    TExtResDef* GetExtResDef(int Index);
    const TExtResDef* GetExtResDef(int Index) const;
    // The top-level resources and groups.
    int ExtResCount() const;
    TExternalResource& GetExtRes(int Index);
    const TExternalResource& GetExtRes(int Index) const;
    int ExtResGroupCount() const;
    TExtResGroup& GetExtResGroup(int Index);
    const TExtResGroup& GetExtResGroup(int Index) const;

    DravonoImpl::TExternalResourcesImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TExternalResourcesImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TExternalResourcesImpl> MImpl;
};

// One step of a walk through the occurrence tree: a group (Group set) or a
// resource (Resource set), at Depth 0 for the top level. A group whose
// definition is already on the path from the top is visited with Repeated
// set, and the walk does not enter it.
struct TExtResVisit {
    const TExtResGroup* Group = nullptr;
    const TExternalResource* Resource = nullptr;
    int Depth = 0;
    bool Repeated = false;
};

// Visits the occurrence tree depth first, in the order of the model: at each
// level the groups, then the resources. It keeps its path on the heap, so any
// depth is safe. Past MaxGroupTreeNodes groups and resources, or
// MaxGroupTreeDepth levels, it stops with EInvalidFile; the study refuses such resources when it loads them.
void ForEachExtRes(const TExternalResources& Resources, const std::function<void(const TExtResVisit&)>& Visit);

} // namespace Dravono
