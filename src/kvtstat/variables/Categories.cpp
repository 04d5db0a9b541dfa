/*
 * Keeps a variable's categories in three linked structures: a map from value text to each category
 * with its child list and union-find link, an order of values, and the element they were loaded
 * from, which is rebuilt on demand. Loading checks that every parent exists and that no chain
 * loops. Add and Replace check a new parent link before changing anything, then keep the child
 * lists, the order and the tree links in step. They then call Changed, which drops the built
 * element and notifies the owning variable and the listeners. TCategories is a handle that
 * forwards to the implementation and registers itself with it.
 */
#include "kvtstat/variables/Categories.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/variables/CategoriesImpl.h"
#include "kvtstat/variables/CategoryImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/GeoMapImpl.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/VariableImpl.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace KVTstat {

namespace {

// Gives the raw clone an owner at once.
std::unique_ptr<XML::TElement> Clone(const XML::TElement& element) {
    return std::unique_ptr<XML::TElement>(XML::CloneElement(element));
}

std::string NoValue(const std::string& value) {
    return "There is no value=" + value + ".";
}

std::string CycleAt(const std::string& value) {
    return "Value='" + value + "' appeared more than once in the same branch. Cycle in the hierarchy.";
}

} // namespace

// ---------------------------------------------------------------- TCategoriesImpl

TCategoriesImpl::TCategoriesImpl(AVariableImpl* owner)
    : MOwner(owner),
      MElement(std::make_unique<XML::TElement>(TName("Categories"))),
      MLevelDescriptions(std::make_unique<TCategoryLevelDescriptions>(new TCategoryLevelDescriptionsImpl(this))) {}

// The checks run before the element is taken, so a null or wrongly named element raises before any
// loading.
TCategoriesImpl::TCategoriesImpl(AVariableImpl* owner, std::unique_ptr<XML::TElement> element) : MOwner(owner) {
    if (!element)
        InvalidOp("Element==NULL");
    if (element->GetName().GetValue() != "Categories")
        InvalidOp("Expected 'Categories' element, got '" + element->GetName().GetValue() + "' element.");
    MElement = std::move(element);
    Load();
}

// A copy starts with no owning variable and no handle, because both keep their defaults;
// TCategories sets the handle after copying.
TCategoriesImpl::TCategoriesImpl(const TCategoriesImpl& other) {
    CopyContent(other);
}

TCategoriesImpl::~TCategoriesImpl() = default;

void TCategoriesImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECategoriesError, "TCategoriesImpl::InvalidOp", message);
}

void TCategoriesImpl::Load() {
    // The Category children are handed out of the stored element; GetElement later appends the
    // categories to a clone of what remains.
    std::vector<std::unique_ptr<XML::TElement>> elements = MElement->ExtractElements(TName("Category"));
    // List keeps every value in element order, repeats included: with values A, B, A the map keeps
    // the last A and the list is A, B, A.
    std::vector<std::string> list(elements.size());
    // Backwards, so that a value given twice keeps the category of its last occurrence.
    for (std::size_t position = elements.size(); position-- > 0;) {
        auto impl = std::make_unique<TCategoryImpl>(std::move(elements[position]));
        impl->Read();
        const std::string value = impl->MValue;
        list[position] = value;
        // The stored category keeps the element, so an unchanged category is
        // written back with what this module does not know.
        if (!Contains(value))
            MValueMap.emplace(std::piecewise_construct, std::forward_as_tuple(value),
                              std::forward_as_tuple(impl.release()));
    }
    // Parent links are resolved only after every category is in the map, so a parent may come
    // after its child in the file.
    MCategoryList.Assign(list);
    for (const std::string& value : list) {
        const std::string parent = Entry(value).Category.GetParent();
        if (parent.empty())
            continue;
        if (!Contains(parent))
            InvalidOp(NoValue(parent));
        Entry(parent).Children.push_back(value);
    }
    // Each walk links a whole chain to its root, so later walks stop early; a loop raises here.
    for (const std::string& value : list)
        ValidateNode(value);
    MTreesKnown = true;
    // The level descriptions come from a LevelsDesc child when there is one, and that child is
    // taken out of the element like the categories; otherwise an empty set is made.
    if (XML::TElement* levels = MElement->HasElement("LevelsDesc") ? MElement->GetElement("LevelsDesc") : nullptr) {
        std::unique_ptr<XML::TElement> owned(levels);
        MElement->ExtractElement("LevelsDesc");
        MLevelDescriptions = std::make_unique<TCategoryLevelDescriptions>(
            new TCategoryLevelDescriptionsImpl(this, std::move(owned)));
    } else {
        MLevelDescriptions =
            std::make_unique<TCategoryLevelDescriptions>(new TCategoryLevelDescriptionsImpl(this));
    }
}

