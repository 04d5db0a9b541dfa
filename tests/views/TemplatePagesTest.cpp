// Pages laid out by a template, on small fixtures: the value lines of list
// kinds, what counts as content for the study tree, and template items that
// the pages skip (a field of another level, a field without accessor).

#include "OpenedStudy.h"

#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Resources.h"
#include "templates/TabItems.h"
#include "views/DocumentationPages.h"
#include "views/FileDescriptionPages.h"
#include "views/VariablePages.h"

#include <gtest/gtest.h>

namespace {

using namespace Views;

// Every page opens with this font frame and closes with FrameEnd, so a page that shows nothing
// equals Frame + FrameEnd.
const std::string Frame = "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";
const std::string FrameEnd = "</font>\n";

// One template whose tabs each hold a case. DocDesc tab 0 has a link without text; tab 1 has items
// of the variable and dataset levels; tab 2 has a flag; tab 3 has items with empty or absent data.
// The file and variable tabs each mix a study-level item with their own.
const std::string TestTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<Templates><Template Name="Test">
  <DocDesc><TabGroup>
    <Tab Name="Link only"><Item ID="DocumentDescription_Guide" Label="Guide"/></Tab>
    <Tab Name="Other levels">
      <Item ID="VarDoc_LiteralQuestion" Label="Question"/>
      <Item ID="FileDescription_FileContents" Label="Contents"/>
    </Tab>
    <Tab Name="Flag"><Item ID="StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Required" Label="Permission"/></Tab>
    <Tab Name="Empty"><Item ID="DocumentDescription_Notes" Label="Notes"/><Item ID="DocumentDescription_Citation_ProductionStatement_ProductionDate"/></Tab>
  </TabGroup></DocDesc>
  <StudyDesc><TabGroup>
    <Tab Name="Lists">
      <Item ID="StudyDescription_Citation_ProductionStatement_Producers" Label="Producers"/>
      <Item ID="StudyDescription_Citation_ProductionStatement_Fundings" Label="Fundings"/>
      <Item ID="StudyDescription_Scope_SummaryDataDescription_TimePeriods" Label="Periods"/>
      <Item ID="StudyDescription_Scope_Abstract" Label="Abstract"/>
    </Tab>
  </TabGroup></StudyDesc>
  <FileDesc><TabGroup>
    <Tab Name="File">
      <Item ID="StudyDescription_Scope_Abstract" Label="Abstract"/>
      <Item ID="FileDescription_FileContents" Label="Contents"/>
    </Tab>
  </TabGroup></FileDesc>
  <VarDesc><TabGroup>
    <Tab Name="Var">
      <Item ID="StudyDescription_Scope_Abstract" Label="Abstract"/>
      <Item ID="FileDescription_FileContents" Label="Contents"/>
      <Item ID="VarDoc_LiteralQuestion" Label="Question"/>
    </Tab>
  </TabGroup></VarDesc>
</Template></Templates>)";

