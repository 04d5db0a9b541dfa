/*
 * Turns a templates XML document into a Templates::TTemplates tree of templates, tab groups, tabs
 * and tab items. ReadTemplates parses the text, checks the root and hands each template element to
 * ReadTemplate, which reads up to four description sections, each holding one TabGroup of Tab
 * elements of Item elements. For each Item, the field-kinds registry gives a kind code. KindReader
 * maps that code to a payload reader and the name of the child element it reads, and the reader
 * builds the item with its default value and vocabulary. Format errors go through ParseError, and
 * items stay in unique_ptr until handed on, so a raised error frees what was built.
 */
#include "templates/TemplateIO.h"

#include "foundation/Date.h"
#include "foundation/TypeConversion.h"
#include "foundation/Tracker.h"
#include "templates/TabItems.h"
#include "templates/TemplateXml.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace TemplateIO {

using Templates::TTabItem;
using XML::TElement;

// The readers below and the TemplateXml helpers take this as their error callback, so their format
// errors surface as EParseError.
void ParseError(const std::string& message) { throw EParseError(EXCEPTION_INFO("ParseError", message)); }

// TemplateXml::ReadBoolean does the check and reports a refused text through ParseError.
bool StringToBool(const std::string& text) { return TemplateXml::ReadBoolean(text, ParseError); }

