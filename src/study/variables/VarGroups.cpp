/*
 * Keeps the variable groups of a dataset in two kinds of object. Definitions hold a type, label,
 * texts, universe, ordered member variable IDs and child groups; occurrences each point at a
 * definition and hold one use of it. TVarGroupsImpl owns the definitions and the top-level
 * occurrences. It reads them from a VarGroups element in two passes, so references may point
 * forward, and writes them back with generated IDs, caching the written element until a change.
 * ForEachVarGroup walks the occurrence tree depth-first, stopping at cycles and at size and depth
 * limits.
 */
#include "study/variables/VarGroups.h"

#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/docs/LinkedTextImpl.h"
#include "study/Exceptions.h"
#include "study/GroupTreeLimit.h"
#include "study/UnreferencedDefinitions.h"
#include "study/variables/UniverseImpl.h"
#include "study/variables/VarGroupsImpl.h"
#include "study/XMLIO.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace DravonoImpl {

namespace {

// A name's position is the TVarGroupType value it stands for, in both directions: 2 is "grid" and
// "other" is 13.
const char* const GroupTypeNames[] = {"section",   "multipleresp", "grid",   "display", "repetition",
                                      "subject",   "version",      "iteration", "analysis", "pragmatic",
                                      "record",    "file",         "randomized", "other"};
constexpr int GroupTypeCount = static_cast<int>(sizeof(GroupTypeNames) / sizeof(GroupTypeNames[0]));

std::string IndexText(int Index) { return std::to_string(Index); }

} // namespace

// TVarGroupImpl

TVarGroupImpl::TVarGroupImpl(Dravono::TVarGroupDef* Def) : MDef(Def) {
    // Each occurrence holds one use of its definition for as long as it lives; the destructor
    // gives that use back.
    INVARIANT(Def!=NULL, "Invalid parameter.", "TVarGroupImpl::TVarGroupImpl");
    MDef->GetImpl()->IncUsageCount();
}

TVarGroupImpl::~TVarGroupImpl() { MDef->GetImpl()->DecUsageCount(); }

void TVarGroupImpl::SetDef(Dravono::TVarGroupDef* Def) {
    INVARIANT(Def!=NULL, "Invalid parameter.", "TVarGroupImpl::SetDef");
    // Releasing before taking keeps the count right when Def is already the current definition: a
    // count of 1 goes to 0 and back to 1.
    MDef->GetImpl()->DecUsageCount();
    MDef = Def;
    MDef->GetImpl()->IncUsageCount();
}

// TVarGroupDefImpl

TVarGroupDefImpl::TVarGroupDefImpl()
    : MText(CreateLinkedText(this)), MDefinition(CreateLinkedText(this)), MNotes(CreateLinkedText(this)) {}

TVarGroupDefImpl::~TVarGroupDefImpl() {
    // While this definition is still whole: a child group may refer to it.
    MOwner = nullptr;
    DropChildren();
}

void TVarGroupDefImpl::SetType(Dravono::TVarGroupType Type) {
    if (Type == MType)
        return;
    MType = Type;
    Changed();
}

void TVarGroupDefImpl::SetLabel(const TUnicode& Label) {
    // Compared by value, so setting an equal label sends no notice; an equal universe below is
    // still notified.
    if (!StringsDiffer(MLabel.GetValue(), Label.GetValue()))
        return;
    MLabel = Label;
    Changed();
}

void TVarGroupDefImpl::SetUniverse(const Dravono::TUniverse& Universe) {
    MUniverse = Universe;
    Changed();
}

void TVarGroupDefImpl::DecUsageCount() {
    INVARIANT(MUsageCount>0, "Can't decrement UsageCount when UsageCount<=0.", "TVarGroupDefImpl::DecUsageCount");
    --MUsageCount;
}