// Everything is built into locals first and only then moved into place, so a failing clone leaves
// this set unchanged.
void TCategoriesImpl::CopyContent(const TCategoriesImpl& other) {
    auto element = Clone(*other.MElement);
    auto levels = std::make_unique<TCategoryLevelDescriptions>(
        new TCategoryLevelDescriptionsImpl(this, other.MLevelDescriptions->GetImpl()));
    TCategoryOrder list = other.MCategoryList;
    std::map<std::string, TCategoryEx> map = other.MValueMap;
    MElement = std::move(element);
    MLevelDescriptions = std::move(levels);
    MCategoryList = std::move(list);
    MValueMap.swap(map);
    // The copied links point into the other set.
    MTreesKnown = false;
    MBuiltElement.reset();
}

void TCategoriesImpl::Assign(const TCategoriesImpl& other) {
    if (&other == this)
        return;
    CopyContent(other);
    Changed();
}

// Callers must know the value is present; a missing value is a broken invariant and asserts rather
// than raising.
TCategoriesImpl::TCategoryEx& TCategoriesImpl::Entry(const std::string& value) {
    auto it = MValueMap.find(value);
    if (it == MValueMap.end())
        ::_assert("it!=MValueMap.end()", __FILE__, __LINE__);
    return it->second;
}

void TCategoriesImpl::MoveToEnd(const std::string& value) { MCategoryList.MoveToEnd(value); }

// The parent must exist; the child is appended to its children and its value goes through
// MoveToEnd.
void TCategoriesImpl::AddAsChild(const std::string& parent, const std::string& child) {
    if (!Contains(parent))
        InvalidOp(NoValue(parent));
    Entry(parent).Children.push_back(child);
    MoveToEnd(child);
}

// A missing parent, or a child not in its parent's list, is passed over, but the child still goes
// through MoveToEnd.
void TCategoriesImpl::RemoveAsChild(const std::string& parent, const std::string& child) {
    auto it = MValueMap.find(parent);
    if (it != MValueMap.end()) {
        std::vector<std::string>& children = it->second.Children;
        auto found = std::find(children.begin(), children.end(), child);
        if (found != children.end())
            children.erase(found);
    }
    MoveToEnd(child);
}

// Walks up from a loaded category to a root or to a category already found
// sound (one linked to its root), then links every category on the way to
// that root: each chain is followed once, without recursion. A category met
// twice on one walk is a cycle.
void TCategoriesImpl::ValidateNode(const std::string& value) {
    // Take A under B and B under C. A walk from A passes B and C, finds no Parent above C, and
    // links A, B and C to C. A later walk from D under B stops at B and takes C from it. If C's
    // Parent were A, the walk would meet A again and raise.
    TCategoryEx& start = Entry(value);
    if (start.Tree)
        return;
    std::vector<TCategoryEx*> path{&start};
    start.OnPath = true;
    TCategoryEx* root = nullptr;
    std::string parent = start.Category.GetParent();
    while (!parent.empty()) {
        auto it = MValueMap.find(parent);
        if (it == MValueMap.end())
            InvalidOp(NoValue(parent));
        if (it->second.OnPath)
            InvalidOp(CycleAt(parent));
        if (it->second.Tree) {
            root = it->second.Tree;
            break;
        }
        it->second.OnPath = true;
        path.push_back(&it->second);
        parent = it->second.Category.GetParent();
    }
    // No linked ancestor was met, so the last category walked has no Parent and is the root.
    if (!root)
        root = path.back();
    for (TCategoryEx* entry : path) {
        entry->Tree = root;
        // OnPath is cleared so that later walks start clean.
        entry->OnPath = false;
    }
}