namespace {

using TemplateXml::Child;
using TemplateXml::Children;
using TemplateXml::Has;
using TemplateXml::IfPresent;
using TemplateXml::Value;

TUnicode Text(const TElement& element) { return element.GetText(); }

// ------------------------------------------------------------ vocabularies

void ReadControlledVocabulary(const TElement* payload, Templates::TControlledVocabulary& vocabulary) {
    // A null payload, a missing CtrlVocab child, or an entry with no Value or an empty Value adds
    // nothing, so the vocabulary keeps what it had.
    if (!payload)
        return;
    const TElement* ctrlVocab = Child(*payload, "CtrlVocab");
    if (!ctrlVocab)
        return;
    for (const TElement* entry : Children(*ctrlVocab, "VocabItem"))
        if (Has(*entry, "Value") && !Value(*entry, "Value").empty())
            vocabulary.Add(TUnicode(Value(*entry, "Value")));
}

// Adds the KWVocabItem children of element below parent, to any depth. The
// pending list replaces recursion, so deep nesting cannot exhaust the stack;
// children are taken in document order at every level.
void ReadKeywordVocabItems(const TElement& element, Templates::TCtrlKeywordsVocabItem& parent) {
    // Each entry pairs an element still to scan with the node that its KWVocabItem children go
    // under. The node pointers returned by AddItem are stored and used later, so they must stay
    // valid while their siblings are added.
    std::vector<std::pair<const TElement*, Templates::TCtrlKeywordsVocabItem*>> pending{{&element, &parent}};
    while (!pending.empty()) {
        // Taking from the back reads the tree depth-first in reverse. For sibling items A then B,
        // B's children are read before A's, yet each node's own children are still added in
        // document order.
        auto [current, node] = pending.back();
        pending.pop_back();
        // An entry without Value is skipped together with everything nested below it.
        for (const TElement* entry : Children(*current, "KWVocabItem"))
            if (Has(*entry, "Value"))
                pending.emplace_back(entry, node->AddItem(TUnicode(Value(*entry, "Value"))));
    }
}

// The vocabulary is passed as the root node, so top-level KWVocabItem elements become its direct
// items. Name and URI are set only when present.
void ReadKeywordsVocabulary(const TElement* payload, Templates::TCtrlKeywordsVocab& vocabulary) {
    if (!payload)
        return;
    const TElement* kwCtrlVocab = Child(*payload, "KWCtrlVocab");
    if (!kwCtrlVocab)
        return;
    IfPresent(*kwCtrlVocab, "Name", [&](const TUnicode& v) { vocabulary.SetName(v); });
    IfPresent(*kwCtrlVocab, "URI", [&](const TUnicode& v) { vocabulary.SetURI(v); });
    ReadKeywordVocabItems(*kwCtrlVocab, vocabulary);
}

// ------------------------------------------------------------ default values

void ReadLink(const TElement& element, Dravono::TLinkedText& linkedText) {
    // Absent attributes leave those parts of the link as they were.
    IfPresent(element, "URI", [&](const TUnicode& v) { linkedText.GetLink().SetURI(v); });
    IfPresent(element, "Title", [&](const TUnicode& v) { linkedText.GetLink().SetTitle(v); });
    IfPresent(element, "Role", [&](const TUnicode& v) { linkedText.GetLink().SetRole(v); });
}

// A linked text from the payload's Text child and its URI, Title and Role.
Dravono::TLinkedText LinkedTextOf(const TElement& payload) {
    Dravono::TLinkedText linkedText;
    if (const TElement* text = Child(payload, "Text"))
        linkedText.SetText(Text(*text));
    ReadLink(payload, linkedText);
    return linkedText;
}

// A list of records, one for each child of the record element's name; each
// present attribute fills the record field of its name.
template <class TList, class TRecord>
TList ReadRecords(const TElement* payload, const char* recordName,
                  std::initializer_list<std::pair<const char*, TUnicode TRecord::*>> fields) {
    // A null payload yields an empty list. Each child element adds one record, even if it has none
    // of the listed attributes, in which case its fields keep their defaults. Example: with fields
    // Name and Affiliation, an Author element with only Name="X" adds a record with Name set and
    // Affiliation left as constructed.
    TList list;
    if (payload) {
        for (const TElement* element : Children(*payload, recordName)) {
            TRecord record;
            for (const auto& attributeField : fields) {
                // A pointer to member lets one loop fill any TUnicode field of TRecord;
                // record.*field assigns to the field it names.
                TUnicode TRecord::*const field = attributeField.second;
                IfPresent(*element, attributeField.first, [&](const TUnicode& v) { record.*field = v; });
            }
            list.Add(record);
        }
    }
    return list;
}

template <class TItem, class TList, class TRecord>
TTabItem* ReadRecordItem(const std::string& id, const TElement* payload, const char* recordName,
                         std::initializer_list<std::pair<const char*, TUnicode TRecord::*>> fields) {
    // The item is held in unique_ptr until returned, so an exception while building the list frees
    // it; the caller takes over the raw pointer.
    auto item = std::make_unique<TItem>(id);
    item->SetDefault(ReadRecords<TList, TRecord>(payload, recordName, fields));
    return item.release();
}

// ------------------------------------------------------------ payload readers
// Each builds a new item of its kind from the field ID and the payload element
// (or none); the caller owns the item.

TTabItem* ReadBooleanItem(const std::string& id, const TElement* payload) {
    auto item = std::make_unique<Templates::TBooleanItem>(id);
    // The default is true when the payload or its Value attribute is missing; a Value other than
    // TRUE or FALSE raises EParseError.
    item->SetDefault(payload && Has(*payload, "Value") ? StringToBool(Value(*payload, "Value")) : true);
    return item.release();
}

// Kinds 1, 2 and 3: the text of the payload's Text child, and the vocabulary
// for the kinds that have one.
template <class TItem>
TTabItem* ReadTextKindItem(const std::string& id, const TElement* payload) {
    auto item = std::make_unique<TItem>(id);
    // Without a payload or a Text child, no default is set.
    if (payload)
        if (const TElement* text = Child(*payload, "Text"))
            item->SetDefault(Text(*text));
    // Resolved at compile time: only item types with a Vocabulary() member read a CtrlVocab, and
    // for the others the call is not compiled.
    if constexpr (requires { item->Vocabulary(); })
        ReadControlledVocabulary(payload, item->Vocabulary());
    return item.release();
}

TTabItem* ReadLinkedTextItem(const std::string& id, const TElement* payload) {
    auto item = std::make_unique<Templates::TLinkedTextItem>(id);
    // Without a payload no default is set; the vocabulary read below returns at once on a null
    // payload.
    if (payload)
        item->SetDefault(LinkedTextOf(*payload));
    ReadControlledVocabulary(payload, item->Vocabulary());
    return item.release();
}

TTabItem* ReadLinkedTextListItem(const std::string& id, const TElement* payload) {
    auto item = std::make_unique<Templates::TLinkedTextListItem>(id);
    Dravono::TLinkedTextList list;
    if (payload) {
        // Each LinkedText element's own text becomes the text, unlike LinkedTextOf, which reads a
        // Text child. The list default is set even when it is empty, including when there is no
        // payload.
        for (const TElement* element : Children(*payload, "LinkedText")) {
            Dravono::TLinkedText linkedText;
            linkedText.SetText(Text(*element));
            ReadLink(*element, linkedText);
            list.Add(linkedText);
        }
    }
    item->SetDefault(list);
    ReadControlledVocabulary(payload, item->Vocabulary());
    return item.release();
}

TTabItem* ReadUniverseItem(const std::string& id, const TElement* payload) {
    auto item = std::make_unique<Templates::TUniverseItem>(id);
    // Without a payload no default universe is set. With a payload, an absent Included means not
    // included, and a present Included must be TRUE or FALSE.
    if (payload) {
        Dravono::TUniverse universe;
        universe.SetText(LinkedTextOf(*payload));
        universe.SetIncludedInUniverse(Has(*payload, "Included") ? StringToBool(Value(*payload, "Included")) : false);
        item->SetDefault(universe);
    }
    ReadControlledVocabulary(payload, item->Vocabulary());
    return item.release();
}

// The payload is ignored: date and time-span items take no default from the document.
TTabItem* ReadDateItem(const std::string& id, const TElement*) { return new Templates::TDateItem(id); }

TTabItem* ReadTimeSpansItem(const std::string& id, const TElement*) { return new Templates::TTimeSpansItem(id); }

TTabItem* ReadProducersItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TProducer;
    return ReadRecordItem<Templates::TProducersItem, Dravono::TProducers, R>(
        id, payload, "Producer",
        {{"Name", &R::Name}, {"Abbreviation", &R::Abbreviation}, {"Affiliation", &R::Affiliation}, {"Role", &R::Role}});
}

