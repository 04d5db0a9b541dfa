/*
 * Implements the external-resource model of a study. It covers definitions of resources and of
 * resource groups, occurrences that refer to them, and the collection that owns the definitions,
 * reads and writes them as XML and walks the group tree. Each occurrence raises its definition's
 * usage count for as long as it exists. Reading runs in two passes so references may point
 * forward. Writing rebuilds IDs from the current definition order, and the built element is cached
 * until Changed drops it. ForEachExtRes expands the group tree depth-first, stopping at cycles and
 * at fixed size and depth limits.
 */
#include "study/resources/ExternalResources.h"

#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "study/Exceptions.h"
#include "study/GroupTreeLimit.h"
#include "study/resources/ExternalResourcesImpl.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionImpl.h"
#include "study/resources/ResourceDescriptionIO.h"
#include "study/UnreferencedDefinitions.h"
#include "study/XMLIO.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

namespace DravonoImpl {

namespace {

// Turns an index into text for the out-of-bounds messages below.
std::string IndexText(int Index) { return std::to_string(Index); }

} // namespace

// Occurrences

TExtResGroupImpl::TExtResGroupImpl(Dravono::TExtResGroupDef* Def) : MDef(Def) {
    // Every occurrence counts once against its definition, from construction to destruction.
    INVARIANT(Def!=NULL, "Invalid parameter.", "TExtResGroupImpl::TExtResGroupImpl");
    MDef->GetImpl()->IncUsageCount();
}

TExtResGroupImpl::~TExtResGroupImpl() { MDef->GetImpl()->DecUsageCount(); }

void TExtResGroupImpl::SetDef(Dravono::TExtResGroupDef* Def) {
    INVARIANT(Def!=NULL, "Invalid parameter.", "TExtResGroupImpl::SetDef");
    // The old definition is released before the new one is taken, so re-pointing at the same
    // definition leaves its count unchanged.
    MDef->GetImpl()->DecUsageCount();
    MDef = Def;
    MDef->GetImpl()->IncUsageCount();
}

TExtResImpl::TExtResImpl(Dravono::TExtResDef* Def) : MDef(Def) {
    INVARIANT(Def!=NULL, "Invalid parameter.", "TExtResImpl::TExtResImpl");
    MDef->GetImpl()->IncUsageCount();
}

TExtResImpl::~TExtResImpl() { MDef->GetImpl()->DecUsageCount(); }

void TExtResImpl::SetDef(Dravono::TExtResDef* Def) {
    INVARIANT(Def!=NULL, "Invalid parameter.", "TExtResImpl::SetDef");
    MDef->GetImpl()->DecUsageCount();
    MDef = Def;
    MDef->GetImpl()->IncUsageCount();
}

// TExtResGroupDefImpl

TExtResGroupDefImpl::TExtResGroupDefImpl() = default;

TExtResGroupDefImpl::~TExtResGroupDefImpl() {
    // While this definition is still whole: a child occurrence may refer to it.
    DropChildren();
}

void TExtResGroupDefImpl::SetLabel(const TUnicode& Label) {
    // Equal text returns early without Changed, so setting the same label leaves the owner
    // undisturbed.
    if (!StringsDiffer(MLabel.GetValue(), Label.GetValue()))
        return;
    MLabel = Label;
    Changed();
}

void TExtResGroupDefImpl::SetText(const TUnicode& Text) {
    if (!StringsDiffer(MText.GetValue(), Text.GetValue()))
        return;
    MText = Text;
    Changed();
}

void TExtResGroupDefImpl::DecUsageCount() {
    // A count of zero means no occurrence is registered, so a further release is rejected.
    INVARIANT(MUsageCount>0, "Can't decrement UsageCount when UsageCount<=0.", "TExtResGroupDefImpl::DecUsageCount");
    --MUsageCount;
}

void TExtResGroupDefImpl::AddExtRes(const Dravono::TExternalResource& Resource) {
    // The vector stores a copy, which is a new occurrence and adds one more use of the same
    // definition.
    MResources.push_back(Resource);
    Changed();
}

void TExtResGroupDefImpl::EraseExtRes(int Index) {
    // Valid indexes run from 0 to ExtResCount()-1, and the resources after the erased one move
    // down by one.
    INVARIANT(Index>=0&&Index<ExtResCount(), "ExtRes index (" + IndexText(Index) + ") out of bounds.",
              "TExtResGroupDefImpl::EraseExtRes");
    MResources.erase(MResources.begin() + Index);
    Changed();
}

Dravono::TExternalResource& TExtResGroupDefImpl::GetExtRes(int Index) {
    INVARIANT(Index>=0&&Index<ExtResCount(), "ExtRes index (" + IndexText(Index) + ") out of bounds.",
              "TExtResGroupDefImpl::GetExtRes");
    return MResources[static_cast<std::size_t>(Index)];
}

const Dravono::TExternalResource& TExtResGroupDefImpl::GetExtRes(int Index) const {
    // Reuses the non-const version so the bounds check lives in one place.
    return const_cast<TExtResGroupDefImpl*>(this)->GetExtRes(Index);
}

void TExtResGroupDefImpl::AddExtResGroup(const Dravono::TExtResGroup& Group) {
    MGroups.push_back(Group);
    Changed();
}

void TExtResGroupDefImpl::EraseExtResGroup(int Index) {
    INVARIANT(Index>=0&&Index<ExtResGroupCount(), "ExtRes group index (" + IndexText(Index) + ") out of bounds.",
              "TExtResGroupDefImpl::EraseExtResGroup");
    MGroups.erase(MGroups.begin() + Index);
    Changed();
}

Dravono::TExtResGroup& TExtResGroupDefImpl::GetExtResGroup(int Index) {
    INVARIANT(Index>=0&&Index<ExtResGroupCount(), "ExtRes group index (" + IndexText(Index) + ") out of bounds.",
              "TExtResGroupDefImpl::GetExtResGroup");
    return MGroups[static_cast<std::size_t>(Index)];
}

const Dravono::TExtResGroup& TExtResGroupDefImpl::GetExtResGroup(int Index) const {
    return const_cast<TExtResGroupDefImpl*>(this)->GetExtResGroup(Index);
}

void TExtResGroupDefImpl::Changed() {
    // A group definition keeps no built element of its own, so the change only goes on to the
    // owning collection, if any.
    if (MOwner)
        MOwner->Changed();
}

void TExtResGroupDefImpl::DropChildren() {
    // Popping one at a time destroys each occurrence in turn, lowering the usage count of the
    // group or resource definition it refers to.
    while (!MGroups.empty())
        MGroups.pop_back();
    while (!MResources.empty())
        MResources.pop_back();
}

// TExtResDefImpl

TExtResDefImpl::TExtResDefImpl(int ResID, int FileID) : MResID(ResID), MFileID(FileID) {}

TExtResDefImpl::~TExtResDefImpl() = default;

void TExtResDefImpl::SetLabel(const TUnicode& Label) {
    if (!StringsDiffer(MLabel.GetValue(), Label.GetValue()))
        return;
    MLabel = Label;
    Changed();
}

Memory::TSafePointer<Dravono::TResourceDescription> TExtResDefImpl::GetResourceDescription() const {
    // The description is made on the first request and cached, and later calls return the same
    // pointer.
    if (!MHasDescription) {
        auto* self = const_cast<TExtResDefImpl*>(this);
        std::unique_ptr<Dravono::TResourceDescription> description;
        AExternalResourcesOwner* study = MOwner ? MOwner->GetOwner() : nullptr;
        // With a nonzero resource ID and a reachable study, the description is parsed from the XML
        // block stored under that ID. Otherwise an empty description owned by this definition is
        // made. Read only creates definitions with a ResID of 1 or more.
        if (MResID != 0 && study) {
            std::unique_ptr<XML::TElement> root = study->ReadXMLBlock(MResID);
            description = Dravono::ResourceDescriptionIO::ReadResourceDescription(root.get());
            description->GetImpl()->SetOwner(self);
        } else {
            description = std::make_unique<Dravono::TResourceDescription>(new TResourceDescriptionImpl(self));
        }
        // MHasDescription is set only after a description exists, so if reading the block throws,
        // the next call tries again.
        MDescription.SetPointer(description.release());
        MHasDescription = true;
    }
    return MDescription;
}

void TExtResDefImpl::DecUsageCount() {
    INVARIANT(MUsageCount>0, "Can't decrement UsageCount when UsageCount<=0.", "TExtResDefImpl::DecUsageCount");
    --MUsageCount;
}

void TExtResDefImpl::Changed() {
    // Marks the definition as edited before passing the change on.
    MModified = true;
    if (MOwner)
        MOwner->Changed();
}

// TExternalResourcesImpl

TExternalResourcesImpl::TExternalResourcesImpl(AExternalResourcesOwner* Owner) : MOwner(Owner) {}

TExternalResourcesImpl::TExternalResourcesImpl(AExternalResourcesOwner* Owner, XML::TElement* Element) {
    // The element is owned from here on and is deleted when the constructor ends, whether reading
    // succeeds or throws.
    std::unique_ptr<XML::TElement> root(Element);
    try {
        if (root)
            Read(*root);
    } catch (...) {
        // A constructor that throws never runs its destructor, so the definitions made so far are
        // freed here before the exception continues.
        Clear();
        throw;
    }
    // Stored only once reading has succeeded.
    MOwner = Owner;
}

TExternalResourcesImpl::~TExternalResourcesImpl() { Clear(); }

// Every occurrence goes before any definition, so that each usage count is 0
// when its definition is deleted.
void TExternalResourcesImpl::Clear() {
    // Clear leaves the collection without an owner. The reading constructor sets it again only
    // after a successful read.
    MOwner = nullptr;
    MGroups.clear();
    MResources.clear();
    // The nested occurrences of every group definition are dropped before any definition is
    // deleted, since one group definition may contain occurrences of another.
    for (Dravono::TExtResGroupDef* def : MGroupDefs)
        def->GetImpl()->DropChildren();
    for (Dravono::TExtResGroupDef* def : MGroupDefs)
        delete def;
    for (Dravono::TExtResDef* def : MDefs)
        delete def;
    MGroupDefs.clear();
    MDefs.clear();
    MGroupDefSet.clear();
    MDefSet.clear();
    // With the cache gone and no definitions left, GetElement returns null.
    MElement.reset();
}

Dravono::TExtResGroupDef* TExternalResourcesImpl::GetExtResGroupDef(int Index) const {
    INVARIANT(Index>=0&&Index<ExtResGroupDefCount(),
              "ExtRes group definition index (" + IndexText(Index) + ") out of bounds.",
              "TExternalResourcesImpl::GetExtResGroupDef");
    return MGroupDefs[static_cast<std::size_t>(Index)];
}

void TExternalResourcesImpl::AddExtResGroupDef(Dravono::TExtResGroupDef* Def) {
    // The set answers the duplicate test, and the vector keeps insertion order, which decides the
    // written IDs. From here the collection owns the definition and deletes it in Clear.
    INVARIANT(!ContainsExtResGroupDef(Def), "Already contains 'Def'.", "TExternalResourcesImpl::AddExtResGroupDef");
    MGroupDefs.push_back(Def);
    MGroupDefSet.insert(Def);
    Def->GetImpl()->SetOwner(this);
    Changed();
}

bool TExternalResourcesImpl::ContainsExtResGroupDef(const Dravono::TExtResGroupDef* Def) const {
    return MGroupDefSet.count(Def) > 0;
}

Dravono::TExtResDef* TExternalResourcesImpl::GetExtResDef(int Index) const {
    INVARIANT(Index>=0&&Index<ExtResDefCount(), "ExtRes definition index (" + IndexText(Index) + ") out of bounds.",
              "TExternalResourcesImpl::GetExtResDef");
    return MDefs[static_cast<std::size_t>(Index)];
}

void TExternalResourcesImpl::AddExtResDef(Dravono::TExtResDef* Def) {
    INVARIANT(!ContainsExtResDef(Def), "Already contains 'Def'.", "TExternalResourcesImpl::AddExtResDef");
    MDefs.push_back(Def);
    MDefSet.insert(Def);
    Def->GetImpl()->SetOwner(this);
    // The definition's Changed marks it modified and, through the owner just set, also raises this
    // collection's Changed.
    Def->GetImpl()->Changed();
}

bool TExternalResourcesImpl::ContainsExtResDef(const Dravono::TExtResDef* Def) const { return MDefSet.count(Def) > 0; }

Dravono::TExternalResource& TExternalResourcesImpl::GetExtRes(int Index) {
    INVARIANT(Index>=0&&Index<ExtResCount(), "ExtRes index (" + IndexText(Index) + ") out of bounds.",
              "TExternalResourcesImpl::GetExtRes");
    return MResources[static_cast<std::size_t>(Index)];
}

const Dravono::TExternalResource& TExternalResourcesImpl::GetExtRes(int Index) const {
    return const_cast<TExternalResourcesImpl*>(this)->GetExtRes(Index);
}

void TExternalResourcesImpl::AddExtRes(const Dravono::TExternalResource& Resource) {
    // A copy is stored, which adds one use of the resource definition.
    MResources.push_back(Resource);
    Changed();
}

Dravono::TExtResGroup& TExternalResourcesImpl::GetExtResGroup(int Index) {
    INVARIANT(Index>=0&&Index<ExtResGroupCount(), "ExtRes group index (" + IndexText(Index) + ") out of bounds.",
              "TExternalResourcesImpl::GetExtResGroup");
    return MGroups[static_cast<std::size_t>(Index)];
}

const Dravono::TExtResGroup& TExternalResourcesImpl::GetExtResGroup(int Index) const {
    return const_cast<TExternalResourcesImpl*>(this)->GetExtResGroup(Index);
}

void TExternalResourcesImpl::AddExtResGroup(const Dravono::TExtResGroup& Group) {
    MGroups.push_back(Group);
    Changed();
}

void TExternalResourcesImpl::RemoveUnreferencedExtResGroupDefs() {
    DeleteUnreferencedDefinitions(MGroupDefs, MGroupDefSet);
}

void TExternalResourcesImpl::RemoveUnreferencedExtResDefs() { DeleteUnreferencedDefinitions(MDefs, MDefSet); }

void TExternalResourcesImpl::Changed() {
    // The cached element is dropped so the next GetElement rebuilds it from the current contents.
    MElement.reset();
    if (MOwner)
        MOwner->ExternalResourcesChanged();
}

void TExternalResourcesImpl::Read(XML::TElement& Root) {
    // These maps take the DEFID text in the file to the definitions made for it. Group and
    // resource IDs live in separate maps, so the same text may name one of each.
    std::map<std::string, Dravono::TExtResGroupDef*> groupDefs;
    std::map<std::string, Dravono::TExtResDef*> defs;
    const XML::TElement* groupDefsElement = Root.HasElement("ExtResGroupDefs") ? Root.GetElement(TName("ExtResGroupDefs")) : nullptr;

    // First pass: every group definition is created, so that occurrences read later may refer to
    // any of them, including later ones or the group itself.
    if (groupDefsElement) {
        for (unsigned i = 0; i < groupDefsElement->GetElementCount(); ++i) {
            const XML::TElement& element = *groupDefsElement->GetElement(i);
            if (!IsNamed(element, "ExtResGroupDef"))
                continue;
            if (!HasAttribute(element, "DEFID"))
                Dravono::InvalidFile("ExtResGroupDef element is missing attribute \"DEFID\".");
            std::string id = AttributeText(element, "DEFID");
            auto* def = new Dravono::TExtResGroupDef();
            // Added before the duplicate check, so if the check then fails, the definition is
            // already held and Clear deletes it.
            AddExtResGroupDef(def);
            if (!groupDefs.emplace(id, def).second)
                Dravono::InvalidFile("Value of ID attribute \"DEFID\" is already used by another element (Value=" + id +
                                     ").");
        }
    }

    // ResID must be an integer of at least 1, and FileID an integer of at least 0. For example,
    // ResID "0" or FileID "-1" is out of bounds, and "x7" is not an integer.
    if (Root.HasElement("ExtResDefs")) {
        const XML::TElement& defsElement = *Root.GetElement(TName("ExtResDefs"));
        for (unsigned i = 0; i < defsElement.GetElementCount(); ++i) {
            const XML::TElement& element = *defsElement.GetElement(i);
            if (!IsNamed(element, "ExtResDef"))
                continue;
            for (const char* name : {"DEFID", "ResID", "FileID"}) {
                if (!HasAttribute(element, name))
                    Dravono::InvalidFile(std::string("ExtResDef element is missing attribute \"") + name + "\".");
            }
            std::string id = AttributeText(element, "DEFID");
            std::string resText = AttributeText(element, "ResID");
            int resID = 0;
            if (!TypeConversion::TryFromString(resText, resID))
                Dravono::InvalidFile("ResID attribute for ExtResDef element is not an integer value(" + resText + ").");
            if (resID < 1)
                Dravono::InvalidFile("ResID attribute for ExtResDef element has an out of bounds value(" + resText +
                                     ").");
            std::string fileText = AttributeText(element, "FileID");
            int fileID = 0;
            if (!TypeConversion::TryFromString(fileText, fileID))
                Dravono::InvalidFile("FileID attribute for ExtResDef element is not an integer value(" + fileText +
                                     ").");
            if (fileID < 0)
                Dravono::InvalidFile("FileID attribute for ExtResDef element has an out of bounds value(" + fileText +
                                     ").");
            auto* def = new Dravono::TExtResDef(new TExtResDefImpl(resID, fileID));
            if (HasAttribute(element, "Label"))
                def->SetLabel(TUnicode(AttributeText(element, "Label")));
            AddExtResDef(def);
            if (!defs.emplace(id, def).second)
                Dravono::InvalidFile("Value of ID attribute \"DEFID\" is already used by another element (Value=" + id +
                                     ").");
        }
    }

    // An occurrence element: an ExtResGroup or ExtRes child of a group
    // definition or of the root; other elements are passed over.
    auto readOccurrence = [&](const XML::TElement& element, auto addGroup, auto addResource) {
        // Children with other names, such as a group definition's Description or the root's
        // ExtResGroupDefs and ExtResDefs, return here untouched.
        bool isGroup = IsNamed(element, "ExtResGroup");
        if (!isGroup && !IsNamed(element, "ExtRes"))
            return;
        if (!HasAttribute(element, "DEFREF"))
            Dravono::InvalidFile(isGroup ? "ExtResGroup element is missing attribute \"DEFREF\"."
                                         : "ExtRes element is missing attribute \"DEFREF\".");
        std::string ref = AttributeText(element, "DEFREF");
        // Each kind looks only in its own map, so an ExtRes whose DEFREF names a group definition
        // is reported as an unknown reference.
        if (isGroup) {
            auto found = groupDefs.find(ref);
            if (found != groupDefs.end()) {
                addGroup(Dravono::TExtResGroup(found->second));
                return;
            }
        } else {
            auto found = defs.find(ref);
            if (found != defs.end()) {
                addResource(Dravono::TExternalResource(found->second));
                return;
            }
        }
        Dravono::InvalidFile("Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=" + ref + ").");
    };

    // Second pass: all definitions now exist, so descriptions and nested occurrences can be
    // attached.
    if (groupDefsElement) {
        for (unsigned i = 0; i < groupDefsElement->GetElementCount(); ++i) {
            const XML::TElement& element = *groupDefsElement->GetElement(i);
            if (!IsNamed(element, "ExtResGroupDef"))
                continue;
            // at cannot miss here, because the first pass made an entry for this same element's
            // DEFID.
            Dravono::TExtResGroupDef* def = groupDefs.at(AttributeText(element, "DEFID"));
            if (element.HasElement("Description")) {
                const XML::TElement& description = *element.GetElement(TName("Description"));
                if (HasAttribute(description, "Label"))
                    def->SetLabel(TUnicode(AttributeText(description, "Label")));
                if (description.HasElement("Text"))
                    def->SetText(description.GetElement(TName("Text"))->GetText());
            }
            // The two callbacks route occurrences into this group definition rather than into the
            // root.
            for (unsigned j = 0; j < element.GetElementCount(); ++j)
                readOccurrence(
                    *element.GetElement(j), [&](const Dravono::TExtResGroup& group) { def->AddExtResGroup(group); },
                    [&](const Dravono::TExternalResource& resource) { def->AddExtRes(resource); });
        }
    }

    // Root occurrences come last, and readOccurrence skips the two definition lists because of
    // their names.
    for (unsigned i = 0; i < Root.GetElementCount(); ++i)
        readOccurrence(
            *Root.GetElement(i), [&](const Dravono::TExtResGroup& group) { AddExtResGroup(group); },
            [&](const Dravono::TExternalResource& resource) { AddExtRes(resource); });
}

const XML::TElement* TExternalResourcesImpl::GetElement() const {
    // Returns the cached element if there is one. With no definitions at all, the result is null.
    if (MElement || (MGroupDefs.empty() && MDefs.empty()))
        return MElement.get();

    std::map<const Dravono::TExtResGroupDef*, std::string> groupIDs;
    // IDs are rebuilt from list position on each build and are not kept from the file. For
    // example, the third group definition becomes ERG3 and the first resource definition ER1.
    for (std::size_t p = 0; p < MGroupDefs.size(); ++p)
        groupIDs[MGroupDefs[p]] = "ERG" + std::to_string(p + 1);
    std::map<const Dravono::TExtResDef*, std::string> ids;
    for (std::size_t p = 0; p < MDefs.size(); ++p)
        ids[MDefs[p]] = "ER" + std::to_string(p + 1);

    auto writeGroup = [&](XML::TElement& parent, const Dravono::TExtResGroup& group) {
        // at throws std::out_of_range if the occurrence refers to a definition that is not in this
        // collection.
        parent.AddElement("ExtResGroup")->AddAttribute("DEFREF", TAttributeValue(groupIDs.at(group.GetExtResGroupDef())));
    };
    auto writeResource = [&](XML::TElement& parent, const Dravono::TExternalResource& resource) {
        parent.AddElement("ExtRes")->AddAttribute("DEFREF", TAttributeValue(ids.at(resource.GetExtResDef())));
    };

    auto root = std::make_unique<XML::TElement>(TName("ExternalResources"));
    if (!MGroupDefs.empty()) {
        XML::TElement* groupDefsElement = root->AddElement("ExtResGroupDefs");
        for (const Dravono::TExtResGroupDef* def : MGroupDefs) {
            const TExtResGroupDefImpl& impl = *def->GetImpl();
            XML::TElement* element = groupDefsElement->AddElement("ExtResGroupDef");
            element->AddAttribute("DEFID", TAttributeValue(groupIDs.at(def)));
            // A Description element is written for every group definition, even one with no label
            // and no text.
            XML::TElement* description = element->AddElement("Description");
            if (!impl.GetLabel().IsEmpty())
                description->AddAttribute("Label", TAttributeValue(impl.GetLabel().GetValue()));
            if (!impl.GetText().IsEmpty())
                description->AddElement("Text", impl.GetText());
            // Nested group occurrences are written before nested resources, so a mixed order read
            // from a file comes back sorted by kind.
            for (int i = 0; i < impl.ExtResGroupCount(); ++i)
                writeGroup(*element, impl.GetExtResGroup(i));
            for (int i = 0; i < impl.ExtResCount(); ++i)
                writeResource(*element, impl.GetExtRes(i));
        }
    }
    if (!MDefs.empty()) {
        XML::TElement* defsElement = root->AddElement("ExtResDefs");
        for (const Dravono::TExtResDef* def : MDefs) {
            const TExtResDefImpl& impl = *def->GetImpl();
            XML::TElement* element = defsElement->AddElement("ExtResDef");
            element->AddAttribute("DEFID", TAttributeValue(ids.at(def)));
            // ResID and FileID are written as decimal text, the form Read parses.
            element->AddAttribute("ResID", TAttributeValue(std::to_string(impl.GetResID())));
            element->AddAttribute("FileID", TAttributeValue(std::to_string(impl.GetFileID())));
            if (!impl.GetLabel().IsEmpty())
                element->AddAttribute("Label", TAttributeValue(impl.GetLabel().GetValue()));
        }
    }
    for (const Dravono::TExtResGroup& group : MGroups)
        writeGroup(*root, group);
    for (const Dravono::TExternalResource& resource : MResources)
        writeResource(*root, resource);
    // The element stays cached until Changed or Clear resets it.
    MElement = std::move(root);
    return MElement.get();
}

} // namespace DravonoImpl

