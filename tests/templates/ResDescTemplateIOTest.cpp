/*
 * Tests the reader for template documents. XML text goes through ReadTemplates together with one
 * shared registry of field editors, and the tests inspect the templates, tabs and items that come
 * out. The registry decides which item type each ID becomes and whether its line breaks are folded
 * into spaces, and IDs it does not know are dropped. Other tests cover template dates that cannot
 * be read, the exact messages for damaged documents, and reading the same document from a named
 * block inside a study file made by the study writer.
 */
#include "templates/resdesc/ResDescTemplateIO.h"

#include "foundation/TempFolder.h"
#include "study/Study.h"
#include "studywriter/StudyWriter.h"
#include "studywriter/TemplatesDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace ResDescTemplates;

// Built once and shared by every test in the file; each read checks item IDs against it and takes
// each item's type from it.
const std::unique_ptr<TItemEditManager> Registry(CreateItemEditManager());

std::unique_ptr<TTemplates> Read(const std::string& text) { return ResDescTemplateIO::ReadTemplates(text, *Registry); }

// A document of one template "T" whose one tab holds the items.
std::string WithItems(const std::string& items) {
    // Uses version "1.01", the version named in the reader's version error; the first test shows
    // "1.00" is read as well.
    return "<ResDescTemplates BackVersion=\"1.01\"><Template Name=\"T\"><Tabs><TabGroup><Tab Name=\"General\">" +
           items + "</Tab></TabGroup></Tabs></Template></ResDescTemplates>";
}

// Does no checks, so it is only valid when the first template has a tab group holding at least one
// tab.
const TTab& FirstTab(const TTemplates& templates) { return templates.Template(0).TabGroup().Tab(0); }

// Returns the message of the first EException that reading throws, or an empty string when the
// document is read.
std::string ErrorOf(const std::string& text) {
    try {
        Read(text);
    } catch (const Exceptions::EException& e) {
        return e.what();
    }
    return "";
}