TTabItem* ReadFundingsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TFunding;
    return ReadRecordItem<Templates::TFundingsItem, Dravono::TFundings, R>(
        id, payload, "Funding",
        {{"Agency", &R::Agency}, {"Abbreviation", &R::Abbreviation}, {"GrantNumber", &R::GrantNumber}, {"Role", &R::Role}});
}

TTabItem* ReadAuthorsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TAuthor;
    return ReadRecordItem<Templates::TAuthorsItem, Dravono::TAuthors, R>(
        id, payload, "Author", {{"Name", &R::Name}, {"Affiliation", &R::Affiliation}});
}

TTabItem* ReadAcknowledgmentsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TAcknowledgment;
    return ReadRecordItem<Templates::TAcknowledgmentsItem, Dravono::TAcknowledgments, R>(
        id, payload, "Acknowledgment", {{"Name", &R::Name}, {"Affiliation", &R::Affiliation}, {"Role", &R::Role}});
}

TTabItem* ReadDistributorsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TDistributor;
    return ReadRecordItem<Templates::TDistributorsItem, Dravono::TDistributors, R>(
        id, payload, "Distributor",
        {{"Name", &R::Name}, {"Abbreviation", &R::Abbreviation}, {"Affiliation", &R::Affiliation}, {"URI", &R::URI}});
}