void TVarGroupDefImpl::AddVar(int ID) {
    // The set finds a repeat in constant time. A repeated ID is moved to the end instead of being
    // stored twice, so adding 5 to [3, 5, 7] gives [3, 7, 5]; Changed runs either way.
    if (!MVariableSet.insert(ID).second)
        MVariables.erase(std::find(MVariables.begin(), MVariables.end(), ID));
    MVariables.push_back(ID);
    Changed();
}

int TVarGroupDefImpl::GetVar(int Index) const {
    // Index is a position in insertion order, from 0 to VarCount()-1, not a variable ID.
    INVARIANT(Index>=0&&Index<VarCount(), "Variable index (" + IndexText(Index) + ") out of bounds.",
              "TVarGroupDefImpl::GetVar");
    return MVariables[static_cast<std::size_t>(Index)];
}

void TVarGroupDefImpl::AddVarGroup(const Dravono::TVarGroup& Group) {
    // The occurrence is copied, so the definition it names gains one more use.
    MGroups.push_back(Group);
    Changed();
}

void TVarGroupDefImpl::EraseVarGroup(int Index) {
    INVARIANT(Index>=0&&Index<VarGroupCount(), "Variable group index (" + IndexText(Index) + ") out of bounds.",
              "TVarGroupDefImpl::EraseVarGroup");
    MGroups.erase(MGroups.begin() + Index);
    Changed();
}

Dravono::TVarGroup& TVarGroupDefImpl::GetVarGroup(int Index) {
    INVARIANT(Index>=0&&Index<VarGroupCount(), "Variable group index (" + IndexText(Index) + ") out of bounds.",
              "TVarGroupDefImpl::GetVarGroup");
    return MGroups[static_cast<std::size_t>(Index)];
}

const Dravono::TVarGroup& TVarGroupDefImpl::GetVarGroup(int Index) const {
    return const_cast<TVarGroupDefImpl*>(this)->GetVarGroup(Index);
}

void TVarGroupDefImpl::DropChildren() {
    // Each pop destroys one occurrence, which gives back its use of its definition; no change
    // notice is sent.
    while (!MGroups.empty())
        MGroups.pop_back();
}

void TVarGroupDefImpl::Changed() {
    // A definition that is not yet in a collection, or is being destroyed, notifies nobody.
    if (MOwner)
        MOwner->Changed();
}

// TVarGroupsImpl

TVarGroupsImpl::TVarGroupsImpl(AVarGroupsOwner* Owner) : MOwner(Owner) {}

TVarGroupsImpl::TVarGroupsImpl(AVarGroupsOwner* Owner, XML::TElement* Element) {
    // The element is owned from here on and deleted when the constructor ends, whether reading
    // succeeds or fails; a null element gives an empty collection.
    std::unique_ptr<XML::TElement> root(Element);
    try {
        if (root)
            Read(*root);
    } catch (...) {
        // Deletes the definitions the failed read had already added, then passes the exception on.
        Clear();
        throw;
    }
    // The owner is attached only after reading has succeeded.
    MOwner = Owner;
}

TVarGroupsImpl::~TVarGroupsImpl() { Clear(); }

// Every group goes before any definition, so that each usage count is 0 when
// its definition is deleted.
void TVarGroupsImpl::Clear() {
    MOwner = nullptr;
    MGroups.clear();
    // Child occurrences can point at any definition, including ones later in MDefs, so every child
    // is dropped before the first definition is deleted.
    for (Dravono::TVarGroupDef* def : MDefs)
        def->GetImpl()->DropChildren();
    for (Dravono::TVarGroupDef* def : MDefs)
        delete def;
    MDefs.clear();
    MDefSet.clear();
    MElement.reset();
}

Dravono::TVarGroupDef* TVarGroupsImpl::GetVarGroupDef(int Index) const {
    INVARIANT(Index>=0&&Index<VarGroupDefCount(),
              "Variable group definition index (" + IndexText(Index) + ") out of bounds.",
              "TVarGroupsImpl::GetVarGroupDef");
    return MDefs[static_cast<std::size_t>(Index)];
}