TEST(ResDescTemplateIO, ReadsTemplatesTabsAndItems) {
    auto templates =
        Read("<?xml version='1.0' encoding='UTF-8'?>"
             "<ResDescTemplates BackVersion=\"1.00\" Default=\"Library\">"
             " <Template Name=\"Library\" Version=\"2.1\" Author=\"Ann\" Organization=\"Archive\">"
             "  <Description>For libraries</Description><Created y=\"2004\" m=\"2\" d=\"29\"/><Modified y=\"2005\"/>"
             "  <Tabs><TabGroup>"
             "   <Tab Name=\"Identification\">"
             "    <Item ID=\"Titles_Title\" Label=\"Name\" Fixed=\"TRUE\" Mandatory=\"FALSE\">"
             "     <Definition>def</Definition><Purpose>pur</Purpose><Notes>not</Notes>"
             "     <NotToBeConfusedWith>conf</NotToBeConfusedWith><Examples>ex</Examples>"
             "     <SingleLineItem><Text>Untitled</Text><CtrlVocab><VocabItem Value=\"A\"/><VocabItem/>"
             "      <VocabItem Value=\"\"/><VocabItem Value=\"A\"/></CtrlVocab></SingleLineItem>"
             "    </Item>"
             "    <Item ID=\"No_Such_Field\"/><Item ID=\"\"/>"
             "    <Item ID=\"ResDescDates_Valid\"><DateItem y=\"2004\"/></Item>"
             "    <Item ID=\"Titles_Title\"/>"
             "   </Tab>"
             "   <Tab><Item ID=\"unknown\"/></Tab>"
             "  </TabGroup><TabGroup><Tab Name=\"ignored\"/></TabGroup></Tabs>"
             " </Template>"
             " <Template Name=\"Plain\"/>"
             "</ResDescTemplates>");
    // Plain has no Tabs element and is still counted; the damaged cases show that an empty Tabs
    // element is refused, but a missing one is not.
    ASSERT_EQ(templates->Count(), 2);
    EXPECT_EQ(templates->GetDefault().GetValue(), "Library");
    const TTemplate& library = templates->Template(0);
    EXPECT_EQ(library.GetVersion().GetValue(), "2.1");
    EXPECT_EQ(library.GetAuthor().GetValue(), "Ann");
    EXPECT_EQ(library.GetOrganization().GetValue(), "Archive");
    EXPECT_EQ(library.GetDescription().GetValue(), "For libraries");
    EXPECT_EQ(library.GetCreated().GetDay(), 29);
    // Modified gives only a year, so the month stays absent instead of getting a default.
    EXPECT_TRUE(library.GetModified().HasYear() && !library.GetModified().HasMonth());
    // Only the first TabGroup is read: its two tabs count, including the one with no Name, and the
    // tab in the second group is ignored.
    ASSERT_EQ(library.TabGroup().TabCount(), 2);
    // The nameless tab held only an unknown ID, which is dropped, leaving the tab empty but
    // present.
    EXPECT_EQ(library.TabGroup().Tab(1).ItemCount(), 0) << "a tab whose items are all dropped stays";

    const TTab& tab = library.TabGroup().Tab(0);
    EXPECT_EQ(tab.GetName().GetValue(), "Identification");
    // Of six Item elements, No_Such_Field and the empty ID are dropped and the repeated
    // Titles_Title is kept; an Item with no ID attribute at all is refused instead.
    ASSERT_EQ(tab.ItemCount(), 3) << "unknown and empty IDs are dropped, repeated IDs kept";
    // Item is used through operator->, so it yields something pointer-like; casting the
    // dereferenced item by reference throws std::bad_cast if the registry chose another type.
    const auto& title = dynamic_cast<const TSingleLineItem&>(*tab.Item(0).operator->());
    EXPECT_EQ(title.GetLabel().GetValue(), "Name");
    EXPECT_EQ(title.GetText().GetValue(), "Untitled");
    EXPECT_EQ(title.GetDefinition().GetValue(), "def");
    EXPECT_EQ(title.GetPurpose().GetValue(), "pur");
    EXPECT_EQ(title.GetNotes().GetValue(), "not");
    EXPECT_EQ(title.GetNotToBeConfusedWith().GetValue(), "conf");
    EXPECT_EQ(title.GetExamples().GetValue(), "ex");
    EXPECT_TRUE(title.IsFixed());
    EXPECT_FALSE(title.IsMandatory());
    // Of four VocabItems, the one without Value and the one with an empty Value are skipped, and
    // the repeated "A" is kept, which leaves two.
    ASSERT_EQ(title.Vocabulary().Count(), 2) << "VocabItems without Value or with an empty one are skipped";
    EXPECT_EQ(tab.Item(1)->GetKind(), 6);
    EXPECT_EQ(tab.Item(2)->GetID().GetValue(), "Titles_Title");
    // Plain has no Tabs element, so its tab group holds no tabs.
    EXPECT_EQ(templates->Template(1).TabGroup().TabCount(), 0);
}

