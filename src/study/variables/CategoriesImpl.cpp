/*
 * Loads the categories of a variable from a Categories element and answers lookups by position, by
 * value text or by number, along with the parent-child hierarchy. TCategoryImpl reads one Category
 * element lazily on first access and can rebuild an element from its values. The TCategoriesImpl
 * constructor extracts all Category children, maps each value to its category, links children to
 * parents, gives each listed category its level and hands the LevelsDesc child to a
 * TCategoryLevelDescriptionsImpl. After that, lookups only read these structures. GetElement puts
 * the kept remainder, the categories and the level descriptions back together once for writing.
 */
#include "study/variables/CategoriesImpl.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/CategoryLevelDescriptionsImpl.h"
#include "study/Exceptions.h"
#include "study/variables/Missing.h"

namespace DravonoImpl {

// ---- category ----

TCategoryImpl::TCategoryImpl(XML::TElement* Element) : MElement(Element) {
    INVARIANT(Element!=NULL, "Invalid parameter.", "TCategoryImpl::TCategoryImpl");
    INVARIANT(Element->GetName()=="Category",
              "Expected 'Category' element, got '" + Element->GetName().GetValue() + "' element.",
              "TCategoryImpl::TCategoryImpl");
    // Only the presence of Value is checked here, so a file without it fails at load time; its
    // text is read later by Initialize.
    if (!MElement->HasAttribute("Value"))
        Dravono::InvalidFile("'Category' element is missing attribute 'Value'.");
}

TCategoryImpl::TCategoryImpl(TCategoryImpl& Other) {
    // Reads the source's element first if needed, so the copied values are final; the copy keeps
    // no element and counts as initialized, so Initialize never runs on it.
    Other.Require();
    MHasNumericValue = Other.MHasNumericValue;
    MNumericValue = Other.MNumericValue;
    MValue = Other.MValue;
    MLabel = Other.MLabel;
    MText = Other.MText;
    MParent = Other.MParent;
    MFlag = Other.MFlag;
    MInitialized = true;
}

TCategoryImpl::~TCategoryImpl() = default;

void TCategoryImpl::Initialize() {
    // Require calls this only while uninitialized; MElement is null only for a copy, which is
    // already initialized.
    INVARIANT(!MInitialized, "Already initialized.", "TCategoryImpl::Initialize");
    INVARIANT(MElement!=NULL, "Invalid parameter.", "TCategoryImpl::Initialize");
    MValue = MElement->GetAttribute("Value")->GetValue().GetValue();
    double number = 0;
    // A Value such as "3" is numeric with 3; one such as "x" fails the conversion and leaves both
    // the flag and the number at 0.
    MHasNumericValue = TypeConversion::StringToDouble(MValue, number) ? 1 : 0;
    MNumericValue = number;
    MLabel = MElement->HasAttribute("Label") ? MElement->GetAttribute("Label")->GetValue().GetValue() : "";
    MText = MElement->HasElement("Text") ? MElement->GetElement("Text")->GetText() : TUnicode();
    MParent = MElement->HasAttribute("Parent") ? MElement->GetAttribute("Parent")->GetValue().GetValue() : "";
    MInitialized = true;
}

const std::string& TCategoryImpl::GetValue() {
    Require();
    return MValue;
}

bool TCategoryImpl::IsNumeric() {
    Require();
    return MHasNumericValue != 0;
}

double TCategoryImpl::GetNumericValue() {
    Require();
    // Callers must check IsNumeric first.
    INVARIANT(MHasNumericValue, "This is not a numeric category.", "TCategoryImpl::GetNumericValue");
    return MNumericValue;
}

const TUnicode& TCategoryImpl::GetLabel() {
    Require();
    return MLabel;
}

const TUnicode& TCategoryImpl::GetText() {
    Require();
    return MText;
}

const std::string& TCategoryImpl::GetParent() {
    Require();
    return MParent;
}

bool TCategoryImpl::GetFlag() {
    Require();
    return MFlag;
}

const XML::TElement* TCategoryImpl::BuildElement() {
    // A category read from a file writes its own element unchanged; only a copy builds one.
    if (MElement)
        return MElement.get();
    Require();
    auto element = std::make_unique<XML::TElement>("Category");
    // Value is always written; Label, Parent and Text only when non-empty.
    element->AddAttribute("Value", MValue);
    if (!MLabel.IsEmpty())
        element->AddAttribute("Label", MLabel.GetValue());
    if (!MParent.empty())
        element->AddAttribute("Parent", MParent);
    if (!MText.IsEmpty())
        element->AddElement("Text", MText);
    // Kept so that later calls return the same element and the pointer stays valid while this
    // category lives.
    MElement = std::move(element);
    return MElement.get();
}

// ---- categories ----

TCategoriesImpl::TCategoriesImpl(TCategoryVarImpl* Owner)
    : MOwner(Owner), MElement(new XML::TElement("Categories")),
      MLevelDescriptions(new Dravono::TCategoryLevelDescriptions(new TCategoryLevelDescriptionsImpl(this))) {}

TCategoriesImpl::TCategoriesImpl(TCategoryVarImpl* Owner, XML::TElement* Element)
    : MOwner(Owner), MElement(Element) {
    INVARIANT(Element!=NULL, "Invalid parameter.", "TCategoriesImpl::TCategoriesImpl");
    INVARIANT(Element->GetName()=="Categories",
              "Expected 'Categories' element, got '" + Element->GetName().GetValue() + "' element.",
              "TCategoriesImpl::TCategoriesImpl");
    // Load runs here, so any EInvalidFile it raises leaves the constructor.
    Load();
}

TCategoriesImpl::~TCategoriesImpl() = default;

void TCategoriesImpl::Load() {
    std::vector<std::unique_ptr<XML::TElement>> elements = MElement->ExtractElements("Category");
    std::size_t n = elements.size();
    // One slot per Category element, filled by index in the backwards loop below.
    MCategoryList.assign(n, std::string());

    // Backwards, so that a value given twice keeps the category of its last
    // occurrence and the list still ends up in document order.
    while (n > 0) {
        --n;
        Dravono::TCategory category(new TCategoryImpl(elements[n].release()));
        const std::string value = category.GetValue();
        // Every occurrence keeps its slot, so a repeated value appears more than once in the list
        // and in Count, while the map holds a single entry.
        MCategoryList[n] = value;
        if (!MCategoryMap.count(value))
            MCategoryMap.emplace(value, TCategoryEx(category));
    }

    // The hierarchy is built before levels are checked: it fails on a parent that names no
    // category, which lets ValidateNode use at() on every parent.
    BuildHierarchy();

    for (const std::string& value : MCategoryList)
        ValidateNode(value);

    // Either branch sets MLevelDescriptions, so GetLevelDescriptions always has an object.
    if (MElement->HasElement("LevelsDesc")) {
        XML::TElement* detached = MElement->ExtractElement("LevelsDesc");
        MLevelDescriptions.reset(
            new Dravono::TCategoryLevelDescriptions(new TCategoryLevelDescriptionsImpl(this, detached)));
    } else {
        MLevelDescriptions.reset(new Dravono::TCategoryLevelDescriptions(new TCategoryLevelDescriptionsImpl(this)));
    }
}

void TCategoriesImpl::BuildHierarchy() {
    for (const std::string& value : MCategoryList) {
        // A category without a parent is a root; one with a parent is added to that parent's
        // Children in list order.
        std::string parent = MCategoryMap.at(value).Category.GetParent();
        if (parent.empty()) {
            MRoots.push_back(value);
            continue;
        }
        auto i = MCategoryMap.find(parent);
        if (i == MCategoryMap.end())
            Dravono::InvalidFile("There is no value=" + parent + ".");
        i->second.Children.push_back(value);
    }
}

// Walks up from a category through its parents to a root or to a category
// whose level is known, then gives every category on the way its level: each
// chain is followed once, without recursion. A category met twice on one walk
// is a cycle.
void TCategoriesImpl::ValidateNode(const std::string& Value) {
    TCategoryEx& start = MCategoryMap.at(Value);
    if (start.Level)
        return;
    std::vector<TCategoryEx*> path{&start};
    start.OnPath = true;
    // Example: C has parent B, B has parent A, A is a root, none leveled yet. From C the path
    // becomes C, B, A; the walk ends at A's empty parent with level 0, and the loop below gives A
    // 1, B 2, C 3. A later D with parent B stops at B and gets 3.
    int level = 0;
    std::string current = start.Category.GetParent();
    while (!current.empty()) {
        TCategoryEx& entry = MCategoryMap.at(current);
        if (entry.Level) {
            level = entry.Level;
            break;
        }
        // A category that names itself as parent is caught here on the first step, since start is
        // already marked.
        if (entry.OnPath)
            Dravono::InvalidFile("Value='" + current +
                                 "' appeared more than once in the same branch. Cycle in the hierarchy.");
        entry.OnPath = true;
        path.push_back(&entry);
        current = entry.Category.GetParent();
    }
    // Levels are given from the far end of the path back to the start, and the marks are cleared
    // so that a later walk does not see a false cycle.
    for (auto i = path.rbegin(); i != path.rend(); ++i) {
        (*i)->Level = ++level;
        (*i)->OnPath = false;
    }
}

const TCategoriesImpl::TCategoryEx& TCategoriesImpl::Find(const std::string& Value, const char* Function) const {
    auto i = MCategoryMap.find(Value);
    // An unknown value is reported through InvariantTest under the caller's name.
    if (i == MCategoryMap.end())
        InvariantTest("Contains(Value)", "There is no value=" + Value + ".", Function, __FILE__, __LINE__);
    return i->second;
}

bool TCategoriesImpl::Contains(double Value) const {
    // The system-missing value is never a category.
    if (IsSysMissing(Value))
        return false;
    // The number is looked up by its DoubleToString text, so only a category whose Value text
    // equals that text is found.
    return Contains(TypeConversion::DoubleToString(Value));
}

const Dravono::TCategory& TCategoriesImpl::Get(int Index) const {
    INVARIANT(Index>=0&&Index<(int)MCategoryList.size(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TCategoriesImpl::Get");
    // Index is a position in MCategoryList, which follows document order.
    return Find(MCategoryList[Index], "TCategoriesImpl::Get").Category;
}

const Dravono::TCategory& TCategoriesImpl::Get(const std::string& Value) const {
    return Find(Value, "TCategoriesImpl::Get").Category;
}

const Dravono::TCategory& TCategoriesImpl::Get(double Value) const {
    return Get(TypeConversion::DoubleToString(Value));
}

int TCategoriesImpl::ChildCount(const std::string& Value) const {
    return static_cast<int>(Find(Value, "TCategoriesImpl::ChildCount").Children.size());
}

const Dravono::TCategory& TCategoriesImpl::GetChild(const std::string& Value, int Index) const {
    const std::vector<std::string>& Children = Find(Value, "TCategoriesImpl::GetChild").Children;
    INVARIANT(Index>=0&&Index<(int)Children.size(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TCategoriesImpl::GetChild");
    // Children hold values, so the child is looked up again by value.
    return Get(Children[Index]);
}

int TCategoriesImpl::GetLevel(const std::string& Value) const { return Find(Value, "TCategoriesImpl::Get").Level; }

const XML::TElement* TCategoriesImpl::GetElement() {
    // Built on the first call and returned unchanged afterwards.
    if (MBuiltElement)
        return MBuiltElement.get();
    // A clone drops the empty character data that line breaks between tags leave.
    std::unique_ptr<XML::TElement> built(XML::CloneElement(*MElement));
    // Nothing to write when the kept element has no attributes or content and there are no
    // categories.
    if (built->GetAttributeCount() == 0 && built->GetContentCount() == 0 && MCategoryList.empty())
        return nullptr;
    // Load extracted the Category and LevelsDesc children, so they are appended after the kept
    // content: categories in list order, then the levels when any were read.
    for (const std::string& value : MCategoryList)
        built->AppendElement(XML::CloneElement(*MCategoryMap.at(value).Category.GetImpl()->BuildElement()));
    if (const XML::TElement* levels = MLevelDescriptions->GetImpl()->GetElement())
        built->AppendElement(XML::CloneElement(*levels));
    MBuiltElement = std::move(built);
    return MBuiltElement.get();
}

} // namespace DravonoImpl