TCategoriesImpl::TCategoryEx& TCategoriesImpl::TreeRoot(TCategoryEx& entry) {
    // After a copy, a rename or an erase the links may point at stale entries, so all of them are
    // cleared and rebuilt; clearing first matters because ValidateNode trusts any link that is
    // set.
    if (!MTreesKnown) {
        for (auto& [value, other] : MValueMap)
            other.Tree = nullptr;
        for (auto& [value, other] : MValueMap)
            ValidateNode(value);
        MTreesKnown = true;
    }
    TCategoryEx* root = &entry;
    // A root links to itself.
    while (root->Tree != root)
        root = root->Tree;
    // Path compression: with E linked to D and D linked to R, both E and D link straight to R
    // afterwards.
    for (TCategoryEx* step = &entry; step != root;) {
        TCategoryEx* next = step->Tree;
        step->Tree = root;
        step = next;
    }
    return *root;
}

// Every Parent in the set names a category and no chain meets a value twice,
// as loading checks and every change keeps: the new link alone can break
// that. A cycle arises only where the category stands above its new parent,
// which a category without children never does; for a category at the top of
// its tree, the union-find answers whether the new parent is in that tree.
// The messages name the same value as a walk up from the new parent would.
void TCategoriesImpl::CheckParentChain(const std::string& old, const std::string& value, const std::string& parent,
                                       bool erasing) {
    if (parent.empty())
        return;
    // A category named as its own parent, under either its old value or its new one, is a cycle.
    if (parent == old || parent == value)
        InvalidOp(CycleAt(value));
    auto it = MValueMap.find(parent);
    if (it == MValueMap.end())
        InvalidOp(NoValue(parent));
    // Adding erases the value first, which cuts every chain through it.
    if (erasing)
        return;
    // Old must be present; Replace checks that before calling.
    TCategoryEx& moved = Entry(old);
    // Only a category below Old could lead back to it.
    if (moved.Children.empty())
        return;
    // Below the top, the tree root says nothing about Old's subtree, so the chain is walked
    // instead.
    if (!moved.Category.GetParent().empty()) {
        WalkParentChain(old, value, parent);
        return;
    }
    // Old is its tree's root, so every category in that tree lies below it, and a parent in the
    // same tree would close a loop.
    if (&TreeRoot(it->second) == &moved)
        InvalidOp(CycleAt(value));
}

void TCategoriesImpl::WalkParentChain(const std::string& old, const std::string& value,
                                      const std::string& parent) const {
    // Old is read as Value, because the moved category will carry that name. Renaming X to Y under
    // P, where P's parent is X: the walk sees P, then X read as Y, and raises CycleAt for Y.
    std::set<std::string> visited{value};
    std::string current = parent;
    while (!current.empty()) {
        const std::string name = current == old ? value : current;
        if (visited.count(name))
            InvalidOp(CycleAt(name));
        auto it = MValueMap.find(current);
        if (it == MValueMap.end())
            InvalidOp(NoValue(current));
        visited.insert(name);
        current = it->second.Category.GetParent();
    }
}

void TCategoriesImpl::Erase(const std::string& value) {
    if (!Contains(value))
        InvalidOp(NoValue(value));
    // The children are copied because the entry is erased below.
    const std::vector<std::string> children = Entry(value).Children;
    for (const std::string& child : children) {
        // The freed children become top-level and go through MoveToEnd in their child order.
        Entry(child).Category.SetParent(std::string());
        MoveToEnd(child);
    }
    const std::string parent = Entry(value).Category.GetParent();
    if (!parent.empty())
        RemoveAsChild(parent, value);
    // Erase reports no change itself; its caller Add calls Changed afterwards.
    MValueMap.erase(value);
    MCategoryList.RemoveAll(value);
    // The freed children are now roots of their own trees but their links still point at the
    // erased entry, so the trees are found again when next asked.
    MTreesKnown = false;
}