int TVarGroupsImpl::IndexOfVarGroupDef(const Dravono::TVarGroupDef* Def) const {
    // Linear search; returns -1 when Def is not in the collection.
    auto found = std::find(MDefs.begin(), MDefs.end(), Def);
    return found == MDefs.end() ? -1 : static_cast<int>(found - MDefs.begin());
}

void TVarGroupsImpl::AddVarGroupDef(Dravono::TVarGroupDef* Def) {
    // Clear deletes every added definition, so the collection takes ownership here. The check
    // keeps the same pointer from being listed twice.
    INVARIANT(!ContainsVarGroupDef(Def), "Already contains 'Def'.", "TVarGroupsImpl::AddVarGroupDef");
    MDefs.push_back(Def);
    MDefSet.insert(Def);
    // From now on, changes to the definition reach this collection through Changed.
    Def->GetImpl()->SetOwner(this);
    Changed();
}

bool TVarGroupsImpl::ContainsVarGroupDef(const Dravono::TVarGroupDef* Def) const { return MDefSet.count(Def) > 0; }

void TVarGroupsImpl::RemoveUnreferencedVarGroupDefs() { DeleteUnreferencedDefinitions(MDefs, MDefSet); }

Dravono::TVarGroup& TVarGroupsImpl::GetVarGroup(int Index) {
    INVARIANT(Index>=0&&Index<VarGroupCount(), "Variable group index (" + IndexText(Index) + ") out of bounds.",
              "TVarGroupsImpl::GetVarGroup");
    return MGroups[static_cast<std::size_t>(Index)];
}

const Dravono::TVarGroup& TVarGroupsImpl::GetVarGroup(int Index) const {
    return const_cast<TVarGroupsImpl*>(this)->GetVarGroup(Index);
}

void TVarGroupsImpl::AddVarGroup(const Dravono::TVarGroup& Group) {
    MGroups.push_back(Group);
    Changed();
}

void TVarGroupsImpl::Changed() {
    // Dropping the cached element makes the next GetElement rebuild it from the current state.
    MElement.reset();
    if (MOwner)
        MOwner->VarGroupsChanged();
}

std::string TVarGroupsImpl::GroupTypeToString(Dravono::TVarGroupType Type) {
    // A value outside 0 to GroupTypeCount-1 is reported through InvariantTest before the array is
    // indexed.
    int value = static_cast<int>(Type);
    if (value < 0 || value >= GroupTypeCount)
        InvariantTest("false", "'" + std::to_string(value) + "' is not a legal value for a group type attribute.",
                      "TVarGroupsImpl::GroupTypeToString", __FILE__, __LINE__);
    return GroupTypeNames[value];
}

int TVarGroupsImpl::StringToGroupType(const std::string& Value) {
    // Exact, case-sensitive match: "grid" gives 2, "Grid" gives -1, which Read reports as an
    // invalid file.
    for (int type = 0; type < GroupTypeCount; ++type) {
        if (Value == GroupTypeNames[type])
            return type;
    }
    return -1;
}

