/*
 * Tests TemplateIO::ReadTemplates on XML text. It covers document structure and its faults,
 * template fields and dates, how sections, tabs and items are read, how field kinds choose item
 * classes, and the defaults each item payload gives. Helpers build documents around given
 * templates or Item elements, read them with the default field-kind table or a given one, and pull
 * out the first tab or its single item. Parse faults arrive as TemplateIO::EParseError, and their
 * message is compared as a string after the recorded exception name and raising function are
 * checked. A refusal from the model itself, such as an empty template name, arrives as
 * ETemplatesError instead.
 */
#include "templates/TemplateIO.h"

#include "templates/FieldKindTable.h"
#include "templates/TabItems.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using namespace Templates;

// Default field-kind source, used when a test passes none.
const TFieldKindTable Kinds;

std::unique_ptr<TTemplates> Read(const std::string& text, const AFieldKinds& kinds = Kinds) {
    return TemplateIO::ReadTemplates(text, kinds);
}

// A document with one template "T" whose study description has one tab with
// the given Item elements.
std::string WithItems(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Templates><Template Name=\"T\"><StudyDesc><TabGroup>"
           "<Tab Name=\"Tab\">" + items + "</Tab></TabGroup></StudyDesc></Template></Templates>";
}

std::string WithTemplates(const std::string& templates, const std::string& rootAttributes = "") {
    return "<Templates" + rootAttributes + ">" + templates + "</Templates>";
}

// Expects at least one template with at least one study tab. Template and Tab refuse other indexes
// with an error.
const TTab& FirstTab(const TTemplates& templates) { return templates.Template(0).StudyDesc().Tab(0); }

// The single item that a document with these Item elements yields, as its kind.
template <class TItem>
std::unique_ptr<TItem> OnlyItem(const std::string& items, const AFieldKinds& kinds = Kinds) {
    // The templates are freed when OnlyItem returns, so the item is copied into a new object that
    // the caller owns. A failed cast is reported with the kind found and gives nullptr.
    auto templates = Read(WithItems(items), kinds);
    const TTab& tab = FirstTab(*templates);
    EXPECT_EQ(tab.ItemCount(), 1);
    auto* item = dynamic_cast<TItem*>(tab.Item(0).operator->());
    EXPECT_NE(item, nullptr) << "kind " << tab.Item(0)->GetKind();
    return item ? std::make_unique<TItem>(*item) : nullptr;
}

// The message of the TemplateIO::EParseError that reading text raises.
std::string ParseErrorOf(const std::string& text, const AFieldKinds& kinds = Kinds) {
    try {
        Read(text, kinds);
    } catch (const TemplateIO::EParseError& e) {
        // Besides the message, the recorded exception info must name EParseError and the function
        // ParseError.
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "TemplateIO::EParseError");
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "ParseError");
        return e.what();
    }
    // Returned when reading succeeds. Other exception types propagate and fail the test.
    return "(no parse error)";
}

// Tail shared by every boolean-attribute message. The full message is a quote, the offending
// value, then this tail, as in "\"True" + Bool.
const std::string Bool = "\" is not a legal value for a boolean attribute.";

// ------------------------------------------------------------- structure

