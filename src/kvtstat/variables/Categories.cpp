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

std::unique_ptr<XML::TElement> Clone(const XML::TElement& element) {
    return std::unique_ptr<XML::TElement>(XML::CloneElement(element));
}

std::string NoValue(const std::string& value) {
    return "There is no value=" + value + ".";
}

} // namespace

// ---------------------------------------------------------------- TCategoriesImpl

TCategoriesImpl::TCategoriesImpl(AVariableImpl* owner)
    : MOwner(owner),
      MElement(std::make_unique<XML::TElement>(TName("Categories"))),
      MLevelDescriptions(std::make_unique<TCategoryLevelDescriptions>(new TCategoryLevelDescriptionsImpl(this))) {}

TCategoriesImpl::TCategoriesImpl(AVariableImpl* owner, std::unique_ptr<XML::TElement> element) : MOwner(owner) {
    if (!element)
        InvalidOp("Element==NULL");
    if (element->GetName().GetValue() != "Categories")
        InvalidOp("Expected 'Categories' element, got '" + element->GetName().GetValue() + "' element.");
    MElement = std::move(element);
    Load();
}

TCategoriesImpl::TCategoriesImpl(const TCategoriesImpl& other) {
    CopyContent(other);
}

TCategoriesImpl::~TCategoriesImpl() = default;

void TCategoriesImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECategoriesError, "TCategoriesImpl::InvalidOp", message);
}