TTabItem* ReadContactsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TContact;
    return ReadRecordItem<Templates::TContactsItem, Dravono::TContacts, R>(
        id, payload, "Contact",
        {{"Name", &R::Name}, {"Affiliation", &R::Affiliation}, {"EMail", &R::EMail}, {"URI", &R::URI}});
}

TTabItem* ReadKeywordsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TKeyword;
    // The item is kept in unique_ptr so that an error in the keywords vocabulary frees it. The
    // static_cast holds because ReadRecordItem built a TKeywordsItem.
    std::unique_ptr<TTabItem> owner(ReadRecordItem<Templates::TKeywordsItem, Dravono::TKeywords, R>(
        id, payload, "kw", {{"Text", &R::Text}, {"Vocab", &R::Vocab}, {"VocabURI", &R::VocabURI}}));
    ReadKeywordsVocabulary(payload, static_cast<Templates::TKeywordsItem&>(*owner).KeywordsVocabulary());
    return owner.release();
}

TTabItem* ReadCountriesItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TCountry;
    return ReadRecordItem<Templates::TCountriesItem, Dravono::TCountries, R>(
        id, payload, "Country", {{"Name", &R::Name}, {"Abbreviation", &R::Abbreviation}});
}

TTabItem* ReadDataCollectorsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TDataCollector;
    return ReadRecordItem<Templates::TDataCollectorsItem, Dravono::TDataCollectors, R>(
        id, payload, "DataCollector",
        {{"Name", &R::Name}, {"Abbreviation", &R::Abbreviation}, {"Affiliation", &R::Affiliation}});
}

TTabItem* ReadStorageLocationsItem(const std::string& id, const TElement* payload) {
    using R = Dravono::TStorageLocation;
    return ReadRecordItem<Templates::TStorageLocationsItem, Dravono::TStorageLocations, R>(
        id, payload, "StorageLocation", {{"Name", &R::Name}, {"URI", &R::URI}});
}

// ------------------------------------------------------------ kinds

using TPayloadReader = TTabItem* (*)(const std::string&, const TElement*);

// Pairs the reader of a kind with the name of the Item child element that it reads.
struct TKindReader {
    TPayloadReader Read;
    const char* Payload; // null: the text payload element
};

// The tab item kind of a field kind code (0 to 27); Read is null for codes
// that have no item kind.
TKindReader KindReader(int code) {
    // Dataset and variable kinds share the item kinds of their study counterparts: 19 and 22 read
    // like 1, 20 and 24 like 4, 21 and 25 like 6, 26 like 18, and 27 like 13. Example: code 25
    // gives ReadDateItem with payload DateItem, while code 28 or -1 gives a null Read, so ReadItem
    // drops the item.
    switch (code) {
    case 0: return {ReadBooleanItem, "BooleanItem"};
    // Attribute, text and linked-text kinds have no payload name of their own; ReadItem finds
    // their payload with TextPayload.
    case 1: case 19: case 22: return {ReadTextKindItem<Templates::TAttributeItem>, nullptr};
    case 2: return {ReadTextKindItem<Templates::TURIItem>, "URIItem"};
    case 3: case 23: return {ReadTextKindItem<Templates::TTextItem>, nullptr};
    case 4: case 20: case 24: return {ReadLinkedTextItem, nullptr};
    case 5: return {ReadLinkedTextListItem, nullptr};
    case 6: case 21: case 25: return {ReadDateItem, "DateItem"};
    case 7: return {ReadProducersItem, "ProducersItem"};
    case 8: return {ReadFundingsItem, "FundingsItem"};
    case 9: return {ReadAuthorsItem, "AuthorsItem"};
    case 10: return {ReadAcknowledgmentsItem, "AcknowledgmentsItem"};
    case 11: return {ReadDistributorsItem, "DistributorsItem"};
    case 12: return {ReadContactsItem, "ContactsItem"};
    case 13: case 27: return {ReadKeywordsItem, "KeywordsItem"};
    case 14: return {ReadTimeSpansItem, "TimeSpansItem"};
    case 15: return {ReadCountriesItem, "CountriesItem"};
    case 16: return {ReadDataCollectorsItem, "DataCollectorsItem"};
    case 17: return {ReadStorageLocationsItem, "StorageLocationsItem"};
    case 18: case 26: return {ReadUniverseItem, "UniverseItem"};
    default: return {nullptr, nullptr};
    }
}