TEST(TemplatesReader, DocumentFaults) {
    // Template elements nested inside another element do not count. Names clash only when they are
    // equal in case, so "A" and "a" coexist. A Default attribute that is present but empty is
    // still looked up. Boolean attributes refuse every spelling except the exact uppercase ones
    // used elsewhere, "TRUE" and "FALSE".
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"<Template Name=\"T\"/>", "Root element!=\"Templates\"."},
        {"<Templates><Group><Template Name=\"T\"/></Group></Templates>",
         "'Templates' element must at least contain one 'Template' element."},
        {WithTemplates("<Template Name=\"A\"/><Template Name=\"a\"/><Template Name=\"A\"/>"),
         "Template 'A' occurred more than once."},
        {WithTemplates("<Template Name=\"A\"/>", " Default=\"\""), "Could not find the default template named ''."},
        {WithTemplates("<Template Name=\"A\"/>", " Default=\"a\""), "Could not find the default template named 'a'."},
        {WithTemplates("<Template Version=\"2\"/>"), "'Template' element is missing the Name attribute."},
        {WithTemplates("<Template Name=\"A\"><DocDesc/></Template>"), "'TabGroup' element is missing."},
        {WithTemplates("<Template Name=\"A\"><VarDesc><TabGroup Hidden=\"true\"/></VarDesc></Template>"),
         "\"true" + Bool},
        {WithItems("<Item Label=\"x\"/>"), "'Item' element is missing the ID attribute."},
        {WithItems("<Item ID=\"VarDoc_Text\" Fixed=\"True\"/>"), "\"True" + Bool},
        {WithItems("<Item ID=\"VarDoc_Text\" Mandatory=\" TRUE\"/>"), "\" TRUE" + Bool},
        {WithItems("<Item ID=\"VarDoc_Text\" Fixed=\"\"/>"), "\"" + Bool},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseErrorOf(c.Text), c.Message) << c.Text;
}

TEST(TemplatesReader, NotWellFormedXmlNamesLineAndColumn) {
    const std::string message = ParseErrorOf("<Templates>\n  <Template Name=\"A\">\n</Templates>");
    EXPECT_EQ(message.rfind("Parsing failed at line 3 column ", 0), 0u) << message;
    EXPECT_NE(message.find(" : "), std::string::npos) << message;
}

TEST(TemplatesReader, EmptyTemplateNameIsRefusedByTheModel) {
    try {
        // The empty name passes the reader and is refused by the model's own check, hence
        // ETemplatesError rather than EParseError.
        Read(WithTemplates("<Template Name=\"\"/>"));
        FAIL();
    } catch (const ETemplatesError& e) {
        EXPECT_STREQ(e.what(), "Template name cannot be empty.");
    }
}

TEST(TemplatesReader, TemplatesKeepDocumentOrderAndTheirFields) {
    auto templates = Read(WithTemplates(
        "<Template Name=\"First\" Version=\"2.1\" Author=\"Data archive\" Organization=\"Archive\">"
        "<Description><![CDATA[Standard study template]]></Description><Description>ignored</Description>"
        "<Created y=\"2005\" m=\"3\" d=\"31\"/><Modified y=\"2006\"/></Template>"
        "<Template Name=\"Second\"/>",
        " Default=\"Second\" Version=\"9\""));
    // Only the first Description counts, and its CDATA content is read as plain text. A Modified
    // element with only a year reads as "2006", and a template without Version gets the model
    // default "1.0".
    ASSERT_EQ(templates->Count(), 2);
    EXPECT_EQ(templates->GetDefault().GetValue(), "Second");
    const TTemplate& first = templates->Template(0);
    EXPECT_EQ(first.GetName().GetValue(), "First");
    EXPECT_EQ(first.GetVersion().GetValue(), "2.1");
    EXPECT_EQ(first.GetAuthor().GetValue(), "Data archive");
    EXPECT_EQ(first.GetOrganization().GetValue(), "Archive");
    EXPECT_EQ(first.GetDescription().GetValue(), "Standard study template");
    EXPECT_EQ(first.GetCreated().ToString(), "2005-03-31");
    EXPECT_EQ(first.GetModified().ToString(), "2006");
    const TTemplate& second = templates->Template(1);
    EXPECT_EQ(second.GetVersion().GetValue(), "1.0");
    for (const TTabGroup* group : {&second.DocDesc(), &second.StudyDesc(), &second.FileDesc(), &second.VarDesc()})
        EXPECT_EQ(group->TabCount(), 0);
}

