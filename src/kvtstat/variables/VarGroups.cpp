/*
 * Implements shared variable-group definitions, the occurrences that place them in a tree, and the
 * per-dataset set that owns them. Each TVarGroup occurrence raises its definition's usage count
 * when it is made or copied and lowers it when it is destroyed or reassigned. Copying occurrences
 * into a definition's child list or into the set's top-level list therefore tracks how often a
 * definition is used. A definition added to a set gets the set as its owner; its changes reach the
 * set, which drops its cached element and tells the dataset. The set writes its element lazily in
 * GetElement and, when destroyed, clears every occurrence before deleting the definitions.
 */
#include "kvtstat/variables/VarGroups.h"

#include "foundation/Shell.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/VarGroupsImpl.h"

#include <algorithm>

namespace KVTstat {

// ---------------------------------------------------------------- TVarGroupDefImpl

TVarGroupDefImpl::TVarGroupDefImpl()
    : MText(CreateLinkedText(this)), MDefinition(CreateLinkedText(this)), MNotes(CreateLinkedText(this)) {}

TVarGroupDefImpl::~TVarGroupDefImpl() = default;

void TVarGroupDefImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVarGroupsError, "TVarGroupDefImpl::InvalidOp", message);
}

void TVarGroupDefImpl::Changed() {
    // An unowned definition changes silently; once AddVarGroupDef has set the owner, every change
    // marks the set changed.
    if (MOwner)
        MOwner->Changed();
}

void TVarGroupDefImpl::SetType(TVarGroupDef::TType type) {
    if (type == MType)
        return;
    MType = type;
    Changed();
}

void TVarGroupDefImpl::SetLabel(const TUnicode& label) {
    if (StoreIfDiffers(MLabel, label))
        Changed();
}

void TVarGroupDefImpl::SetUniverse(const TUniverse& universe) {
    // No comparison is made: each call marks the definition changed.
    MUniverse = universe;
    Changed();
}

void TVarGroupDefImpl::DecrementUsageCount() {
    // InvalidOp raises EVarGroupsError, so the count never goes below 0.
    if (MUsageCount == 0)
        InvalidOp("Can't decrement UsageCount when UsageCount==0");
    --MUsageCount;
}

void TVarGroupDefImpl::CheckVariableIndex(int index) const {
    if (index < 0 || index >= VarCount())
        InvalidOp("Variable index (" + std::to_string(index) + ") out of bounds.");
}

void TVarGroupDefImpl::CheckVarGroupIndex(int index) const {
    if (index < 0 || index >= VarGroupCount())
        InvalidOp("Variable group index (" + std::to_string(index) + ") out of bounds.");
}

void TVarGroupDefImpl::AddVariable(const std::string& name) {
    // MNameSet mirrors MNames for lookup. A name already present is erased from its old place and
    // pushed again. Example: [a, b, c] with AddVariable("a") becomes [b, c, a].
    if (MNameSet.count(name) > 0)
        MNames.erase(std::find(MNames.begin(), MNames.end(), name));
    else
        MNameSet.insert(name);
    MNames.push_back(name);
    // Called even when the list ends as it was, for example when the last name is added again.
    Changed();
}

void TVarGroupDefImpl::SetVariable(int index, const std::string& name) {
    CheckVariableIndex(index);
    std::string& current = MNames[static_cast<std::size_t>(index)];
    // Example: [a, b, c] with SetVariable(0, "c") drops "a" and gives [b, c], one name fewer;
    // SetVariable(0, "d") gives [d, b, c].
    if (current != name) {
        if (MNameSet.count(name) > 0) {
            // The name stands elsewhere already: this entry merges into it.
            MNameSet.erase(current);
            // current refers into MNames and is not used after this erase.
            MNames.erase(MNames.begin() + index);
        } else {
            MNameSet.erase(current);
            MNameSet.insert(name);
            current = name;
        }
    }
    // Runs even when the name already stood at the index.
    Changed();
}

const std::string& TVarGroupDefImpl::GetVariable(int index) const {
    CheckVariableIndex(index);
    return MNames[static_cast<std::size_t>(index)];
}

void TVarGroupDefImpl::AddVarGroup(const TVarGroup& group) {
    // Copying the occurrence raises its definition's usage count.
    MChildren.push_back(group);
    Changed();
}