TEST(ResDescTemplateIO, TheRegistryDecidesTheKindAndTheFolding) {
    // Each element name here disagrees with what the registry holds for the ID, and the results
    // show the registry's choice wins, both for the item type and for the line handling.
    auto templates = Read(WithItems(
        "<Item ID=\"Titles_Title\"><MultiLineListItem><Text><![CDATA[a\nb]]></Text><Text>c</Text>"
        "</MultiLineListItem></Item>"
        "<Item ID=\"Description_Abstract\"><MultiLineItem><Text><![CDATA[a\nb]]></Text></MultiLineItem></Item>"
        "<Item ID=\"Subjects_Keywords\"><SingleLineListItem><Text><![CDATA[x\ny]]></Text><Text/><Text>z</Text>"
        " <CtrlVocab><VocabItem Value=\"p&#13;&#10;q\"/></CtrlVocab></SingleLineListItem></Item>"
        "<Item ID=\"Creators\"><SingleLineListItem><Text><![CDATA[x\ny]]></Text></SingleLineListItem></Item>"
        "<Item ID=\"Coverage_TemporalDateCapturePeriods\"/>"));
    const TTab& tab = FirstTab(*templates);
    ASSERT_EQ(tab.ItemCount(), 5);
    // Titles_Title is read as a single-line item although it is written as a multi-line list, so
    // its CDATA break becomes one space and only the first Text is used.
    EXPECT_EQ(dynamic_cast<const TSingleLineItem&>(*tab.Item(0).operator->()).GetText().GetValue(), "a b");
    // Description_Abstract stays multi-line, so its break is kept instead of folded.
    EXPECT_EQ(dynamic_cast<const TMultiLineItem&>(*tab.Item(1).operator->()).GetText().GetValue(), "a\r\nb")
        << "CDATA texts hold their line breaks as CR LF";
    const auto& keywords = dynamic_cast<const TSingleLineListItem&>(*tab.Item(2).operator->());
    // The empty Text element stays as an empty entry, so three Text elements give three entries.
    ASSERT_EQ(keywords.GetList().Count(), 3);
    EXPECT_EQ(keywords.GetList().Get(0).GetValue(), "x y");
    EXPECT_EQ(keywords.GetList().Get(1).GetValue(), "");
    ASSERT_EQ(keywords.Vocabulary().Count(), 1);
    // The vocabulary value's CR LF, written as character references, is folded into one space just
    // as the texts are.
    EXPECT_EQ(keywords.Vocabulary().Get(0).GetValue(), "p q");
    const auto& creators = dynamic_cast<const TMultiLineListItem&>(*tab.Item(3).operator->());
    // Creators is written as a single-line list but read as a multi-line list, so its break
    // survives as CR LF.
    EXPECT_EQ(creators.GetList().Get(0).GetValue(), "x\r\ny");
    // An Item with no content element still gives an item of the type the registry holds for that
    // ID.
    EXPECT_EQ(tab.Item(4)->GetKind(), 7);
}

TEST(ResDescTemplateIO, TemplateDatesThatCannotBeReadAreEmpty) {
    // Each pair is a set of Created attributes and the text expected back; an empty text means the
    // whole date is dropped, as with a bad month, a missing year, or a leap day in a year that has
    // none.
    const std::pair<const char*, const char*> dates[] = {
        {"y=\"2004\" m=\"13\"", ""},
        {"y=\"1500\"", ""},
        {"y=\"abc\"", ""},
        {"m=\"5\"", ""},
        {"y=\"2003\" m=\"2\" d=\"29\"", ""},
        {"y=\"2004\" m=\"2\" d=\"29\"", "2004-2-29"},
        {"y=\"2004\" d=\"3\"", "2004"},
    };
    for (const auto& [attributes, expected] : dates) {
        auto templates = Read(std::string("<ResDescTemplates BackVersion=\"1.01\"><Template Name=\"T\"><Created ") +
                              attributes + "/></Template></ResDescTemplates>");
        const Utils::TDate& date = templates->Template(0).GetCreated();
        // Month and day are printed only when a month is present, so the last case shows that a
        // day given without a month leaves just the year.
        std::string text = date.HasYear() ? std::to_string(date.GetYear()) : "";
        if (date.HasMonth())
            text += "-" + std::to_string(date.GetMonth()) + "-" + std::to_string(date.GetDay());
        EXPECT_EQ(text, expected) << attributes;
    }
}