TEST(TemplatesReader, BadDatesReadAsTheEmptyDate) {
    // Invalid or incomplete dates read as empty: month 13, a month with no year, a non-numeric
    // year, year 1600 and 30 February. A year alone reads as "2005", a day with no month keeps
    // only the year, and 29 February 2004 is a valid leap day.
    const struct {
        const char* Attributes;
        const char* Date;
    } cases[] = {
        {"y=\"2005\" m=\"13\"", ""},       {"y=\"2005\"", "2005"},       {"m=\"3\"", ""},
        {"y=\"abc\"", ""},                 {"y=\"1600\"", ""},           {"y=\"2005\" m=\"2\" d=\"30\"", ""},
        {"y=\"2005\" d=\"3\"", "2005"},    {"", ""},                     {"y=\"2004\" m=\"2\" d=\"29\"", "2004-02-29"},
    };
    for (const auto& c : cases) {
        auto templates = Read(WithTemplates(std::string("<Template Name=\"A\"><Created ") + c.Attributes + "/></Template>"));
        EXPECT_EQ(templates->Template(0).GetCreated().ToString(), c.Date) << c.Attributes;
    }
}

TEST(TemplatesReader, SectionsTabsAndItems) {
    auto templates = Read(
        "<Templates><Template Name=\"T\">"
        "<DocDesc><TabGroup Hidden=\"TRUE\"><Tab Name=\"Guide\"><Item ID=\"DocumentDescription_Guide\"/></Tab>"
        "</TabGroup><TabGroup><Tab/></TabGroup></DocDesc>"
        "<FileDesc><TabGroup><Tab/><Tab Name=\"Contents\"><Item ID=\"FileDescription_FileContents\" "
        "Label=\"Contents\" Fixed=\"TRUE\" Mandatory=\"FALSE\"><Description>first</Description>"
        "<Description>second</Description></Item><Tab><Item ID=\"VarDoc_Text\"/></Tab></Tab></TabGroup></FileDesc>"
        "<VarDesc><TabGroup><Tab Name=\"Q\"><Item ID=\"Unknown_Field\" Fixed=\"yes\"/>"
        "<Item ID=\"VarDoc_LiteralQuestion\"/><Item ID=\"\"/><Item ID=\"vardoc_notes\"/>"
        "<Item ID=\"VarDoc_Notes\"/></Tab></TabGroup></VarDesc>"
        "</Template></Templates>");
    const TTemplate& templ = templates->Template(0);
    EXPECT_TRUE(templ.DocDesc().IsHidden());
    // Only the first of the two DocDesc tab groups is read, together with its Hidden flag. The
    // missing StudyDesc section gives no tabs.
    ASSERT_EQ(templ.DocDesc().TabCount(), 1);
    EXPECT_EQ(templ.StudyDesc().TabCount(), 0);

    ASSERT_EQ(templ.FileDesc().TabCount(), 2);
    EXPECT_TRUE(templ.FileDesc().Tab(0).GetName().IsEmpty());
    EXPECT_EQ(templ.FileDesc().Tab(0).ItemCount(), 0);
    const TTab& contents = templ.FileDesc().Tab(1);
    // The Tab nested inside Contents is neither a third tab nor a source of items, and only the
    // first Description counts.
    ASSERT_EQ(contents.ItemCount(), 1);
    auto item = contents.Item(0);
    EXPECT_EQ(item->GetID(), "FileDescription_FileContents");
    EXPECT_EQ(item->GetKind(), 4);
    EXPECT_EQ(item->GetLabel().GetValue(), "Contents");
    EXPECT_EQ(item->GetDescription().GetValue(), "first");
    EXPECT_TRUE(item->IsFixed());
    EXPECT_FALSE(item->IsMandatory());

    // Unknown and empty IDs are dropped without a gap, whatever else they hold.
    const TTab& questions = templ.VarDesc().Tab(0);
    // Of the five items, "Unknown_Field" (whose illegal Fixed value raises no error), the empty ID
    // and "vardoc_notes" are dropped, leaving two.
    ASSERT_EQ(questions.ItemCount(), 2);
    EXPECT_EQ(questions.Item(0)->GetID(), "VarDoc_LiteralQuestion");
    EXPECT_EQ(questions.Item(0)->GetKind(), 3);
    EXPECT_EQ(questions.Item(1)->GetID(), "VarDoc_Notes");
    EXPECT_TRUE(questions.Item(1)->GetLabel().IsEmpty());
}