void TVarGroupsImpl::Read(XML::TElement& Root) {
    // VarGroupDefs must be present, even if empty; children of Root other than VarGroup elements
    // are ignored.
    if (!Root.HasElement("VarGroupDefs"))
        Dravono::InvalidFile("Element 'VarGroupDefs' is missing from VarGroups element.");
    XML::TElement& defsElement = *Root.GetElement(TName("VarGroupDefs"));

    std::map<std::string, Dravono::TVarGroupDef*> defs;
    // First pass: creates one empty definition for each VarGroupDef child and maps its DEFID text
    // to it, so the second pass can resolve references to definitions that come later.
    for (unsigned i = 0; i < defsElement.GetElementCount(); ++i) {
        const XML::TElement& element = *defsElement.GetElement(i);
        if (!IsNamed(element, "VarGroupDef"))
            continue;
        if (!HasAttribute(element, "DEFID"))
            Dravono::InvalidFile("VarGroupDef element is missing attribute \"DEFID\".");
        std::string id = AttributeText(element, "DEFID");
        auto* def = new Dravono::TVarGroupDef();
        // Added before the duplicate check, so on a repeated DEFID the new definition is already
        // owned and is deleted with the rest by the constructor's Clear.
        AddVarGroupDef(def);
        if (!defs.emplace(id, def).second)
            Dravono::InvalidFile("Value of ID attribute \"DEFID\" is already used by another element (Value=" + id +
                                 ").");
    }

    // A VarGroup element: an occurrence of the definition its DEFREF names.
    auto groupOf = [&](const XML::TElement& element) {
        if (!HasAttribute(element, "DEFREF"))
            Dravono::InvalidFile("VarGroup element is missing attribute \"DEFREF\".");
        std::string ref = AttributeText(element, "DEFREF");
        auto found = defs.find(ref);
        if (found == defs.end())
            Dravono::InvalidFile("Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=" + ref + ").");
        // Returned by value; the caller's copy takes its own use of the definition, and this
        // temporary gives its use back.
        return Dravono::TVarGroup(found->second);
    };

    // Second pass: fills in each definition. Every DEFID was checked in the first pass, so at()
    // finds it.
    for (unsigned i = 0; i < defsElement.GetElementCount(); ++i) {
        XML::TElement& element = *defsElement.GetElement(i);
        if (!IsNamed(element, "VarGroupDef"))
            continue;
        TVarGroupDefImpl& def = *defs.at(AttributeText(element, "DEFID"))->GetImpl();
        if (element.HasElement("Description")) {
            XML::TElement& description = *element.GetElement(TName("Description"));
            // Each part of Description is optional; a missing attribute or child leaves the
            // definition's default.
            if (HasAttribute(description, "Type")) {
                std::string value = AttributeText(description, "Type");
                int type = StringToGroupType(value);
                if (type < 0)
                    Dravono::InvalidFile("\"" + value + "\" is not a legal value for a group type attribute.");
                def.SetType(static_cast<Dravono::TVarGroupType>(type));
            }
            if (HasAttribute(description, "Label"))
                def.SetLabel(TUnicode(AttributeText(description, "Label")));
            // ReadLinkedText returns a new object; the unique_ptr deletes it at the end of the
            // statement.
            if (description.HasElement("Text"))
                def.SetText(*std::unique_ptr<Dravono::TLinkedText>(ReadLinkedText(&def, &description, "Text")));
            if (description.HasElement("Definition"))
                def.SetDefinition(
                    *std::unique_ptr<Dravono::TLinkedText>(ReadLinkedText(&def, &description, "Definition")));
            if (description.HasElement("Notes"))
                def.SetNotes(*std::unique_ptr<Dravono::TLinkedText>(ReadLinkedText(&def, &description, "Notes")));
            // The new TUniverseImpl is owned by a temporary TUniverse, whose contents SetUniverse
            // assigns to the definition.
            if (description.HasElement("Universe"))
                def.SetUniverse(
                    Dravono::TUniverse(new TUniverseImpl(description.GetElement(TName("Universe")))));
        }
        if (element.HasElement("Vars")) {
            const XML::TElement& vars = *element.GetElement(TName("Vars"));
            // Only Var children count. Each ID must parse as an integer above 0; a repeated ID is
            // moved to the end by AddVar.
            for (unsigned j = 0; j < vars.GetElementCount(); ++j) {
                const XML::TElement& var = *vars.GetElement(j);
                if (!IsNamed(var, "Var"))
                    continue;
                if (!HasAttribute(var, "ID"))
                    Dravono::InvalidFile("Var element is missing attribute \"ID\".");
                int id = 0;
                if (!TypeConversion::TryFromString(AttributeText(var, "ID"), id))
                    Dravono::InvalidFile("ID was not a number.");
                if (id <= 0)
                    Dravono::InvalidFile("ID (" + std::to_string(id) + ") was out of range.");
                def.AddVar(id);
            }
        }
        // Child VarGroup elements sit directly under VarGroupDef, not under Vars. A child may name
        // this same definition, which ForEachVarGroup later reports as repeated.
        for (unsigned j = 0; j < element.GetElementCount(); ++j) {
            const XML::TElement& child = *element.GetElement(j);
            if (IsNamed(child, "VarGroup"))
                def.AddVarGroup(groupOf(child));
        }
    }

    // Top-level occurrences are the VarGroup children of Root itself, kept in document order.
    for (unsigned i = 0; i < Root.GetElementCount(); ++i) {
        const XML::TElement& child = *Root.GetElement(i);
        if (IsNamed(child, "VarGroup"))
            AddVarGroup(groupOf(child));
    }
}

