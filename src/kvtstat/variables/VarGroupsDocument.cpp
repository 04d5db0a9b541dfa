// The "VarGroups" document of a group set: reading it into definitions and
// occurrences, and building it anew from them.

#include "foundation/Shell.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/variables/UniverseImpl.h"
#include "kvtstat/variables/VarGroupsImpl.h"

#include <map>

namespace KVTstat {

namespace {

// The index of each word is the numeric TVarGroupDef::TType value it stands for. Inserting or
// reordering words changes which type a stored document reads back as.
constexpr const char* TypeWords[] = {"section",    "multipleresp", "grid",   "display", "repetition",
                                     "subject",    "version",      "iteration", "analysis", "pragmatic",
                                     "record",     "file",         "randomized", "other"};
// Derived from the table, so it is 14 now and follows any word appended. Both conversions use it
// as the exclusive upper bound.
constexpr int TypeCount = static_cast<int>(sizeof(TypeWords) / sizeof(TypeWords[0]));

// The attribute must exist, since the result of GetAttribute is used without a null test. Callers
// test HasAttribute first or rely on an earlier test of the same element.
std::string AttributeText(const XML::TElement& element, const char* name) {
    return element.GetAttribute(TName(name))->GetValue().GetValue();
}

// A linked text read from a child: its first "ExtLink" becomes the link,
// its character data the text.
std::unique_ptr<TLinkedText> ReadGroupText(TLinkManager* manager, XML::TElement& child) {
    std::unique_ptr<TLinkedText> text;
    if (child.HasElement(TName("ExtLink"))) {
        // Extracting removes the ExtLink from the child. Ownership is let go only after
        // CreateLinkedText returns, so a throw there still deletes the extracted element.
        std::unique_ptr<XML::TElement> link(child.ExtractElement(TName("ExtLink")));
        text = CreateLinkedText(manager, link.get());
        (void)link.release();
    } else {
        text = CreateLinkedText(manager);
    }
    text->SetText(child.GetText());
    return text;
}

// The text first, then a copy of the link when it has content; nothing for
// a text without content.
void WriteGroupText(XML::TElement& parent, const char* name, const TLinkedText& text) {
    if (!text.HasContent())
        return;
    XML::TElement* child = parent.AddElement(TName(name));
    if (!text.GetText().IsEmpty())
        child->SetText(text.GetText());
    // The link element is cloned, so the written tree owns a copy and the linked text keeps its
    // own.
    if (text.GetLink().HasContent())
        child->AppendElement(XML::CloneElement(TLinkManager::GetLinkElement(text)));
}

} // namespace

std::string TVarGroupsImpl::GroupTypeToString(TVarGroupDef::TType type) {
    int value = static_cast<int>(type);
    if (value < 0 || value >= TypeCount)
        ::_assert("false", __FILE__, __LINE__);
    return TypeWords[value];
}

// A linear, case-sensitive search, so "Grid" is rejected. InvalidOp never returns, which is why
// nothing follows the loop.
TVarGroupDef::TType TVarGroupsImpl::StringToGroupType(const std::string& word) {
    for (int k = 0; k < TypeCount; ++k)
        if (word == TypeWords[k])
            return static_cast<TVarGroupDef::TType>(k);
    InvalidOp("\"" + word + "\" is not a legal value for a group type attribute.");
}

// Three passes: all definitions and their IDs first, then each definition's description, variables
// and nested occurrences, and last the occurrences directly under the root.
void TVarGroupsImpl::ReadVarGroups(XML::TElement& root) {
    if (!root.HasElement(TName("VarGroupDefs")))
        InvalidOp("Element 'VarGroupDefs' is missing from VarGroups element.");
    XML::TElement& defs = *root.GetElement(TName("VarGroupDefs"));
    std::map<std::string, TVarGroupDef*> byID;
    // Resolves a VarGroup's DEFREF against the IDs of the first pass and yields that definition.
    // It raises on a missing attribute or an unknown ID.
    auto lookUp = [&byID](const XML::TElement& group) {
        if (!group.HasAttribute(TName("DEFREF")))
            InvalidOp("VarGroup element is missing attribute \"DEFREF\".");
        std::string ref = AttributeText(group, "DEFREF");
        auto found = byID.find(ref);
        if (found == byID.end())
            InvalidOp("Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=" + ref + ").");
        return found->second;
    };

    // Every ID is known before the first reference is resolved, so a group
    // may name a definition that comes later.
    for (unsigned k = 0; k < defs.GetElementCount(); ++k) {
        const XML::TElement& element = *defs.GetElement(k);
        if (element.GetName() != "VarGroupDef")
            continue;
        if (!element.HasAttribute(TName("DEFID")))
            InvalidOp("VarGroupDef element is missing attribute \"DEFID\".");
        // If AddVarGroupDef throws, the unique_ptr still deletes the new definition. Once it is
        // added, the set's list holds it, and EraseUnusedDefs deletes from that list.
        auto def = std::make_unique<TVarGroupDef>();
        AddVarGroupDef(def.get());
        TVarGroupDef* added = def.release();
        std::string id = AttributeText(element, "DEFID");
        // emplace keeps the first mapping, so a second element with the same DEFID, e.g. two with
        // "VG1", raises here.
        if (!byID.emplace(id, added).second)
            InvalidOp("Value of ID attribute \"DEFID\" is already used by another element (Value=" + id + ").");
    }
    for (unsigned k = 0; k < defs.GetElementCount(); ++k) {
        XML::TElement& element = *defs.GetElement(k);
        if (element.GetName() != "VarGroupDef")
            continue;
        TVarGroupDef& def = *byID.at(AttributeText(element, "DEFID"));
        if (element.HasElement(TName("Description")))
            ReadDescription(*element.GetElement(TName("Description")), def);
        if (element.HasElement(TName("Variables")))
            ReadVariables(*element.GetElement(TName("Variables")), def);
        // Any definition of the document may be named, including this one or one that contains it,
        // so nested occurrences can form cycles.
        for (unsigned c = 0; c < element.GetElementCount(); ++c) {
            const XML::TElement& child = *element.GetElement(c);
            if (child.GetName() == "VarGroup")
                def.AddVarGroup(TVarGroup(lookUp(child)));
        }
    }
    // Only direct VarGroup children of the root become top-level occurrences. VarGroupDefs and any
    // other children are passed over by name.
    for (unsigned k = 0; k < root.GetElementCount(); ++k) {
        const XML::TElement& child = *root.GetElement(k);
        if (child.GetName() == "VarGroup")
            AddVarGroup(TVarGroup(lookUp(child)));
    }
}

// Every part is optional, and a missing one leaves the definition as it was. The linked texts are
// made with this set as their link manager.
void TVarGroupsImpl::ReadDescription(XML::TElement& description, TVarGroupDef& def) {
    if (description.HasAttribute(TName("Type")))
        def.SetType(StringToGroupType(AttributeText(description, "Type")));
    if (description.HasAttribute(TName("Label")))
        def.SetLabel(AttributeText(description, "Label"));
    if (description.HasElement(TName("Text")))
        def.SetText(*ReadGroupText(this, *description.GetElement(TName("Text"))));
    if (description.HasElement(TName("Definition")))
        def.SetDefinition(*ReadGroupText(this, *description.GetElement(TName("Definition"))));
    if (description.HasElement(TName("Universe")))
        def.SetUniverse(TUniverse(new TUniverseImpl(description.GetElement(TName("Universe")))));
    if (description.HasElement(TName("Notes")))
        def.SetNotes(*ReadGroupText(this, *description.GetElement(TName("Notes"))));
}

// Names are held as ANSI text but stored as UTF-8, and WriteVarGroups converts them back through
// wide text. Children other than Var are skipped.
void TVarGroupsImpl::ReadVariables(XML::TElement& variables, TVarGroupDef& def) {
    for (unsigned k = 0; k < variables.GetElementCount(); ++k) {
        const XML::TElement& var = *variables.GetElement(k);
        if (var.GetName() != "Var")
            continue;
        if (!var.HasAttribute(TName("Name")))
            InvalidOp("Var element is missing attribute \"Name\".");
        def.AddVariable(Unicode::UTF8ToAnsi(AttributeText(var, "Name")));
    }
}

void TVarGroupsImpl::EraseUnusedDefs() {
    // One pass in list order: a definition already passed stays, even when a
    // later deletion leaves it unused.
    std::vector<TVarGroupDef*> kept;
    kept.reserve(MDefs.size());
    for (std::size_t k = 0; k < MDefs.size(); ++k) {
        TVarGroupDef* def = MDefs[k];
        // Only the usage count decides: with A used once and B unused, the list becomes [A] and B
        // is deleted.
        if (def->GetUsageCount() > 0) {
            kept.push_back(def);
            continue;
        }
        // Take it out of the list first, so that the list never names a deleted definition.
        MDefs[k] = nullptr;
        // The membership set forgets the pointer too, so no later test finds a deleted definition.
        MDefSet.erase(def);
        delete def;
    }
    MDefs = std::move(kept);
}

// Rebuilds the element from the objects alone, after erasing unused definitions. It writes one
// VarGroupDef per survivor under VarGroupDefs, then the top-level occurrences.
void TVarGroupsImpl::WriteVarGroups() {
    EraseUnusedDefs();
    std::map<const TVarGroupDef*, std::string> ids;
    // IDs come from the list position on every write: three definitions get VG1, VG2 and VG3, so
    // an ID read earlier is not kept.
    for (std::size_t k = 0; k < MDefs.size(); ++k)
        ids.emplace(MDefs[k], "VG" + std::to_string(k + 1));
    // An occurrence of a definition outside this set has no ID; it is left
    // out, so that the written document always reads back.
    auto writeGroup = [&ids](XML::TElement& parent, const TVarGroup& group) {
        auto found = ids.find(group.GetVarGroupDef());
        if (found != ids.end())
            parent.AddElement(TName("VarGroup"))->AddAttribute(TName("DEFREF"), TAttributeValue(found->second));
    };

    auto root = std::make_unique<XML::TElement>(TName("VarGroups"));
    XML::TElement& defs = *root->AddElement(TName("VarGroupDefs"));
    for (TVarGroupDef* def : MDefs) {
        const TVarGroupDefImpl& impl = def->GetImpl();
        XML::TElement& element = *defs.AddElement(TName("VarGroupDef"));
        element.AddAttribute(TName("DEFID"), TAttributeValue(ids.at(def)));
        XML::TElement& description = *element.AddElement(TName("Description"));
        // The type is always written, the label only when it is not empty.
        description.AddAttribute(TName("Type"), TAttributeValue(GroupTypeToString(impl.GetType())));
        if (!impl.GetLabel().IsEmpty())
            description.AddAttribute(TName("Label"), TAttributeValue(impl.GetLabel().GetValue()));
        WriteGroupText(description, "Text", impl.GetText());
        WriteGroupText(description, "Definition", impl.GetDefinition());
        // The universe is written only when it has content. release hands the element made by
        // CreateElement over to the description.
        const TUniverseImpl& universe = TPartAccess::Impl(impl.GetUniverse());
        if (universe.HasContent())
            description.AppendElement(universe.CreateElement().release());
        // The output order is Text, Definition, Universe, Notes. Reading finds each part by name.
        WriteGroupText(description, "Notes", impl.GetNotes());
        if (impl.VarCount() > 0) {
            XML::TElement& variables = *element.AddElement(TName("Variables"));
            for (const std::string& name : impl.GetVariables())
                variables.AddElement(TName("Var"))
                    ->AddAttribute(TName("Name"), TAttributeValue(Unicode::TUnicodeUTF8Converter::FromWide(
                                                      Unicode::AnsiToWide(name))));
        }
        // Nested occurrences go through writeGroup, so one naming a definition outside this set is
        // dropped.
        for (const TVarGroup& child : impl.GetVarGroups())
            writeGroup(element, child);
    }
    for (const TVarGroup& group : MGroups)
        writeGroup(*root, group);
    MElement = std::move(root);
}

} // namespace KVTstat