TEST(TemplatesReader, FieldKindsChooseTheItemKind) {
    // Traced through the table: A 19→1, X 28 dropped, B 22→1, C 23→3, D 20→4, Y -1 dropped, E
    // 21→6, F 25→6, G 26→18, H 27→13, I 24→4, giving nine codes. The items for 28 and -1 vanish as
    // unknown IDs do.
    const TFieldKindTable kinds({{"A", 19}, {"B", 22}, {"C", 23}, {"D", 20}, {"E", 21}, {"F", 25},
                                 {"G", 26}, {"H", 27}, {"I", 24}, {"X", 28}, {"Y", -1}});
    auto templates = Read(WithItems("<Item ID=\"A\"/><Item ID=\"X\"/><Item ID=\"B\"/><Item ID=\"C\"/><Item ID=\"D\"/>"
                                    "<Item ID=\"Y\"/><Item ID=\"E\"/><Item ID=\"F\"/><Item ID=\"G\"/><Item ID=\"H\"/>"
                                    "<Item ID=\"I\"/>"),
                          kinds);
    const TTab& tab = FirstTab(*templates);
    std::vector<int> codes;
    for (int i = 0; i < tab.ItemCount(); ++i)
        codes.push_back(tab.Item(i)->GetKind());
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 3, 4, 6, 6, 18, 13, 4}));
}

// ------------------------------------------------------------- payloads

const char* const Required = "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Required";

TEST(TemplatesReader, BooleanDefaults) {
    // Opening tag of an Item for a boolean field, left open so that each case appends a payload
    // and the closing tag.
    const std::string id = std::string("<Item ID=\"") + Required + "\">";
    // With no payload, or a BooleanItem without Value, the default stays true. Only the exact
    // value "FALSE" turns it off.
    EXPECT_TRUE(OnlyItem<TBooleanItem>(id + "</Item>")->GetDefault());
    EXPECT_TRUE(OnlyItem<TBooleanItem>(id + "<BooleanItem/></Item>")->GetDefault());
    EXPECT_FALSE(OnlyItem<TBooleanItem>(id + "<BooleanItem Value=\"FALSE\"/></Item>")->GetDefault());
    EXPECT_TRUE(OnlyItem<TBooleanItem>(id + "<BooleanItem Value=\"TRUE\"/></Item>")->GetDefault());
    // Lowercase, mixed case, a leading space and the empty value are parse errors that name the
    // value.
    for (const char* bad : {"true", "False", " TRUE", ""})
        EXPECT_EQ(ParseErrorOf(WithItems(id + "<BooleanItem Value=\"" + bad + "\"/></Item>")),
                  "\"" + std::string(bad) + Bool);
}

TEST(TemplatesReader, TextDefaultsComeFromTheFirstTextPayload) {
    // A text field whose only payload is AttributeItem.
    auto text = OnlyItem<TTextItem>("<Item ID=\"VarDoc_LiteralQuestion\"><AttributeItem><Text>How old</Text>"
                                    "<Text>ignored</Text><CtrlVocab><VocabItem Value=\"v\"/></CtrlVocab>"
                                    "</AttributeItem></Item>");
    // Only the first Text child gives the default; the second is ignored.
    EXPECT_EQ(text->GetDefault().GetValue(), "How old");
    // The CtrlVocab inside the same payload fills the vocabulary.
    ASSERT_EQ(text->Vocabulary().Count(), 1);
    // With TextItem and LinkedTextItem both present, LinkedTextItem counts.
    auto preferred = OnlyItem<TTextItem>("<Item ID=\"VarDoc_LiteralQuestion\"><TextItem><Text>text</Text></TextItem>"
                                         "<LinkedTextItem><Text>linked</Text></LinkedTextItem></Item>");
    EXPECT_EQ(preferred->GetDefault().GetValue(), "linked");
    // A URI reads URIItem only.
    const char* uri = "StudyDescription_Citation_Holdings_URI";
    // A TextItem payload on a URI field is ignored, which leaves the default empty.
    EXPECT_TRUE(OnlyItem<TURIItem>(std::string("<Item ID=\"") + uri + "\"><TextItem><Text>x</Text></TextItem></Item>")
                    ->GetDefault()
                    .IsEmpty());
    EXPECT_EQ(OnlyItem<TURIItem>(std::string("<Item ID=\"") + uri + "\"><URIItem><Text>http://a</Text></URIItem></Item>")
                  ->GetDefault()
                  .GetValue(),
              "http://a");
}

