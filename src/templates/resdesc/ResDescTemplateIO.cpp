/*
 * Parses a resource-description templates document into templates, tabs and items. ReadTemplates
 * parses the text and checks the root name and the BackVersion attribute. It then hands each
 * template element to ReadTemplate, which reads its attributes and descends through Tabs,
 * TabGroup, Tab and Item. Each item takes its kind from the accessor registered under its ID, not
 * from the XML, and NewItemOfKind builds the matching class and reads its default value. Items
 * whose IDs the registry lacks are skipped, so the registry must be filled before reading.
 */
#include "templates/resdesc/ResDescTemplateIO.h"

#include "foundation/StringUtils.h"
#include "foundation/Tracker.h"
#include "study/Study.h"
#include "templates/TemplateIO.h"
#include "templates/TemplateXml.h"

#include <vector>

namespace ResDescTemplateIO {

using namespace ResDescTemplates;
using XML::TElement;

namespace {

// Both versions are read by the same code; CheckVersion compares them as exact strings, so "1.0"
// or "1.010" is refused.
const char* const AcceptedVersions[] = {"1.00", "1.01"};

[[noreturn]] void ParseError(const std::string& message) { throw EParseError(EXCEPTION_INFO("ParseError", message)); }

using TemplateXml::Child;
using TemplateXml::Children;
using TemplateXml::Has;
using TemplateXml::IfChild;
using TemplateXml::IfPresent;
using TemplateXml::Value;

// Applied only to the single-line kinds 0 and 2; the multi-line kinds keep their text exactly as
// read.
TUnicode Folded(const TUnicode& text) { return TUnicode(ReplaceNewlines(text.GetValue())); }

// Binds the shared boolean reader to this module's ParseError, so a malformed flag value raises
// EParseError.
bool ReadBoolean(const std::string& value) { return TemplateXml::ReadBoolean(value, ParseError); }

// ------------------------------------------------------------ items

void ReadControlledVocabulary(TControlledVocabulary& vocabulary, const TElement* payload) {
    // An item without a default-value element, or one without CtrlVocab, leaves the vocabulary
    // empty.
    const TElement* ctrlVocab = payload ? Child(*payload, "CtrlVocab") : nullptr;
    if (!ctrlVocab)
        return;
    for (const TElement* entry : Children(*ctrlVocab, "VocabItem")) {
        // A VocabItem without a Value attribute, or whose value is empty after ReplaceNewlines,
        // adds nothing; for example Value="" is skipped.
        if (!Has(*entry, "Value"))
            continue;
        const std::string value = ReplaceNewlines(Value(*entry, "Value"));
        if (!value.empty())
            vocabulary.Add(TUnicode(value));
    }
}

// The default-value element: the first of the four text and list elements
// that the item has, whatever the field's kind.
const TElement* DefaultValueElement(const TElement& item) {
    // The order decides ties: an item carrying both SingleLineItem and MultiLineItem uses the
    // SingleLineItem element even when its field is multi-line.
    for (const char* name : {"SingleLineItem", "MultiLineItem", "SingleLineListItem", "MultiLineListItem"})
        if (const TElement* payload = Child(item, name))
            return payload;
    return nullptr;
}

template <class TItem>
TTabItem* ReadTextItem(const TUnicode& id, const TElement* payload, bool fold) {
    // Held in a unique_ptr so that an exception while reading the vocabulary frees the item.
    auto item = std::make_unique<TItem>(id);
    // Only the first Text child sets the default; with no payload, or no Text child, the text
    // stays empty.
    if (payload)
        if (const TElement* text = Child(*payload, "Text"))
            item->SetText(fold ? Folded(text->GetText()) : text->GetText());
    ReadControlledVocabulary(item->Vocabulary(), payload);
    return item.release();
}

template <class TItem>
TTabItem* ReadListItem(const TUnicode& id, const TElement* payload, bool fold) {
    auto item = std::make_unique<TItem>(id);
    // With a payload, each Text child becomes one entry in document order, and zero Text children
    // store an empty list; without a payload the list is left as constructed.
    if (payload) {
        Dravono::TStringList list;
        for (const TElement* text : Children(*payload, "Text"))
            list.Add(fold ? Folded(text->GetText()) : text->GetText());
        item->SetList(list);
    }
    ReadControlledVocabulary(item->Vocabulary(), payload);
    return item.release();
}

// The codes are the GetKind values of the item classes; the date kinds ignore the payload because
// their value starts empty.
TTabItem* NewItemOfKind(int kind, const TUnicode& id, const TElement* payload) {
    switch (kind) {
    case 0: return ReadTextItem<TSingleLineItem>(id, payload, true);
    case 1: return ReadTextItem<TMultiLineItem>(id, payload, false);
    case 2: return ReadListItem<TSingleLineListItem>(id, payload, true);
    case 3: return ReadListItem<TMultiLineListItem>(id, payload, false);
    case 4: return new TDateItem(id);
    case 5: return new TDateListItem(id);
    case 6: return new TDateRangeItem(id);
    case 7: return new TDatePeriodsItem(id);
    }
    // Reached only for a kind code outside 0 to 7.
    INVARIANT(false, "Unknown field kind " + std::to_string(kind) + ".", "ResDescTemplateIO::NewItemOfKind");
    return nullptr;
}

// A new item, or null when no editor is registered under the item's ID.
TTabItem* ReadItem(const TElement& element, const TItemEditManager& registry) {
    // A missing ID raises EParseError, while an ID that is present but unregistered only drops the
    // item.
    if (!Has(element, "ID"))
        ParseError("'Item' element is missing the ID attribute.");
    const std::string id = Value(element, "ID");
    if (!registry.Contains(id))
        return nullptr;
    const TElement* payload = DefaultValueElement(element);
    // The kind comes from the registry, so a field registered as kind 3 whose item holds a
    // SingleLineItem element becomes a TMultiLineListItem that reads that element's Text children
    // as list entries.
    const int kind = registry.Get(id)->GetKind();
    std::unique_ptr<TTabItem> item(NewItemOfKind(kind, TUnicode(id), payload));
    // Label is read from an attribute, while the five texts below are read from child elements; an
    // absent one stays empty, and an empty label defers to the catalogue's label.
    IfPresent(element, "Label", [&](const TUnicode& v) { item->SetLabel(v); });
    IfChild(element, "Definition", [&](const TUnicode& v) { item->SetDefinition(v); });
    IfChild(element, "Purpose", [&](const TUnicode& v) { item->SetPurpose(v); });
    IfChild(element, "Notes", [&](const TUnicode& v) { item->SetNotes(v); });
    IfChild(element, "NotToBeConfusedWith", [&](const TUnicode& v) { item->SetNotToBeConfusedWith(v); });
    IfChild(element, "Examples", [&](const TUnicode& v) { item->SetExamples(v); });
    // An absent Fixed or Mandatory attribute leaves the flag false.
    if (Has(element, "Fixed"))
        item->SetFixed(ReadBoolean(Value(element, "Fixed")));
    if (Has(element, "Mandatory"))
        item->SetMandatory(ReadBoolean(Value(element, "Mandatory")));
    // Ownership leaves the unique_ptr only after every read has succeeded, so an EParseError from
    // ReadBoolean frees the item.
    return item.release();
}

// ------------------------------------------------------------ structure

TTab ReadTab(const TElement& element, const TItemEditManager& registry) {
    TTab tab;
    IfPresent(element, "Name", [&](const TUnicode& v) { tab.SetName(v); });
    // Null results from unregistered IDs are skipped; the remaining items keep their document
    // order.
    for (const TElement* itemElement : Children(element, "Item"))
        if (TTabItem* item = ReadItem(*itemElement, registry))
            tab.Add(TSharedTabItem(item));
    return tab;
}

// A Tabs element without TabGroup is a format error, whereas a template without Tabs just keeps an
// empty group.
void ReadTabGroup(const TElement& tabs, TTabGroup& group, const TItemEditManager& registry) {
    const TElement* tabGroup = Child(tabs, "TabGroup");
    if (!tabGroup)
        ParseError("'TabGroup' element is missing.");
    for (const TElement* tab : Children(*tabGroup, "Tab"))
        group.Add(ReadTab(*tab, registry));
}

TTemplate ReadTemplate(const TElement& element, const TItemEditManager& registry) {
    if (!Has(element, "Name"))
        ParseError("'Template' element is missing the Name attribute.");
    // Name is mandatory here; the other attributes and children are optional.
    TTemplate templ{TUnicode(Value(element, "Name"))};
    IfPresent(element, "Version", [&](const TUnicode& v) { templ.SetVersion(v); });
    IfPresent(element, "Author", [&](const TUnicode& v) { templ.SetAuthor(v); });
    IfPresent(element, "Organization", [&](const TUnicode& v) { templ.SetOrganization(v); });
    IfChild(element, "Description", [&](const TUnicode& v) { templ.SetDescription(v); });
    if (const TElement* created = Child(element, "Created"))
        templ.SetCreated(TemplateIO::ReadDate(*created));
    if (const TElement* modified = Child(element, "Modified"))
        templ.SetModified(TemplateIO::ReadDate(*modified));
    if (const TElement* tabs = Child(element, "Tabs"))
        ReadTabGroup(*tabs, templ.TabGroup(), registry);
    return templ;
}

void CheckVersion(const TElement& root) {
    if (!Has(root, "BackVersion"))
        ParseError("Root element is missing attribute \"BackVersion\".");
    const std::string version = Value(root, "BackVersion");
    for (const char* accepted : AcceptedVersions)
        if (version == accepted)
            return;
    ParseError("Wrong version (" + version + "), \"" + CurrentVersion + "\" expected.");
}

} // namespace

// The parsed document is held for the whole call, because root and every element reference below
// point into it.
std::unique_ptr<TTemplates> ReadTemplates(const std::string& text, const TItemEditManager& registry) {
    TRACK("ResDescTemplateIO::ReadTemplates");
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    const TElement& root = TemplateXml::CheckedRoot(document.get(), parser, "ResDescTemplates", ParseError);
    CheckVersion(root);
    return TemplateXml::ReadTemplateList<TTemplates>(
        root, [&](const TElement& element) { return ReadTemplate(element, registry); }, ParseError);
}

std::unique_ptr<TTemplates> ReadStudyTemplates(const Dravono::TStudy& study, const TItemEditManager& registry) {
    TRACK("ResDescTemplateIO::ReadStudyTemplates");
    const std::string text = TemplateIO::StudyBlockText(study, Dravono::EmbeddedResDescTemplateID);
    // An empty block gives null rather than an empty collection, so callers test the pointer.
    if (text.empty())
        return nullptr;
    return ReadTemplates(text, registry);
}

} // namespace ResDescTemplateIO