// Builds on SmallStudy with documentation picked for edge cases. These include a link without
// text, empty Notes, a producer with an empty Name, fundings with one part or none, time spans
// lacking parts, and text that needs HTML escapes.
StudyWriter::TStudy EdgeStudy() {
    StudyWriter::TStudy study = StudyWriter::SmallStudy();
    study.DocumentDescription = StudyWriter::XmlTextBlock(
        R"(<DocDesc><Guide><ExtLink URI="http://example.org/guide"/></Guide><Notes></Notes></DocDesc>)");
    study.StudyDescription = StudyWriter::XmlTextBlock(R"(<StudyDesc>
  <Citation><ProdStmt>
    <Producers><Producer Name="" Abbreviation="X"/></Producers>
    <Fundings>
      <Funding Agency="A &amp; B" GrantNumber="G-1"/>
      <Funding Agency="Only agency"/>
      <Funding GrantNumber="Only grant"/>
      <Funding Role="neither"/>
    </Fundings>
  </ProdStmt></Citation>
  <Scope><Abstract>A &lt; B &amp; "C"</Abstract><SumDataDesc><TimePeriods><TimeSpans>
    <TimeSpan><EndDate y="2004"/></TimeSpan>
    <TimeSpan Cycle="wave &lt;2&gt;"><StartDate y="2004" m="1"/><EndDate y="2005"/></TimeSpan>
    <TimeSpan Cycle="cycle only"/>
  </TimeSpans></TimePeriods></SumDataDesc></Scope>
</StudyDesc>)");
    // Only the first dataset gets a file description, and only its first variable gets
    // documentation.
    study.Datasets[0].FileDescription = StudyWriter::XmlTextBlock(
        R"(<FileDesc><FileName>people</FileName><FileContents>Persons</FileContents></FileDesc>)");
    study.Datasets[0].Variables[0]->Documentation =
        StudyWriter::XmlTextBlock(R"(<VarDoc><LitQuest>How old are you?</LitQuest></VarDoc>)");
    return study;
}

class TemplatePages : public ::testing::Test {
public:
    // MOpened is initialised before this body runs, so the templates attach to the already opened
    // edge study.
    TemplatePages() { MOpened.UseTemplates(TestTemplates); }

    const Templates::TTemplate& Template() const { return MOpened.Templates->Template(0); }
    // Renders DocDesc tab index as a full page, frame included.
    std::string DocTab(int index) const {
        return GetTabAsHTML(MOpened.Study, Template().DocDesc(), index, *MOpened.Catalogue, *MOpened.Registry);
    }
    // Whether the tab has content, which decides whether it gets a node in the study tree.
    bool DocTabHasContent(int index) const {
        return HasTabContent(MOpened.Study, Template().DocDesc().Tab(index), *MOpened.Registry);
    }

    TOpenedStudy MOpened{EdgeStudy()};
};

// The producer with an empty Name still writes an empty line. Fundings join grant and agency with
// " - ", grant first, and the funding with only a Role writes no line. A span without a start
// begins with " - ", and a span with only a Cycle writes an empty line. The abstract shows <, &
// and " escaped.
TEST_F(TemplatePages, ListKindsWriteOneLinePerRecordAndJoinParts) {
    EXPECT_EQ(GetTabAsHTML(MOpened.Study, Template().StudyDesc(), 0, *MOpened.Catalogue, *MOpened.Registry),
              Frame +
                  "<h5>Producers</h5>\n<br/>\n"
                  "<h5>Fundings</h5>\nG-1 - A &amp; B<br/>\nOnly agency<br/>\nOnly grant<br/>\n"
                  "<h5>Periods</h5>\n - 2004<br/>\n2004-01 - 2005 - wave &lt;2><br/>\n<br/>\n"
                  "<h5>Abstract</h5>\nA &lt; B &amp; &quot;C&quot;<br/>\n" +
                  FrameEnd);
}

TEST_F(TemplatePages, ContentDecidesWhichTabsGetANode) {
    const struct {
        int Tab;
        bool HasContent;
        std::string Page;
    } cases[] = {
        // A link without text is content, yet writes nothing.
        {0, true, Frame + FrameEnd},
        // Fields of the variable and dataset level are skipped on a study tab.
        {1, false, Frame + FrameEnd},
        // A flag always shows.
        {2, true, Frame + "<h5>Permission</h5>\nYes<br/>\n" + FrameEnd},
        {3, false, Frame + FrameEnd},
    };
    // Each tab is checked for both content and output, with the tab index reported on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(DocTabHasContent(c.Tab), c.HasContent) << c.Tab;
        EXPECT_EQ(DocTab(c.Tab), c.Page) << c.Tab;
    }
}

TEST_F(TemplatePages, FieldsOfAnotherLevelAreSkippedOnFileAndVariablePages) {
    // Dataset 1 shows its Contents, while the study-level Abstract item is skipped.
    EXPECT_EQ(GetFileDescAsHTML(MOpened.Study, 1, *MOpened.Templates, *MOpened.Catalogue, *MOpened.Registry),
              Frame + "<h5>Contents</h5>\nPersons<br/>\n" + FrameEnd);
    EXPECT_TRUE(HasFileDescTabContent(MOpened.Study, 1, Template().FileDesc().Tab(0), *MOpened.Registry));
    // The same tab has no content for dataset 2, which EdgeStudy leaves as SmallStudy built it.
    EXPECT_FALSE(HasFileDescTabContent(MOpened.Study, 2, Template().FileDesc().Tab(0), *MOpened.Registry));
    // Variable 1 shows only its question, as Abstract and Contents belong to other levels.
    EXPECT_EQ(GetVarDocAsHTML(MOpened.Study, 1, *MOpened.Templates, *MOpened.Catalogue, *MOpened.Registry),
              Frame + "<h5>Question</h5>\nHow old are you?<br/>\n" + FrameEnd);
}

// IDs that the registry has no accessor for give no content, and GetTabContent then writes nothing
// at all, not even the frame.
TEST_F(TemplatePages, ItemWithoutAccessorIsSkipped) {
    Templates::TTab tab;
    tab.AddItem(Memory::TShared<Templates::TTabItem>(new Templates::TAttributeItem("NoSuchField")));
    tab.AddItem(Memory::TShared<Templates::TTabItem>(new Templates::TBooleanItem("NoSuchFlag")));
    EXPECT_FALSE(HasTabContent(MOpened.Study, tab, *MOpened.Registry));
    std::ostringstream out;
    GetTabContent(out, MOpened.Study, tab, *MOpened.Catalogue, *MOpened.Registry);
    EXPECT_EQ(out.str(), "");
}

TEST_F(TemplatePages, GroupWithoutTabsIsAFrameOnlyPage) {
    Templates::TTabGroup empty;
    // A group without tabs still writes the frame.
    EXPECT_EQ(GetTabGroupAsHTML(MOpened.Study, empty, *MOpened.Catalogue, *MOpened.Registry), Frame + FrameEnd);
}

} // namespace