TEST(TemplatesReader, LinkedTextDefaults) {
    auto titleOnly = OnlyItem<TLinkedTextItem>(
        "<Item ID=\"StudyDescription_Scope_Abstract\"><LinkedTextItem Title=\"Report\"/></Item>");
    // A LinkedTextItem with only a Title gives empty text and an empty URI, but carries that
    // title.
    EXPECT_TRUE(titleOnly->GetDefault().GetText().IsEmpty());
    EXPECT_EQ(titleOnly->GetDefault().GetLink().GetTitle(), "Report");
    EXPECT_TRUE(titleOnly->GetDefault().GetLink().GetURI().IsEmpty());

    auto list = OnlyItem<TLinkedTextListItem>(
        "<Item ID=\"StudyDescription_Methodology_Sampling\"><LinkedTextListItem>"
        "<LinkedText URI=\"http://a\" Role=\"r\">one<Text>not this</Text></LinkedText>"
        "<LinkedText>two</LinkedText><Other>x</Other><LinkedText Title=\"t\"/>"
        "<CtrlVocab><VocabItem Value=\"a\"/><VocabItem Value=\"\"/><VocabItem Value=\"a\"/><VocabItem/>"
        "<Other Value=\"b\"/></CtrlVocab><CtrlVocab><VocabItem Value=\"c\"/></CtrlVocab>"
        "</LinkedTextListItem></Item>");
    const Dravono::TLinkedTextList& texts = list->GetDefault();
    // A LinkedText's own character data is its text, and its child Text is ignored. Sibling
    // elements of other names are skipped, while a LinkedText holding only a Title still counts,
    // which makes three.
    ASSERT_EQ(texts.Count(), 3);
    EXPECT_EQ(texts.Get(0).GetText(), "one");
    EXPECT_EQ(texts.Get(0).GetLink().GetURI(), "http://a");
    EXPECT_EQ(texts.Get(0).GetLink().GetRole(), "r");
    EXPECT_EQ(texts.Get(1).GetText(), "two");
    EXPECT_EQ(texts.Get(2).GetLink().GetTitle(), "t");
    // Vocabulary entries with an empty or missing Value, and elements of other names, are dropped,
    // while the repeated "a" is kept. Only the first CtrlVocab is read, so "c" never appears.
    ASSERT_EQ(list->Vocabulary().Count(), 2);
    EXPECT_EQ(list->Vocabulary().Get(0).GetValue(), "a");
    EXPECT_EQ(list->Vocabulary().Get(1).GetValue(), "a");
}

TEST(TemplatesReader, UniverseDefaults) {
    auto none = OnlyItem<TUniverseItem>("<Item ID=\"VarDoc_Universe\"/>");
    // Without a payload the model default stands: included in the universe.
    EXPECT_TRUE(none->GetDefault().IsIncludedInUniverse());
    auto withoutIncluded = OnlyItem<TUniverseItem>("<Item ID=\"VarDoc_Universe\"><UniverseItem/></Item>");
    // A UniverseItem without Included reads as not included.
    EXPECT_FALSE(withoutIncluded->GetDefault().IsIncludedInUniverse());
    auto full = OnlyItem<TUniverseItem>(
        "<Item ID=\"VarDoc_Universe\"><UniverseItem Included=\"TRUE\" URI=\"http://u\">"
        "<Text>Adults</Text><CtrlVocab><VocabItem Value=\"All persons\"/></CtrlVocab></UniverseItem></Item>");
    EXPECT_TRUE(full->GetDefault().IsIncludedInUniverse());
    // The Text and URI attribute together form the default's linked text.
    EXPECT_EQ(full->GetDefault().GetText().GetText(), "Adults");
    EXPECT_EQ(full->GetDefault().GetText().GetLink().GetURI(), "http://u");
    EXPECT_EQ(full->Vocabulary().Count(), 1);
    // Included accepts the same strict boolean values as other boolean attributes.
    EXPECT_EQ(ParseErrorOf(WithItems("<Item ID=\"VarDoc_Universe\"><UniverseItem Included=\"no\"/></Item>")),
              "\"no" + Bool);
}