void TVarGroupDefImpl::RemoveVarGroup(int index) {
    CheckVarGroupIndex(index);
    // Erasing destroys the occurrence and lowers its definition's count; pointers from GetVarGroup
    // at or after this index no longer point at the same child.
    MChildren.erase(MChildren.begin() + index);
    Changed();
}

TVarGroup* TVarGroupDefImpl::GetVarGroup(int index) {
    CheckVarGroupIndex(index);
    // The pointer is into the vector, so a later AddVarGroup or RemoveVarGroup can invalidate it.
    return &MChildren[static_cast<std::size_t>(index)];
}

void TVarGroupDefImpl::ClearVarGroups() {
    // Destroys the children from last to first, each lowering its definition's count, and marks
    // nothing changed.
    while (!MChildren.empty())
        MChildren.pop_back();
}

// ---------------------------------------------------------------- TVarGroupDef

TVarGroupDef::TVarGroupDef() : MImpl(new TVarGroupDefImpl()) {}

TVarGroupDef::~TVarGroupDef() {
    delete MImpl;
}

void TVarGroupDef::SetType(TType type) { MImpl->SetType(type); }
void TVarGroupDef::SetLabel(const TUnicode& label) { MImpl->SetLabel(label); }
void TVarGroupDef::SetText(const TLinkedText& text) { MImpl->SetText(text); }
void TVarGroupDef::SetDefinition(const TLinkedText& definition) { MImpl->SetDefinition(definition); }
void TVarGroupDef::SetUniverse(const TUniverse& universe) { MImpl->SetUniverse(universe); }
void TVarGroupDef::SetNotes(const TLinkedText& notes) { MImpl->SetNotes(notes); }
TVarGroupDef::TType TVarGroupDef::GetType() const { return MImpl->GetType(); }
TUnicode TVarGroupDef::GetLabel() const { return MImpl->GetLabel(); }
TLinkedText TVarGroupDef::GetText() const { return MImpl->GetText(); }
TLinkedText TVarGroupDef::GetDefinition() const { return MImpl->GetDefinition(); }
TLinkedText TVarGroupDef::GetNotes() const { return MImpl->GetNotes(); }
const TUniverse& TVarGroupDef::GetUniverse() const { return MImpl->GetUniverse(); }
int TVarGroupDef::GetUsageCount() const { return MImpl->GetUsageCount(); }
void TVarGroupDef::AddVariable(const std::string& name) { MImpl->AddVariable(name); }
void TVarGroupDef::SetVariable(int index, const std::string& name) { MImpl->SetVariable(index, name); }
int TVarGroupDef::VarCount() const { return MImpl->VarCount(); }
std::string TVarGroupDef::GetVariable(int index) const { return MImpl->GetVariable(index); }
void TVarGroupDef::AddVarGroup(const TVarGroup& group) { MImpl->AddVarGroup(group); }
void TVarGroupDef::RemoveVarGroup(int index) { MImpl->RemoveVarGroup(index); }
int TVarGroupDef::VarGroupCount() const { return MImpl->VarGroupCount(); }
TVarGroup* TVarGroupDef::GetVarGroup(int index) { return MImpl->GetVarGroup(index); }

// ---------------------------------------------------------------- TVarGroup

TVarGroup::TVarGroup(TVarGroupDef* def) {
    if (!def)
        ::_assert("Def!=NULL", __FILE__, __LINE__);
    MImpl = new TVarGroupImpl(def);
    // The count goes up only after the implementation exists, so a failed allocation leaves it
    // unchanged.
    def->GetImpl().IncrementUsageCount();
}

TVarGroup::TVarGroup(const TVarGroup& other) : MImpl(new TVarGroupImpl(other.MImpl->MDef)) {
    MImpl->MDef->GetImpl().IncrementUsageCount();
}

TVarGroup& TVarGroup::operator=(const TVarGroup& other) {
    if (this == &other)
        return *this;
    TVarGroupDef* def = other.MImpl->MDef;
    // Raised first, so that assigning an occurrence of the same definition keeps its count above 0.
    def->GetImpl().IncrementUsageCount();
    // If the old definition's count is already 0, the increment of the new one is undone and the
    // exception passes on, leaving this occurrence on its old definition.
    try {
        MImpl->MDef->GetImpl().DecrementUsageCount();
    } catch (...) {
        def->GetImpl().DecrementUsageCount();
        throw;
    }
    MImpl->MDef = def;
    return *this;
}