void TCategoriesImpl::Add(const TCategory& category) {
    const std::string value = category.GetValue();
    const std::string parent = category.GetParent();
    // The check runs before anything changes, so a rejected parent leaves the set as it was. It
    // treats the value as already erased, so a current child of the value may become its parent.
    if (!parent.empty())
        CheckParentChain(value, value, parent, true);
    // An existing value is erased first, which is why its children become top-level.
    if (Contains(value))
        Erase(value);
    // Map nodes keep their addresses, so this reference and the Tree links stay valid as other
    // entries come and go.
    TCategoryEx& added = MValueMap.try_emplace(value, category).first->second;
    MCategoryList.Append(value);
    if (!parent.empty())
        AddAsChild(parent, value);
    // A new category has no children, so it simply joins its parent's tree. This runs only while
    // the links are current, and Erase has just cleared that flag for a replaced value.
    if (MTreesKnown)
        added.Tree = parent.empty() ? &added : &TreeRoot(Entry(parent));
    Changed();
}

int TCategoriesImpl::Replace(const std::string& old, const TCategory& category) {
    if (!Contains(old))
        InvalidOp(NoValue(old));
    const std::string value = category.GetValue();
    if (value != old && Contains(value))
        InvalidOp("A category with value='" + value + "' already exist.");
    TCategory& stored = Entry(old).Category;
    // Equality ignores the flag, so a flag-only change is copied in place, keeps the index and
    // reports no change.
    if (stored == category) {
        stored.SetFlag(category.GetFlag());
        return IndexOf(old);
    }
    const std::string oldParent = stored.GetParent();
    const std::string parent = category.GetParent();
    // A new parent is checked. With the parent unchanged, only a rename whose Parent names the old
    // value can loop, and CheckParentChain rejects that as self-parenting.
    if (parent != oldParent && !parent.empty())
        CheckParentChain(old, value, parent, false);
    else if (value != old && parent == old)
        CheckParentChain(old, value, parent, false);

    // A rename moves the entry to a new key: the order, the old parent's child list and each
    // child's Parent follow, and the old key is erased at the end.
    if (value != old) {
        MCategoryList.RenameAll(old, value);
        if (!oldParent.empty()) {
            auto it = MValueMap.find(oldParent);
            if (it != MValueMap.end())
                std::replace(it->second.Children.begin(), it->second.Children.end(), old, value);
        }
        // The entry is copied with its children and links; std::map references stay valid across
        // the insertion, so Entry(old) can be the source.
        MValueMap.try_emplace(value, Entry(old));
        for (const std::string& child : Entry(value).Children)
            Entry(child).Category.SetParent(value);
    }
    // RemoveAsChild looks for the new value because the old parent's list was renamed above; both
    // calls go through MoveToEnd.
    if (parent != oldParent) {
        if (!oldParent.empty())
            RemoveAsChild(oldParent, value);
        if (!parent.empty())
            AddAsChild(parent, value);
    }
    // The stored copy takes every field of the new category, flag included, and drops its own
    // element.
    Entry(value).Category = category;
    if (value != old)
        MValueMap.erase(old);
    // A top-level category put under a parent joins that parent's tree; any
    // other change of the hierarchy has the trees found again when next asked.
    if (value == old && oldParent.empty() && !parent.empty() && MTreesKnown)
        Entry(value).Tree = &TreeRoot(Entry(parent));
    else if (value != old || parent != oldParent)
        MTreesKnown = false;
    Changed();
    // The index is looked up after the change, because a change of parent can move the category in
    // the order.
    return IndexOf(value);
}

TCategory& TCategoriesImpl::Get(int index) {
    if (index < 0 || index >= Count())
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
    auto it = MValueMap.find(MCategoryList.At(index));
    if (it == MValueMap.end())
        ::_assert("i!=MValueMap.end()", __FILE__, __LINE__);
    return it->second.Category;
}