// The first of the four text payload elements that the item has.
const TElement* TextPayload(const TElement& item) {
    // The order decides when an Item has more than one of these children: with both TextItem and
    // AttributeItem, TextItem is used. Null means none is there, which the readers take as no
    // payload.
    for (const char* name : {"LinkedTextListItem", "LinkedTextItem", "TextItem", "AttributeItem"})
        if (const TElement* payload = Child(item, name))
            return payload;
    return nullptr;
}

// ------------------------------------------------------------ structure

// One tab item, or null when the field is unknown or has no item kind.
TTabItem* ReadItem(const TElement& element, const Templates::AFieldKinds& kinds) {
    // A missing ID is a format error, but an empty or unknown ID only skips the item, so a
    // template may name fields that the registry lacks.
    if (!Has(element, "ID"))
        ParseError("'Item' element is missing the ID attribute.");
    const std::string id = Value(element, "ID");
    if (id.empty() || !kinds.Contains(id))
        return nullptr;
    // GetKind is asked only after Contains has accepted the ID.
    const TKindReader reader = KindReader(kinds.GetKind(id));
    if (!reader.Read)
        return nullptr;
    // A missing payload child is not an error; the reader then builds an item with its defaults.
    const TElement* payload = reader.Payload ? Child(element, reader.Payload) : TextPayload(element);
    // The item is owned here until returned, so a Fixed or Mandatory value other than TRUE or
    // FALSE frees it when ParseError throws.
    std::unique_ptr<TTabItem> item(reader.Read(id, payload));
    // Label, Description, Fixed and Mandatory are read the same way for every kind; absent ones
    // keep the item's own values.
    IfPresent(element, "Label", [&](const TUnicode& v) { item->SetLabel(v); });
    if (const TElement* description = Child(element, "Description"))
        item->SetDescription(Text(*description));
    if (Has(element, "Fixed"))
        item->SetFixed(StringToBool(Value(element, "Fixed")));
    if (Has(element, "Mandatory"))
        item->SetMandatory(StringToBool(Value(element, "Mandatory")));
    return item.release();
}

Templates::TTab ReadTab(const TElement& element, const Templates::AFieldKinds& kinds) {
    Templates::TTab tab;
    IfPresent(element, "Name", [&](const TUnicode& v) { tab.SetName(v); });
    // Items keep document order, and skipped items leave no gap. Each item is wrapped in TShared
    // as soon as it is read.
    for (const TElement* itemElement : Children(element, "Item"))
        if (TTabItem* item = ReadItem(*itemElement, kinds))
            tab.AddItem(Memory::TShared<TTabItem>(item));
    return tab;
}

void ReadTabGroup(const TElement& section, Templates::TTabGroup& group, const Templates::AFieldKinds& kinds) {
    // A section that is present must hold a TabGroup; a missing section is instead skipped in
    // ReadTemplate.
    const TElement* tabGroup = Child(section, "TabGroup");
    if (!tabGroup)
        ParseError("'TabGroup' element is missing.");
    // Hidden is set only when given, and must then be TRUE or FALSE.
    if (Has(*tabGroup, "Hidden"))
        group.SetHidden(StringToBool(Value(*tabGroup, "Hidden")));
    for (const TElement* tab : Children(*tabGroup, "Tab"))
        group.AddTab(ReadTab(*tab, kinds));
}