void TCategoriesImpl::Load() {
    int count = 0;
    for (unsigned i = 0; i < MElement->GetElementCount(); ++i)
        if (MElement->GetElement(i)->GetName().GetValue() == "Category")
            ++count;
    MCategoryList.assign(count, std::string());
    int position = count;
    for (unsigned i = MElement->GetElementCount(); i-- > 0;) {
        if (MElement->GetElement(i)->GetName().GetValue() != "Category")
            continue;
        std::unique_ptr<XML::TElement> child(MElement->ExtractElement(i));
        auto impl = std::make_unique<TCategoryImpl>(std::move(child));
        impl->Read();
        const std::string value = impl->MValue;
        MCategoryList[--position] = value;
        // The stored category keeps the element, so an unchanged category is
        // written back with what this module does not know.
        if (!Contains(value))
            MValueMap.emplace(std::piecewise_construct, std::forward_as_tuple(value),
                              std::forward_as_tuple(impl.release()));
    }
    for (const std::string& value : MCategoryList) {
        const std::string parent = Entry(value).Category.GetParent();
        if (parent.empty())
            continue;
        if (!Contains(parent))
            InvalidOp(NoValue(parent));
        Entry(parent).Children.push_back(value);
    }
    for (const std::string& value : MCategoryList)
        ValidateNode(value);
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

void TCategoriesImpl::CopyContent(const TCategoriesImpl& other) {
    auto element = Clone(*other.MElement);
    auto levels = std::make_unique<TCategoryLevelDescriptions>(
        new TCategoryLevelDescriptionsImpl(this, other.MLevelDescriptions->GetImpl()));
    std::vector<std::string> list = other.MCategoryList;
    std::map<std::string, TCategoryEx> map = other.MValueMap;
    MElement = std::move(element);
    MLevelDescriptions = std::move(levels);
    MCategoryList.swap(list);
    MValueMap.swap(map);
    MBuiltElement.reset();
}

void TCategoriesImpl::Assign(const TCategoriesImpl& other) {
    if (&other == this)
        return;
    CopyContent(other);
    Changed();
}

TCategoriesImpl::TCategoryEx& TCategoriesImpl::Entry(const std::string& value) {
    auto it = MValueMap.find(value);
    if (it == MValueMap.end())
        ::_assert("it!=MValueMap.end()", __FILE__, __LINE__);
    return it->second;
}

void TCategoriesImpl::MoveToEnd(const std::string& value) {
    auto it = std::find(MCategoryList.begin(), MCategoryList.end(), value);
    if (it != MCategoryList.end())
        MCategoryList.erase(it);
    MCategoryList.push_back(value);
}

void TCategoriesImpl::AddAsChild(const std::string& parent, const std::string& child) {
    if (!Contains(parent))
        InvalidOp(NoValue(parent));
    Entry(parent).Children.push_back(child);
    MoveToEnd(child);
}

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

void TCategoriesImpl::ValidateNode(const std::string& value) {
    std::set<std::string> visited{value};
    std::string parent = Entry(value).Category.GetParent();
    while (!parent.empty()) {
        if (visited.count(parent))
            InvalidOp("Value='" + parent + "' appeared more than once in the same branch. Cycle in the hierarchy.");
        if (!Contains(parent))
            InvalidOp(NoValue(parent));
        visited.insert(parent);
        parent = Entry(parent).Category.GetParent();
    }
}

void TCategoriesImpl::CheckParentChain(const std::string& old, const std::string& value, const std::string& parent,
                                       bool erasing) const {
    std::set<std::string> visited{value};
    std::string current = parent;
    while (!current.empty()) {
        const std::string name = current == old ? value : current;
        if (visited.count(name))
            InvalidOp("Value='" + name + "' appeared more than once in the same branch. Cycle in the hierarchy.");
        auto it = MValueMap.find(current);
        if (it == MValueMap.end())
            InvalidOp(NoValue(current));
        visited.insert(name);
        current = it->second.Category.GetParent();
        if (erasing && current == value)
            break;
    }
}

void TCategoriesImpl::Erase(const std::string& value) {
    if (!Contains(value))
        InvalidOp(NoValue(value));
    const std::vector<std::string> children = Entry(value).Children;
    for (const std::string& child : children) {
        Entry(child).Category.SetParent(std::string());
        MoveToEnd(child);
    }
    const std::string parent = Entry(value).Category.GetParent();
    if (!parent.empty())
        RemoveAsChild(parent, value);
    MValueMap.erase(value);
    MCategoryList.erase(std::remove(MCategoryList.begin(), MCategoryList.end(), value), MCategoryList.end());
}

void TCategoriesImpl::Add(const TCategory& category) {
    const std::string value = category.GetValue();
    const std::string parent = category.GetParent();
    if (!parent.empty())
        CheckParentChain(value, value, parent, true);
    if (Contains(value))
        Erase(value);
    MValueMap.try_emplace(value, category);
    MCategoryList.push_back(value);
    if (!parent.empty())
        AddAsChild(parent, value);
    Changed();
}

int TCategoriesImpl::Replace(const std::string& old, const TCategory& category) {
    if (!Contains(old))
        InvalidOp(NoValue(old));
    const std::string value = category.GetValue();
    if (value != old && Contains(value))
        InvalidOp("A category with value='" + value + "' already exist.");
    TCategory& stored = Entry(old).Category;
    if (stored == category) {
        stored.SetFlag(category.GetFlag());
        return IndexOf(old);
    }
    const std::string oldParent = stored.GetParent();
    const std::string parent = category.GetParent();
    if (parent != oldParent && !parent.empty())
        CheckParentChain(old, value, parent, false);
    else if (value != old && parent == old)
        CheckParentChain(old, value, parent, false);

    if (value != old) {
        std::replace(MCategoryList.begin(), MCategoryList.end(), old, value);
        if (!oldParent.empty()) {
            auto it = MValueMap.find(oldParent);
            if (it != MValueMap.end())
                std::replace(it->second.Children.begin(), it->second.Children.end(), old, value);
        }
        MValueMap.try_emplace(value, Entry(old));
        for (const std::string& child : Entry(value).Children)
            Entry(child).Category.SetParent(value);
    }
    if (parent != oldParent) {
        if (!oldParent.empty())
            RemoveAsChild(oldParent, value);
        if (!parent.empty())
            AddAsChild(parent, value);
    }
    Entry(value).Category = category;
    if (value != old)
        MValueMap.erase(old);
    Changed();
    return IndexOf(value);
}

TCategory& TCategoriesImpl::Get(int index) {
    if (index < 0 || index >= Count())
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
    auto it = MValueMap.find(MCategoryList[index]);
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
    auto it = std::find(MCategoryList.begin(), MCategoryList.end(), value);
    if (it == MCategoryList.end())
        ::_assert("false", __FILE__, __LINE__);
    return static_cast<int>(it - MCategoryList.begin());
}

XML::TElement* TCategoriesImpl::GetElement() {
    if (MBuiltElement)
        return MBuiltElement.get();
    auto copy = Clone(*MElement);
    const bool ownContent =
        copy->GetAttributeCount() > 0 || copy->GetContentCount() > copy->GetElementCount();
    if (!ownContent && MCategoryList.empty())
        return nullptr;
    for (const std::string& value : MCategoryList)
        copy->AppendElement(XML::CloneElement(*Entry(value).Category.GetImpl().GetElement()));
    if (const XML::TElement* levels = MLevelDescriptions->GetImpl().GetElement())
        copy->AppendElement(XML::CloneElement(*levels));
    MBuiltElement = std::move(copy);
    return MBuiltElement.get();
}

void TCategoriesImpl::Changed() {
    MBuiltElement.reset();
    if (MOwner)
        MOwner->CategoriesChanged();
    if (MHandle)
        MHandle->OnChanged.Fire(MHandle);
}

// ---------------------------------------------------------------- TCategories

TCategories::TCategories(TCategoriesImpl* impl) : MImpl(impl) {
    MImpl->SetOwner(this);
}

TCategories::TCategories() : MImpl(std::make_unique<TCategoriesImpl>()) {
    MImpl->SetOwner(this);
}

TCategories::TCategories(const TCategories& other) : MImpl(std::make_unique<TCategoriesImpl>(*other.MImpl)) {
    MImpl->SetOwner(this);
}

TCategories& TCategories::operator=(const TCategories& other) {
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
    if (IsSysMiss(value))
        return false;
    return MImpl->Contains(TypeConversion::DoubleToString(value));
}

bool TCategories::Contains(const std::string& value) const {
    return MImpl->Contains(value);
}

TCategory& TCategories::Get(int index) {
    return MImpl->Get(index);
}

TCategory& TCategories::Get(double value) {
    return MImpl->Get(TypeConversion::DoubleToString(value));
}

TCategory& TCategories::Get(const std::string& value) {
    return MImpl->Get(value);
}

TCategoryLevelDescriptions& TCategories::GetLevelDescriptions() {
    return MImpl->GetLevelDescriptions();
}

} // namespace KVTstat