TEST(ResDescTemplateIO, RefusesDamagedDocumentsWithTheirMessages) {
    // Each pair is a document and the exact message it must raise. The version is compared as
    // text, so a leading space is refused. A Default attribute that is present must name an
    // existing template, even when it is empty.
    const std::pair<std::string, std::string> cases[] = {
        {"<ResDescTemplates BackVersion=\"1.01\">", "Parsing failed at line 1 column "},
        {"<Templates BackVersion=\"1.01\"/>", "Root element!=\"ResDescTemplates\"."},
        {"<ResDescTemplates/>", "Root element is missing attribute \"BackVersion\"."},
        {"<ResDescTemplates BackVersion=\"1.02\"/>", "Wrong version (1.02), \"1.01\" expected."},
        {"<ResDescTemplates BackVersion=\" 1.01\"/>", "Wrong version ( 1.01), \"1.01\" expected."},
        {"<ResDescTemplates BackVersion=\"1.01\"/>",
         "'Templates' element must at least contain one 'Template' element."},
        {"<ResDescTemplates BackVersion=\"1.01\"><Template/></ResDescTemplates>",
         "'Template' element is missing the Name attribute."},
        {"<ResDescTemplates BackVersion=\"1.01\"><Template Name=\"\"/></ResDescTemplates>",
         "Template name cannot be empty."},
        {"<ResDescTemplates BackVersion=\"1.01\"><Template Name=\"T\"/><Template Name=\"T\"/></ResDescTemplates>",
         "Template 'T' occurred more than once."},
        {"<ResDescTemplates BackVersion=\"1.01\" Default=\"\"><Template Name=\"T\"/></ResDescTemplates>",
         "Could not find the default template named ''."},
        {"<ResDescTemplates BackVersion=\"1.01\"><Template Name=\"T\"><Tabs/></Template></ResDescTemplates>",
         "'TabGroup' element is missing."},
        {WithItems("<Item/>"), "'Item' element is missing the ID attribute."},
        {WithItems("<Item ID=\"Titles_Title\" Fixed=\"true\"/>"),
         "\"true\" is not a legal value for a boolean attribute."},
        // The second template is read whole before its name is compared.
        {"<ResDescTemplates BackVersion=\"1.01\"><Template Name=\"T\"/><Template Name=\"T\"><Tabs/></Template>"
         "</ResDescTemplates>",
         "'TabGroup' element is missing."},
    };
    for (const auto& [text, message] : cases) {
        const std::string error = ErrorOf(text);
        // A message ending in a space is only a prefix, because the parser adds the column number
        // after it.
        if (message.ends_with(" "))
            EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        else
            EXPECT_EQ(error, message) << text;
    }
}

TEST(ResDescTemplateIO, ReadsTheStudysNamedBlock) {
    TTempFolder folder;
    const std::string path = folder.Path("study.Dravono");
    // Writes a fresh study to the same path on every call, with the templates block when block is
    // given or no named block when it is null, then opens that study and reads templates from it.
    auto readFrom = [&](const std::string* block) {
        StudyWriter::TStudy study;
        if (block)
            study.NamedData.push_back({StudyWriter::ResDescTemplatesID, 0, 0, *block});
        StudyWriter::Write(study, path);
        Dravono::TStudy opened(FileUtils::TFileName(path), true);
        return ResDescTemplateIO::ReadStudyTemplates(opened, *Registry);
    };
    // A study without the block gives a null result, not an exception.
    EXPECT_EQ(readFrom(nullptr), nullptr);
    const std::string empty;
    // An empty block gives a null result as well, like a missing one.
    EXPECT_EQ(readFrom(&empty), nullptr);
    const std::string document = WithItems("<Item ID=\"Creators\"/>");
    auto templates = readFrom(&document);
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(FirstTab(*templates).Item(0)->GetKind(), 3);

    // The writer's sample names only known fields, so every item stays.
    templates = readFrom(&StudyWriter::ResDescTemplatesSample());
    ASSERT_EQ(templates->Count(), 2);
    EXPECT_EQ(templates->GetDefault().GetValue(), "Library Resource Template");
    const TTabGroup& group = templates->Template(0).TabGroup();
    // Counts every item across all tabs of the first template and collects the distinct item
    // kinds; both expected totals come from the writer's sample document.
    int items = 0;
    std::set<int> kinds;
    for (int t = 0; t < group.TabCount(); ++t)
        for (int i = 0; i < group.Tab(t).ItemCount(); ++i, ++items)
            kinds.insert(group.Tab(t).Item(i)->GetKind());
    EXPECT_EQ(items, 23);
    EXPECT_EQ(kinds.size(), 8u);
}

} // namespace