Templates::TTemplate ReadTemplate(const TElement& element, const Templates::AFieldKinds& kinds) {
    // Name is the only required attribute and goes to the constructor; the others are set only
    // when present.
    if (!Has(element, "Name"))
        ParseError("'Template' element is missing the Name attribute.");
    Templates::TTemplate templ{TUnicode(Value(element, "Name"))};
    IfPresent(element, "Version", [&](const TUnicode& v) { templ.SetVersion(v); });
    IfPresent(element, "Author", [&](const TUnicode& v) { templ.SetAuthor(v); });
    IfPresent(element, "Organization", [&](const TUnicode& v) { templ.SetOrganization(v); });
    if (const TElement* description = Child(element, "Description"))
        templ.SetDescription(Text(*description));
    // Created and Modified go through ReadDate, so a malformed date gives the empty date rather
    // than a parse error.
    if (const TElement* created = Child(element, "Created"))
        templ.SetCreated(ReadDate(*created));
    if (const TElement* modified = Child(element, "Modified"))
        templ.SetModified(ReadDate(*modified));
    // References bind each section name to the group inside templ, so ReadTabGroup fills templ
    // directly. A missing section leaves its group as constructed.
    const std::pair<const char*, Templates::TTabGroup&> sections[] = {
        {"DocDesc", templ.DocDesc()},
        {"StudyDesc", templ.StudyDesc()},
        {"FileDesc", templ.FileDesc()},
        {"VarDesc", templ.VarDesc()},
    };
    for (const auto& [name, group] : sections)
        if (const TElement* section = Child(element, name))
            ReadTabGroup(*section, group, kinds);
    return templ;
}

} // namespace

// Every part is checked before it is set, so that no refused value reaches the
// date's own checks.
Utils::TDate ReadDate(const TElement& element) {
    // The empty date is returned whenever a part is refused; date gathers the parts accepted so
    // far.
    const Utils::TDate empty;
    // year stays -1 when y is absent, which the month check below uses to refuse a month without a
    // year.
    int year = -1, month = -1, day = -1;
    if (Has(element, "y")) {
        // Example: y="abc" fails TryFromString and gives the empty date, as does any year outside
        // GetMinYear to GetMaxYear.
        if (!TypeConversion::TryFromString(Value(element, "y"), year) || year < Utils::TDate::GetMinYear() ||
            year > Utils::TDate::GetMaxYear())
            return empty;
    }
    Utils::TDate date;
    if (year != -1)
        date.SetYear(year);
    // Without m, the result is the year alone, or a date with no parts when y was also absent; any
    // d is then ignored. Example: y="2020" with d="5" gives the year 2020 only.
    if (!Has(element, "m"))
        return date;
    // Example: y="2020" with m="13" gives the empty date, as does an m without a y.
    if (year == -1 || !TypeConversion::TryFromString(Value(element, "m"), month) || month < 1 || month > 12)
        return empty;
    date.SetMonth(month);
    if (!Has(element, "d"))
        return date;
    // IsLegalDate checks the day against the accepted year and month, not on its own.
    if (!TypeConversion::TryFromString(Value(element, "d"), day) || !Utils::IsLegalDate(year, month, day))
        return empty;
    date.SetDay(day);
    return date;
}

std::unique_ptr<Templates::TTemplates> ReadTemplates(const std::string& text, const Templates::AFieldKinds& kinds) {
    TRACK("TemplateIO::ReadTemplates");
    XML::TParser parser;
    // The document is owned here and freed on return or when ParseError throws.
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    // Checks the parsed document's root against the name Templates, reporting failures through
    // ParseError.
    const TElement& root = TemplateXml::CheckedRoot(document.get(), parser, "Templates", ParseError);
    // Each template element goes to ReadTemplate with the same kinds registry.
    return TemplateXml::ReadTemplateList<Templates::TTemplates>(
        root, [&](const TElement& element) { return ReadTemplate(element, kinds); }, ParseError);
}

} // namespace TemplateIO