TEST(TemplatesReader, RecordListDefaults) {
    auto producers = OnlyItem<TProducersItem>(
        "<Item ID=\"StudyDescription_Citation_ProductionStatement_Producers\"><ProducersItem>"
        "<Producer/><Producer Name=\"Institute\" Role=\"\"><Name>child ignored</Name></Producer>"
        "</ProducersItem></Item>");
    // A Producer with no attributes still adds an empty record. Name is read from the attribute,
    // and a child Name element is ignored.
    ASSERT_EQ(producers->GetDefault().Count(), 2);
    EXPECT_TRUE(producers->GetDefault().Get(0).Name.IsEmpty());
    EXPECT_EQ(producers->GetDefault().Get(1).Name.GetValue(), "Institute");

    auto fundings = OnlyItem<TFundingsItem>(
        "<Item ID=\"StudyDescription_Citation_ProductionStatement_Fundings\"><FundingsItem>"
        "<Funding Agency=\"Foundation\" Abbreviation=\"F\" GrantNumber=\"G-1\" Role=\"sponsor\"/>"
        "</FundingsItem></Item>");
    // Each Funding attribute lands in the field of the same name.
    const Dravono::TFunding funding = fundings->GetDefault().Get(0);
    EXPECT_EQ(funding.Agency.GetValue(), "Foundation");
    EXPECT_EQ(funding.Abbreviation.GetValue(), "F");
    EXPECT_EQ(funding.Role.GetValue(), "sponsor");
    EXPECT_EQ(funding.GrantNumber.GetValue(), "G-1");

    // An empty ProducersItem gives an empty list, here for a document-description field.
    EXPECT_EQ(OnlyItem<TProducersItem>("<Item ID=\"DocumentDescription_Citation_ProductionStatement_Producers\">"
                                       "<ProducersItem/></Item>")
                  ->GetDefault()
                  .Count(),
              0);
    // A StorageLoc child leaves the default list empty.
    EXPECT_EQ(OnlyItem<TStorageLocationsItem>(
                  "<Item ID=\"StudyDescription_AccessConditions_Availability_StorageLocations\">"
                  "<StorageLocationsItem><StorageLoc Name=\"Archive\"/></StorageLocationsItem></Item>")
                  ->GetDefault()
                  .Count(),
              0);
    auto contacts = OnlyItem<TContactsItem>(
        "<Item ID=\"StudyDescription_AccessConditions_UseStatement_Contacts\"><ContactsItem>"
        "<Contact Name=\"Desk\" Affiliation=\"Archive\" EMail=\"desk@example.org\" URI=\"http://c\"/>"
        "</ContactsItem></Item>");
    EXPECT_EQ(contacts->GetDefault().Get(0).EMail.GetValue(), "desk@example.org");
}