TCategory& TCategoriesImpl::Get(const std::string& value) {
    auto it = MValueMap.find(value);
    if (it == MValueMap.end())
        InvalidOp(NoValue(value));
    return it->second.Category;
}

int TCategoriesImpl::IndexOf(const std::string& value) const {
    if (!Contains(value))
        InvalidOp(NoValue(value));
    const int index = MCategoryList.IndexOf(value);
    // A value in the map but not in the order breaks the invariant between the two, so this
    // asserts.
    if (index < 0)
        ::_assert("false", __FILE__, __LINE__);
    return index;
}

XML::TElement* TCategoriesImpl::GetElement() {
    // The cached element is returned until Changed drops it.
    if (MBuiltElement)
        return MBuiltElement.get();
    auto copy = Clone(*MElement);
    // The element has content of its own when it carries attributes or any content that is not an
    // element, such as text; other child elements alone do not count.
    const bool ownContent =
        copy->GetAttributeCount() > 0 || copy->GetContentCount() > copy->GetElementCount();
    // With no such content and no categories there is nothing to store, and the caller gets null.
    if (!ownContent && MCategoryList.Count() == 0)
        return nullptr;
    // Categories are written in their order, each as a clone of its element, which a changed
    // category rebuilds from its fields.
    for (const std::string& value : MCategoryList.Values())
        copy->AppendElement(XML::CloneElement(*Entry(value).Category.GetImpl().GetElement()));
    // The level descriptions come last, and only when they give an element.
    if (const XML::TElement* levels = MLevelDescriptions->GetImpl().GetElement())
        copy->AppendElement(XML::CloneElement(*levels));
    MBuiltElement = std::move(copy);
    return MBuiltElement.get();
}

void TCategoriesImpl::Changed() {
    // The cache is dropped first, so a listener asking for the element gets one built from the new
    // state.
    MBuiltElement.reset();
    if (MOwner)
        MOwner->CategoriesChanged();
    if (MHandle)
        MHandle->OnChanged.Fire(MHandle);
}

// ---------------------------------------------------------------- TCategories

TCategories::TCategories(TCategoriesImpl* impl) : MImpl(impl) {
    // The handle takes over the implementation and registers itself, so Changed can fire OnChanged
    // with it.
    MImpl->SetOwner(this);
}

TCategories::TCategories() : MImpl(std::make_unique<TCategoriesImpl>()) {
    MImpl->SetOwner(this);
}

// The copy gets its own implementation, with no owning variable.
TCategories::TCategories(const TCategories& other) : MImpl(std::make_unique<TCategoriesImpl>(*other.MImpl)) {
    MImpl->SetOwner(this);
}

TCategories& TCategories::operator=(const TCategories& other) {
    // Assign keeps this handle and owner and fires Changed.
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

TCategories::~TCategories() {
    MImpl.reset();
}

void TCategories::Add(const TCategory& category) {
    MImpl->Add(category);
}

int TCategories::Replace(const std::string& value, const TCategory& category) {
    return MImpl->Replace(value, category);
}

int TCategories::Count() const {
    return MImpl->Count();
}

bool TCategories::Contains(double value) const {
    // The system-missing value has no category, so it is never looked up.
    if (IsSysMiss(value))
        return false;
    // Numbers are looked up by their DoubleToString text, the same conversion TCategory(double,
    // label) stores, so both spell a value alike.
    return MImpl->Contains(TypeConversion::DoubleToString(value));
}

bool TCategories::Contains(const std::string& value) const {
    return MImpl->Contains(value);
}

TCategory& TCategories::Get(int index) {
    return MImpl->Get(index);
}

TCategory& TCategories::Get(double value) {
    // The value is found by its DoubleToString text; a value with no category raises.
    return MImpl->Get(TypeConversion::DoubleToString(value));
}

TCategory& TCategories::Get(const std::string& value) {
    return MImpl->Get(value);
}

TCategoryLevelDescriptions& TCategories::GetLevelDescriptions() {
    return MImpl->GetLevelDescriptions();
}

} // namespace KVTstat