namespace Dravono {

// Handles

TExtResGroup::TExtResGroup(TExtResGroupDef* Def) : MImpl(std::make_unique<DravonoImpl::TExtResGroupImpl>(Def)) {}
// A copy is a new occurrence of the same definition and so adds one to its usage count.
TExtResGroup::TExtResGroup(const TExtResGroup& other)
    : MImpl(std::make_unique<DravonoImpl::TExtResGroupImpl>(other.MImpl->GetDef())) {}
TExtResGroup& TExtResGroup::operator=(const TExtResGroup& other) {
    // Assignment re-points the existing occurrence, and self-assignment is skipped.
    if (this != &other)
        MImpl->SetDef(other.MImpl->GetDef());
    return *this;
}
TExtResGroup::~TExtResGroup() = default;
TExtResGroupDef* TExtResGroup::GetExtResGroupDef() { return MImpl->GetDef(); }
const TExtResGroupDef* TExtResGroup::GetExtResGroupDef() const { return MImpl->GetDef(); }

TExternalResource::TExternalResource(TExtResDef* Def) : MImpl(std::make_unique<DravonoImpl::TExtResImpl>(Def)) {}
TExternalResource::TExternalResource(const TExternalResource& other)
    : MImpl(std::make_unique<DravonoImpl::TExtResImpl>(other.MImpl->GetDef())) {}
TExternalResource& TExternalResource::operator=(const TExternalResource& other) {
    if (this != &other)
        MImpl->SetDef(other.MImpl->GetDef());
    return *this;
}
TExternalResource::~TExternalResource() = default;
TExtResDef* TExternalResource::GetExtResDef() { return MImpl->GetDef(); }
const TExtResDef* TExternalResource::GetExtResDef() const { return MImpl->GetDef(); }

TExtResGroupDef::TExtResGroupDef() : MImpl(std::make_unique<DravonoImpl::TExtResGroupDefImpl>()) {}
TExtResGroupDef::~TExtResGroupDef() = default;
void TExtResGroupDef::SetLabel(const TUnicode& Label) { MImpl->SetLabel(Label); }
TUnicode TExtResGroupDef::GetLabel() const { return MImpl->GetLabel(); }
void TExtResGroupDef::SetText(const TUnicode& Text) { MImpl->SetText(Text); }
TUnicode TExtResGroupDef::GetText() const { return MImpl->GetText(); }
int TExtResGroupDef::GetUsageCount() const { return MImpl->GetUsageCount(); }
void TExtResGroupDef::AddExtRes(const TExternalResource& Resource) { MImpl->AddExtRes(Resource); }
void TExtResGroupDef::EraseExtRes(int Index) { MImpl->EraseExtRes(Index); }
int TExtResGroupDef::ExtResCount() const { return MImpl->ExtResCount(); }
TExternalResource& TExtResGroupDef::GetExtRes(int Index) { return MImpl->GetExtRes(Index); }
const TExternalResource& TExtResGroupDef::GetExtRes(int Index) const { return MImpl->GetExtRes(Index); }
void TExtResGroupDef::AddExtResGroup(const TExtResGroup& Group) { MImpl->AddExtResGroup(Group); }
void TExtResGroupDef::EraseExtResGroup(int Index) { MImpl->EraseExtResGroup(Index); }
int TExtResGroupDef::ExtResGroupCount() const { return MImpl->ExtResGroupCount(); }
TExtResGroup& TExtResGroupDef::GetExtResGroup(int Index) { return MImpl->GetExtResGroup(Index); }
const TExtResGroup& TExtResGroupDef::GetExtResGroup(int Index) const { return MImpl->GetExtResGroup(Index); }

TExtResDef::TExtResDef(DravonoImpl::TExtResDefImpl* Impl) : MImpl(Impl) {}
TExtResDef::~TExtResDef() = default;
void TExtResDef::SetLabel(const TUnicode& Label) { MImpl->SetLabel(Label); }
TUnicode TExtResDef::GetLabel() const { return MImpl->GetLabel(); }
Memory::TSafePointer<TResourceDescription> TExtResDef::GetResourceDescription() const {
    return MImpl->GetResourceDescription();
}
int TExtResDef::GetUsageCount() const { return MImpl->GetUsageCount(); }

TExternalResources::TExternalResources(DravonoImpl::TExternalResourcesImpl* Impl) : MImpl(Impl) {}
TExternalResources::~TExternalResources() = default;
int TExternalResources::ExtResDefCount() const { return MImpl->ExtResDefCount(); }
TExtResDef* TExternalResources::GetExtResDef(int Index) { return MImpl->GetExtResDef(Index); }
const TExtResDef* TExternalResources::GetExtResDef(int Index) const { return MImpl->GetExtResDef(Index); }
int TExternalResources::ExtResCount() const { return MImpl->ExtResCount(); }
TExternalResource& TExternalResources::GetExtRes(int Index) { return MImpl->GetExtRes(Index); }
const TExternalResource& TExternalResources::GetExtRes(int Index) const { return MImpl->GetExtRes(Index); }
int TExternalResources::ExtResGroupCount() const { return MImpl->ExtResGroupCount(); }
TExtResGroup& TExternalResources::GetExtResGroup(int Index) { return MImpl->GetExtResGroup(Index); }
const TExtResGroup& TExternalResources::GetExtResGroup(int Index) const { return MImpl->GetExtResGroup(Index); }

// The walk keeps, for every level of the current path, the group definition
// it entered and the next child to visit.
void ForEachExtRes(const TExternalResources& Resources, const std::function<void(const TExtResVisit&)>& Visit) {
    // There is one entry per open level: the group definition being expanded and the position of
    // the next child, counted over the groups first and then the resources.
    struct TLevel {
        const TExtResGroupDef* Def;  // null: the top level
        int Next;
    };
    auto groupCount = [&](const TExtResGroupDef* def) {
        return def ? def->ExtResGroupCount() : Resources.ExtResGroupCount();
    };
    auto resourceCount = [&](const TExtResGroupDef* def) { return def ? def->ExtResCount() : Resources.ExtResCount(); };
    // The walk starts at the top level and ends when that level is popped.
    std::vector<TLevel> path{{nullptr, 0}};
    // Holds the definitions open on the current path, to spot a group that contains itself
    // directly or through other groups.
    std::unordered_set<const TExtResGroupDef*> onPath;
    std::int64_t nodes = 0;
    // Runs for every visited group and resource: it calls Shell::CheckStop and enforces the
    // total-node and depth limits. A definition shared by several branches is expanded once per
    // branch, so the node count can grow much faster than the number of definitions.
    auto count = [&nodes](int depth) {
        Shell::CheckStop();
        if (++nodes > MaxGroupTreeNodes)
            InvalidFile("The external resources expand to more than " + std::to_string(MaxGroupTreeNodes) +
                        " groups and resources.");
        if (depth > MaxGroupTreeDepth)
            InvalidFile("The external resources nest deeper than " + std::to_string(MaxGroupTreeDepth) + " levels.");
    };
    while (!path.empty()) {
        TLevel& level = path.back();
        // Top-level items have depth 0, the children of a top-level group depth 1, and so on.
        int depth = static_cast<int>(path.size()) - 1;
        int groups = groupCount(level.Def);
        if (level.Next < groups) {
            const TExtResGroup& group =
                level.Def ? level.Def->GetExtResGroup(level.Next) : Resources.GetExtResGroup(level.Next);
            ++level.Next;
            const TExtResGroupDef* def = group.GetExtResGroupDef();
            // A group whose definition is already open on the path is reported with Repeated set
            // and is not entered, which ends cycles. For example, if D holds an occurrence of D,
            // that inner occurrence is visited at depth 1 and the walk goes no deeper.
            bool repeated = onPath.count(def) > 0;
            count(depth);
            TExtResVisit visit;
            visit.Group = &group;
            visit.Depth = depth;
            visit.Repeated = repeated;
            Visit(visit);
            if (!repeated) {
                // level is not used after this push, which may reallocate the vector and
                // invalidate that reference.
                path.push_back({def, 0});
                onPath.insert(def);
            }
            continue;
        }
        // Resources come after all groups of the level, and index maps Next back into the resource
        // list. For example, with 2 groups, Next 3 is resource 1.
        if (level.Next < groups + resourceCount(level.Def)) {
            int index = level.Next - groups;
            ++level.Next;
            count(depth);
            TExtResVisit visit;
            visit.Resource = level.Def ? &level.Def->GetExtRes(index) : &Resources.GetExtRes(index);
            visit.Depth = depth;
            Visit(visit);
            continue;
        }
        // All children are done, so the level closes. For example, a top level with group G, whose
        // definition holds resource R, and resource S visits G at depth 0, R at depth 1, then S at
        // depth 0.
        onPath.erase(level.Def);
        path.pop_back();
    }
}

} // namespace Dravono