TVarGroup::~TVarGroup() {
    try {
        MImpl->MDef->GetImpl().DecrementUsageCount();
    } catch (const EVarGroupsError&) {
        // A count already at 0 stays there; a destructor raises nothing.
    }
    delete MImpl;
}

TVarGroupDef* TVarGroup::GetVarGroupDef() const {
    return MImpl->MDef;
}

// ---------------------------------------------------------------- TVarGroupsImpl

TVarGroupsImpl::TVarGroupsImpl(TDatasetImpl* owner) : MOwner(owner) {}

TVarGroupsImpl::TVarGroupsImpl(TDatasetImpl* owner, XML::TElement* element) {
    if (!element)
        ::_assert("Element!=NULL", __FILE__, __LINE__);
    try {
        // A failed read clears what was read and rethrows without deleting the element, which
        // stays with the caller.
        ReadVarGroups(*element);
    } catch (...) {
        Clear();
        throw;
    }
    // Only a complete read takes the element, and the owner is set only then.
    delete element;
    MOwner = owner;
}

TVarGroupsImpl::~TVarGroupsImpl() {
    Clear();
}

void TVarGroupsImpl::Clear() noexcept {
    // The owner is dropped first so that nothing below notifies the dataset.
    MOwner = nullptr;
    MGroups.clear();
    for (TVarGroupDef* def : MDefs)
        def->GetImpl().ClearVarGroups();
    for (TVarGroupDef* def : MDefs)
        delete def;
    MDefs.clear();
    MDefSet.clear();
    MElement.reset();
}

void TVarGroupsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVarGroupsError, "TVarGroupsImpl::InvalidOp", message);
}

void TVarGroupsImpl::Changed() {
    // The cached element goes stale on any change; GetElement writes it again.
    MElement.reset();
    if (MOwner)
        MOwner->VarGroupsChanged();
}

void TVarGroupsImpl::AddVarGroupDef(TVarGroupDef* def) {
    if (!def)
        ::_assert("Def!=NULL", __FILE__, __LINE__);
    // A duplicate, or a definition owned by another set, is refused before anything is stored, so
    // the caller keeps it.
    if (MDefSet.count(def) > 0)
        InvalidOp("Already contains 'Def'.");
    if (def->GetImpl().GetOwner())
        InvalidOp("The definition belongs to another group set.");
    MDefs.push_back(def);
    MDefSet.insert(def);
    // From here the set owns the definition and deletes it in Clear.
    def->GetImpl().SetOwner(this);
    Changed();
}

TVarGroupDef* TVarGroupsImpl::GetVarGroupDef(int index) const {
    if (index < 0 || index >= VarGroupDefCount())
        InvalidOp("Variable group definition index (" + std::to_string(index) + ") out of bounds.");
    return MDefs[static_cast<std::size_t>(index)];
}

void TVarGroupsImpl::AddVarGroup(const TVarGroup& group) {
    // Copying the occurrence raises its definition's usage count.
    MGroups.push_back(group);
    Changed();
}

TVarGroup* TVarGroupsImpl::GetVarGroup(int index) {
    if (index < 0 || index >= VarGroupCount())
        InvalidOp("Variable group index (" + std::to_string(index) + ") out of bounds.");
    return &MGroups[static_cast<std::size_t>(index)];
}

XML::TElement* TVarGroupsImpl::GetElement() {
    // Writes only when nothing is cached and at least one definition exists. The set owns the
    // element until the next change or Clear.
    if (!MElement && !MDefs.empty())
        WriteVarGroups();
    return MElement.get();
}

// ---------------------------------------------------------------- TVarGroups

TVarGroups::TVarGroups(TVarGroupsImpl* impl) : MImpl(impl) {}

TVarGroups::~TVarGroups() {
    // Deleting the implementation runs Clear, which deletes every definition the set has taken
    // over.
    delete MImpl;
}

void TVarGroups::AddVarGroupDef(TVarGroupDef* def) { MImpl->AddVarGroupDef(def); }
int TVarGroups::VarGroupDefCount() const { return MImpl->VarGroupDefCount(); }
TVarGroupDef* TVarGroups::GetVarGroupDef(int index) const { return MImpl->GetVarGroupDef(index); }
void TVarGroups::AddVarGroup(const TVarGroup& group) { MImpl->AddVarGroup(group); }

} // namespace KVTstat
