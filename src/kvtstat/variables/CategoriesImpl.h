#pragma once

#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/CategoryOrder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace XML {
class TElement;
}

namespace KVTstat {

class AVariableImpl;

class TCategoriesImpl {
public:
    struct TCategoryEx {
        explicit TCategoryEx(const TCategory& category) : Category(category) {}
        // Takes over a category read from an element.
        explicit TCategoryEx(TCategoryImpl* impl) : Category(impl) {}
        TCategory Category;
        std::vector<std::string> Children;
        // Another category of the same tree, nearer its root, or this one when
        // it is the root: the links of a union-find over the trees of the set,
        // valid while MTreesKnown. A tree's root stands for the tree.
        TCategoryEx* Tree = nullptr;
        // On the path being walked while a loaded hierarchy is checked.
        bool OnPath = false;
    };

    explicit TCategoriesImpl(AVariableImpl* owner = nullptr);
    // Takes over a Categories element and loads it.
    TCategoriesImpl(AVariableImpl* owner, std::unique_ptr<XML::TElement> element);
    TCategoriesImpl(const TCategoriesImpl& other);
    TCategoriesImpl& operator=(const TCategoriesImpl&) = delete;
    ~TCategoriesImpl();

    void SetOwner(TCategories* handle) { MHandle = handle; }
    // Copies the content of another set and reports a change.
    void Assign(const TCategoriesImpl& other);

    void Add(const TCategory& category);
    int Replace(const std::string& value, const TCategory& category);
    int Count() const { return MCategoryList.Count(); }
    bool Contains(const std::string& value) const { return MValueMap.count(value) != 0; }
    TCategory& Get(int index);
    TCategory& Get(const std::string& value);
    TCategoryLevelDescriptions& GetLevelDescriptions() { return *MLevelDescriptions; }

    // The element to store, null when there is nothing to store; kept here
    // until the next change.
    XML::TElement* GetElement();
    void Changed();

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void Load();
    TCategoryEx& Entry(const std::string& value);
    void CopyContent(const TCategoriesImpl& other);
    void Erase(const std::string& value);
    void AddAsChild(const std::string& parent, const std::string& child);
    void RemoveAsChild(const std::string& parent, const std::string& child);
    void MoveToEnd(const std::string& value);
    void ValidateNode(const std::string& value);
    // Raises for a missing value or a cycle before anything is changed when
    // the category now stored under Old is to carry Value and Parent.
    // Erasing: Value is erased first (Add), so its children lose their Parent.
    void CheckParentChain(const std::string& old, const std::string& value, const std::string& parent, bool erasing);
    // The walk of CheckParentChain up from Parent, one step per ancestor.
    void WalkParentChain(const std::string& old, const std::string& value, const std::string& parent) const;
    // The root of the tree that holds the entry, through the union-find links.
    TCategoryEx& TreeRoot(TCategoryEx& entry);
    int IndexOf(const std::string& value) const;

    TCategories* MHandle = nullptr;
    AVariableImpl* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuiltElement;
    TCategoryOrder MCategoryList;
    // Keyed by file values: ordered (CONTRIBUTING, "Tables keyed by file values").
    std::map<std::string, TCategoryEx> MValueMap;
    bool MTreesKnown = true;
    std::unique_ptr<TCategoryLevelDescriptions> MLevelDescriptions;
};

} // namespace KVTstat