TEST(TemplatesReader, KeywordVocabularies) {
    auto keywords = OnlyItem<TKeywordsItem>(
        "<Item ID=\"StudyDescription_Scope_Keywords\"><KeywordsItem>"
        "<kw Text=\"income\" Vocab=\"ELSST\" VocabURI=\"http://v\"/>"
        "<KWCtrlVocab><KWVocabItem Value=\"\"><KWVocabItem Value=\"Work\"><KWVocabItem Value=\"Pay\"/>"
        "</KWVocabItem></KWVocabItem><KWVocabItem><KWVocabItem Value=\"dropped\"/></KWVocabItem>"
        "<KWVocabItem Value=\"Health\"/></KWCtrlVocab><KWCtrlVocab Name=\"second\"/></KeywordsItem></Item>");
    // The kw element becomes the single default keyword, with its VocabURI attribute.
    ASSERT_EQ(keywords->GetDefault().Count(), 1);
    EXPECT_EQ(keywords->GetDefault().Get(0).VocabURI.GetValue(), "http://v");
    const TCtrlKeywordsVocab& vocabulary = keywords->KeywordsVocabulary();
    EXPECT_TRUE(vocabulary.GetName().IsEmpty());
    EXPECT_TRUE(vocabulary.GetURI().IsEmpty());
    // At the top level, the KWVocabItem with Value "" is kept with its children. The one with no
    // Value attribute is dropped along with its child "dropped", which leaves two entries. The
    // second KWCtrlVocab, named "second", is not read, so the name and URI stay empty.
    ASSERT_EQ(vocabulary.ItemCount(), 2);
    EXPECT_TRUE(vocabulary.GetItem(0).GetValue().IsEmpty());
    // The path 0, 0, 0 runs "" → "Work" → "Pay".
    EXPECT_EQ(vocabulary.GetItem(0).GetItem(0).GetItem(0).GetValue().GetValue(), "Pay");
    EXPECT_EQ(vocabulary.GetItem(1).GetValue().GetValue(), "Health");

    auto named = OnlyItem<TKeywordsItem>("<Item ID=\"VarDoc_Concepts\"><KeywordsItem><KWCtrlVocab Name=\"N\" "
                                         "URI=\"http://n\"><KWVocabItem Value=\"k\"/></KWCtrlVocab></KeywordsItem></Item>");
    // The Name and URI attributes of the KWCtrlVocab become the vocabulary's own.
    EXPECT_EQ(named->KeywordsVocabulary().GetName().GetValue(), "N");
    EXPECT_EQ(named->KeywordsVocabulary().GetURI().GetValue(), "http://n");
    EXPECT_EQ(named->KeywordsVocabulary().ItemCount(), 1);
}

TEST(TemplatesReader, DeeplyNestedKeywordVocabularyReads) {
    // As deep as the parser reads a document (XML::MaxElementDepth), less the
    // elements around the vocabulary.
    constexpr int Depth = 900;
    // 900 opening tags followed by 900 closing tags form a single chain with one child per level.
    std::string nested;
    for (int i = 0; i < Depth; ++i)
        nested += "<KWVocabItem Value=\"k\">";
    for (int i = 0; i < Depth; ++i)
        nested += "</KWVocabItem>";
    auto item = OnlyItem<TKeywordsItem>("<Item ID=\"VarDoc_Concepts\"><KeywordsItem><KWCtrlVocab>" + nested +
                                        "</KWCtrlVocab></KeywordsItem></Item>");
    const TCtrlKeywordsVocabItem* node = &item->KeywordsVocabulary();
    int depth = 0;
    // Follows the only child at each level. A chain read in full gives one step per KWVocabItem,
    // 900 in all.
    while (node->ItemCount() == 1) {
        node = &node->GetItem(0);
        ++depth;
    }
    EXPECT_EQ(depth, Depth);
}

TEST(TemplatesReader, DateAndTimeSpanItemsIgnoreTheirPayload) {
    // The DateItem's year and Text are not read; only the resulting item kind is checked.
    auto date = OnlyItem<TDateItem>("<Item ID=\"VarDoc_EmbargoDate\"><DateItem y=\"2000\"><Text>x</Text></DateItem></Item>");
    EXPECT_EQ(date->GetKind(), 6);
    auto spans = OnlyItem<TTimeSpansItem>(
        "<Item ID=\"StudyDescription_Scope_SummaryDataDescription_TimePeriods\"><TimeSpansItem><Span/></TimeSpansItem></Item>");
    EXPECT_EQ(spans->GetKind(), 14);
}

} // namespace