const XML::TElement* TVarGroupsImpl::GetElement() {
    // A cached element is returned as it is; with no definitions, nothing is built and null is
    // returned.
    if (MElement || MDefs.empty())
        return MElement.get();
    // Runs before the IDs are assigned, so the numbering covers only the definitions left
    // afterwards.
    RemoveUnreferencedVarGroupDefs();

    std::map<const Dravono::TVarGroupDef*, std::string> ids;
    // IDs follow the current order of MDefs, so the third definition is written as VG3 whatever
    // DEFID it was read with.
    for (std::size_t p = 0; p < MDefs.size(); ++p)
        ids[MDefs[p]] = "VG" + std::to_string(p + 1);
    auto writeGroup = [&](XML::TElement& parent, const Dravono::TVarGroup& group) {
        // std::map::at throws std::out_of_range for an occurrence whose definition is not in this
        // collection.
        parent.AddElement(TName("VarGroup"))
            ->AddAttribute(TName("DEFREF"), TAttributeValue(ids.at(group.GetVarGroupDef())));
    };

    auto root = std::make_unique<XML::TElement>(TName("VarGroups"));
    XML::TElement* defsElement = root->AddElement(TName("VarGroupDefs"));
    for (Dravono::TVarGroupDef* def : MDefs) {
        TVarGroupDefImpl& impl = *def->GetImpl();
        XML::TElement* element = defsElement->AddElement(TName("VarGroupDef"));
        element->AddAttribute(TName("DEFID"), TAttributeValue(ids.at(def)));
        XML::TElement* description = element->AddElement(TName("Description"));
        // Description and its Type are always written; Label is written only when it is not empty.
        description->AddAttribute(TName("Type"), TAttributeValue(GroupTypeToString(impl.GetType())));
        if (!impl.GetLabel().IsEmpty())
            description->AddAttribute(TName("Label"), TAttributeValue(impl.GetLabel().GetValue()));
        InsertLinkedText(&impl, &impl.GetText(), description, "Text");
        InsertLinkedText(&impl, &impl.GetDefinition(), description, "Definition");
        // The universe is written only when its text has content or its units are excluded, and it
        // goes between Definition and Notes.
        if (impl.GetUniverse().HasContent())
            description->AppendElement(impl.GetUniverse().GetImpl()->BuildElement().release());
        InsertLinkedText(&impl, &impl.GetNotes(), description, "Notes");
        // Vars is left out for a definition without member variables; IDs keep their stored order.
        if (impl.VarCount() > 0) {
            XML::TElement* vars = element->AddElement(TName("Vars"));
            for (int v = 0; v < impl.VarCount(); ++v)
                vars->AddElement(TName("Var"))
                    ->AddAttribute(TName("ID"), TAttributeValue(std::to_string(impl.GetVar(v))));
        }
        // Child occurrences follow Vars inside the VarGroupDef element, where Read looks for them.
        for (int g = 0; g < impl.VarGroupCount(); ++g)
            writeGroup(*element, impl.GetVarGroup(g));
    }
    for (const Dravono::TVarGroup& group : MGroups)
        writeGroup(*root, group);
    MElement = std::move(root);
    return MElement.get();
}

} // namespace DravonoImpl

namespace Dravono {

// Each occurrence has its own implementation, which takes one use of Def.
TVarGroup::TVarGroup(TVarGroupDef* Def) : MImpl(std::make_unique<DravonoImpl::TVarGroupImpl>(Def)) {}
// A copy is a new occurrence of the same definition, adding one to its usage count.
TVarGroup::TVarGroup(const TVarGroup& other)
    : MImpl(std::make_unique<DravonoImpl::TVarGroupImpl>(other.MImpl->GetDef())) {}
TVarGroup& TVarGroup::operator=(const TVarGroup& other) {
    // Keeps this object's implementation and only re-points it, moving one use from the old
    // definition to the new one.
    if (this != &other)
        MImpl->SetDef(other.MImpl->GetDef());
    return *this;
}
TVarGroup::~TVarGroup() = default;
TVarGroupDef* TVarGroup::GetVarGroupDef() { return MImpl->GetDef(); }
const TVarGroupDef* TVarGroup::GetVarGroupDef() const { return MImpl->GetDef(); }

TVarGroupDef::TVarGroupDef() : MImpl(std::make_unique<DravonoImpl::TVarGroupDefImpl>()) {}
TVarGroupDef::~TVarGroupDef() = default;
void TVarGroupDef::SetType(TVarGroupType Type) { MImpl->SetType(Type); }
TVarGroupType TVarGroupDef::GetType() const { return MImpl->GetType(); }
void TVarGroupDef::SetLabel(const TUnicode& Label) { MImpl->SetLabel(Label); }
TUnicode TVarGroupDef::GetLabel() const { return MImpl->GetLabel(); }
void TVarGroupDef::SetText(const TLinkedText& Text) { MImpl->SetText(Text); }
TLinkedText TVarGroupDef::GetText() const { return MImpl->GetText(); }
void TVarGroupDef::SetDefinition(const TLinkedText& Definition) { MImpl->SetDefinition(Definition); }
TLinkedText TVarGroupDef::GetDefinition() const { return MImpl->GetDefinition(); }
void TVarGroupDef::SetUniverse(const TUniverse& Universe) { MImpl->SetUniverse(Universe); }
const TUniverse& TVarGroupDef::GetUniverse() const { return MImpl->GetUniverse(); }
TUniverse& TVarGroupDef::GetUniverse() { return MImpl->GetUniverse(); }
void TVarGroupDef::SetNotes(const TLinkedText& Notes) { MImpl->SetNotes(Notes); }
TLinkedText TVarGroupDef::GetNotes() const { return MImpl->GetNotes(); }
int TVarGroupDef::GetUsageCount() const { return MImpl->GetUsageCount(); }
void TVarGroupDef::AddVar(int ID) { MImpl->AddVar(ID); }
int TVarGroupDef::VarCount() const { return MImpl->VarCount(); }
int TVarGroupDef::GetVar(int Index) const { return MImpl->GetVar(Index); }
bool TVarGroupDef::ContainsVar(int ID) const { return MImpl->ContainsVar(ID); }
void TVarGroupDef::AddVarGroup(const TVarGroup& Group) { MImpl->AddVarGroup(Group); }
void TVarGroupDef::EraseVarGroup(int Index) { MImpl->EraseVarGroup(Index); }
int TVarGroupDef::VarGroupCount() const { return MImpl->VarGroupCount(); }
TVarGroup& TVarGroupDef::GetVarGroup(int Index) { return MImpl->GetVarGroup(Index); }
const TVarGroup& TVarGroupDef::GetVarGroup(int Index) const { return MImpl->GetVarGroup(Index); }

TVarGroups::TVarGroups(DravonoImpl::TVarGroupsImpl* Impl) : MImpl(Impl) {}
TVarGroups::~TVarGroups() = default;
void TVarGroups::RemoveUnreferencedVarGroupDefs() { MImpl->RemoveUnreferencedVarGroupDefs(); }
int TVarGroups::VarGroupDefCount() const { return MImpl->VarGroupDefCount(); }
TVarGroupDef* TVarGroups::GetVarGroupDef(int Index) { return MImpl->GetVarGroupDef(Index); }
const TVarGroupDef* TVarGroups::GetVarGroupDef(int Index) const { return MImpl->GetVarGroupDef(Index); }
int TVarGroups::IndexOfVarGroupDef(const TVarGroupDef* Def) const { return MImpl->IndexOfVarGroupDef(Def); }
int TVarGroups::VarGroupCount() const { return MImpl->VarGroupCount(); }
TVarGroup& TVarGroups::GetVarGroup(int Index) { return MImpl->GetVarGroup(Index); }
const TVarGroup& TVarGroups::GetVarGroup(int Index) const { return MImpl->GetVarGroup(Index); }

// The walk keeps, for every level of the current path, the definition it
// entered and the next child group to visit.
void ForEachVarGroup(const TVarGroups& Groups, const std::function<void(const TVarGroupVisit&)>& Visit) {
    struct TLevel {
        const TVarGroupDef* Def;  // null: the top level
        int Next;
    };
    // The top level is the only level whose Def is null; it lists the collection's own
    // occurrences.
    std::vector<TLevel> path{{nullptr, 0}};
    // Definitions on the path from the top to the current group; meeting one of them again is a
    // cycle.
    std::unordered_set<const TVarGroupDef*> onPath;
    std::int64_t nodes = 0;
    while (!path.empty()) {
        TLevel& level = path.back();
        int count = level.Def ? level.Def->VarGroupCount() : Groups.VarGroupCount();
        if (level.Next >= count) {
            // Erasing null for the top level does nothing. A definition is on the path at most
            // once, because a repeated one is never pushed.
            onPath.erase(level.Def);
            path.pop_back();
            continue;
        }
        const TVarGroup& group = level.Def ? level.Def->GetVarGroup(level.Next) : Groups.GetVarGroup(level.Next);
        // Advanced before the push_back below, which may reallocate the vector and leave the
        // reference dangling.
        ++level.Next;
        TVarGroupVisit visit;
        visit.Group = &group;
        // Top-level occurrences have depth 0, their children depth 1, and so on.
        visit.Depth = static_cast<int>(path.size()) - 1;
        const TVarGroupDef* def = group.GetVarGroupDef();
        visit.Repeated = onPath.count(def) > 0;
        Shell::CheckStop();
        // A visit counts 1 plus its definition's member variables, or just 1 when repeated. A
        // top-level group with 3 variables whose definition contains itself counts 4, then 1 for
        // the repeated inner visit: 5.
        nodes += 1 + (visit.Repeated ? 0 : def->VarCount());
        if (nodes > MaxGroupTreeNodes)
            InvalidFile("The variable groups expand to more than " + std::to_string(MaxGroupTreeNodes) +
                        " groups and member variables.");
        // A group one level deeper than MaxGroupTreeDepth is rejected before Visit sees it; the
        // groups before it have already been visited.
        if (visit.Depth > MaxGroupTreeDepth)
            InvalidFile("The variable groups nest deeper than " + std::to_string(MaxGroupTreeDepth) + " levels.");
        Visit(visit);
        // A repeated definition is visited but not entered, so a cycle ends after one repeat.
        if (!visit.Repeated) {
            path.push_back({def, 0});
            onPath.insert(def);
        }
    }
}

} // namespace Dravono
