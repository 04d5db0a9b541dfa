/*
 * Checks TStudyScope and its TSummaryDataDescription, each read from an XML element through its
 * impl and written back by GetElement. ScopeOf builds the scope over a parsed element under a
 * DocTest owner, whose Notices count the change reports. The tests cover reading every field,
 * which unknown attributes and children survive writing, and the fixed order of the written
 * elements. They also show that empty lists and wrappers are left out, that setters notify up
 * through the scope, and that each constructor checks its element name.
 */
#include "DocumentationSupport.h"

#include "study/docs/StudyScopeImpl.h"
#include "study/docs/SummaryDataDescriptionImpl.h"

using namespace DocTest;

namespace {

// The owner is passed as a raw pointer, so it must outlive the returned scope.
std::unique_ptr<Dravono::TStudyScope> ScopeOf(TOwner& owner, const std::string& xml) {
    return std::make_unique<Dravono::TStudyScope>(new DravonoImpl::TStudyScopeImpl(&owner, Element(xml)));
}

TEST(StudyScope, RichElementRoundTripsAndAnswersEveryField) {
    TOwner owner;
    auto scope = ScopeOf(owner, R"(
<Scope Own="o">
  <Notes>scope notes</Notes>
  <SumDataDesc>
    <DataKind>survey data</DataKind>
    <Universe>adults</Universe>
    <AnalysisUnit>individual</AnalysisUnit>
    <GeoUnit>county</GeoUnit>
    <GeoCoverage Lost="x">Norway<ExtLink URI="http://no"/></GeoCoverage>
    <Countries Lost="x"><Country Name="Norway" Abbreviation="NO"/></Countries>
    <CollDates><TimeSpans><TimeSpan><StartDate y="2004" m="3"/><EndDate y="2004" m="5"/></TimeSpan></TimeSpans>
    </CollDates>
    <TimePeriods><!-- dropped --><TimeSpans Kept="k"><TimeSpan Cycle="1"><StartDate y="2003"/></TimeSpan>
      <Note/></TimeSpans></TimePeriods>
    <Unknown/>
  </SumDataDesc>
  <Abstract><ExtLink URI="http://abstract"/>What the study is about</Abstract>
  <Topics><Keywords><kw Text="politics" Vocab="ELSST"/></Keywords><Other/></Topics>
  <Keywords><kw Text="election"/><kw Text="turnout" VocabURI="http://v"/></Keywords>
</Scope>)");
    // Reading sends no notices.
    EXPECT_EQ(owner.Notices, 0);
    EXPECT_EQ(scope->GetKeywords().Count(), 2);
    EXPECT_EQ(scope->GetKeywords().Get(1).VocabURI.GetValue(), "http://v");
    EXPECT_EQ(scope->GetTopicClassifications().Get(0).Vocab.GetValue(), "ELSST");
    EXPECT_EQ(scope->GetAbstract().GetLink().GetURI().GetValue(), "http://abstract");
    EXPECT_EQ(scope->GetNotes().GetText().GetValue(), "scope notes");
    const Dravono::TSummaryDataDescription& summary = scope->GetSummaryDataDescription();
    ASSERT_EQ(summary.GetTimePeriods().Count(), 2);
    EXPECT_EQ(summary.GetTimePeriods().GetCycle(0).GetValue(), "1");
    EXPECT_EQ(summary.GetCollectionDates().GetEnd(0).GetMonth(), 5);
    EXPECT_EQ(summary.GetCountries().Get(0).Name.GetValue(), "Norway");
    EXPECT_EQ(summary.GetGeographicCoverage().Get(0).GetLink().GetURI().GetValue(), "http://no");
    EXPECT_EQ(summary.GetGeographicUnit().Get(0).GetText().GetValue(), "county");
    EXPECT_EQ(summary.GetAnalysisUnit().GetText().GetValue(), "individual");
    EXPECT_EQ(summary.GetUniverse().Get(0).GetText().GetValue(), "adults");
    EXPECT_EQ(summary.GetDataKind().GetText().GetValue(), "survey data");
    // Known children are written in a fixed order, whatever their order when read. Unknown
    // children of SumDataDesc go first, and the attributes Own and Kept are kept, as is Note
    // inside TimeSpans. The Lost attributes, the comment in TimePeriods and Other in Topics are
    // dropped.
    EXPECT_EQ(Text(scope->GetImpl()->GetElement()), Canonical(R"(
<Scope Own="o">
  <Keywords><kw Text="election"/><kw Text="turnout" VocabURI="http://v"/></Keywords>
  <Topics><Keywords><kw Text="politics" Vocab="ELSST"/></Keywords></Topics>
  <Abstract><ExtLink URI="http://abstract"/>What the study is about</Abstract>
  <SumDataDesc>
    <Unknown/>
    <TimePeriods><TimeSpans Kept="k"><TimeSpan Cycle="1"><StartDate y="2003"/></TimeSpan><Note/></TimeSpans>
    </TimePeriods>
    <CollDates><TimeSpans><TimeSpan><StartDate y="2004" m="3"/><EndDate y="2004" m="5"/></TimeSpan></TimeSpans>
    </CollDates>
    <Countries><Country Name="Norway" Abbreviation="NO"/></Countries>
    <GeoCoverage>Norway<ExtLink URI="http://no"/></GeoCoverage>
    <GeoUnit>county</GeoUnit>
    <AnalysisUnit>individual</AnalysisUnit>
    <Universe>adults</Universe>
    <DataKind>survey data</DataKind>
  </SumDataDesc>
  <Notes>scope notes</Notes>
</Scope>)"));
}

// Topics holding only an unknown child, an empty Keywords and empty period wrappers give no
// content, so no element is written at all.
TEST(StudyScope, EmptyListsAndWrappersAreNotWritten) {
    TOwner owner;
    auto scope = ScopeOf(owner, "<Scope><Topics><Other/></Topics><Keywords/><SumDataDesc><TimePeriods/>"
                                "<CollDates><TimeSpans/></CollDates></SumDataDesc></Scope>");
    EXPECT_FALSE(scope->HasContent());
    EXPECT_EQ(scope->GetImpl()->GetElement(), nullptr);
}

// The empty GeoCoverage is still read as an item, giving three, but only items with content are
// written.
TEST(SummaryDataDescription, RepeatedLinkedTextsAreReadInOrderAndWrittenPerItemWithContent) {
    TOwner owner;
    auto scope = ScopeOf(owner, "<Scope><SumDataDesc><GeoCoverage>a</GeoCoverage><GeoCoverage/>"
                                "<GeoCoverage>c</GeoCoverage><Universe>u</Universe></SumDataDesc></Scope>");
    auto& summary = scope->GetSummaryDataDescription();
    ASSERT_EQ(summary.GetGeographicCoverage().Count(), 3);
    EXPECT_EQ(summary.GetGeographicCoverage().Get(2).GetText().GetValue(), "c");
    EXPECT_EQ(
        Text(summary.GetImpl()->GetElement()),
        "<SumDataDesc><GeoCoverage>a</GeoCoverage><GeoCoverage>c</GeoCoverage><Universe>u</Universe></SumDataDesc>");
}

// Each setter on the summary or the scope sends one notice, even when the stored TimeSpans value
// is unchanged. Clearing GeoUnit leaves the scope without content. A keyword with empty vocabulary
// fields is written with only its Text attribute.
TEST(SummaryDataDescription, SettersNotifyUpThroughTheScope) {
    TOwner owner;
    auto scope = ScopeOf(owner, "<Scope><SumDataDesc><GeoUnit>x</GeoUnit></SumDataDesc></Scope>");
    auto& summary = scope->GetSummaryDataDescription();
    summary.SetGeographicUnit(Dravono::TLinkedTextList());
    EXPECT_EQ(summary.GetGeographicUnit().Count(), 0);
    EXPECT_EQ(owner.Notices, 1);
    EXPECT_FALSE(scope->HasContent());

    Dravono::TTimeSpans spans(summary.GetTimePeriods());
    summary.SetTimePeriods(spans);
    EXPECT_EQ(owner.Notices, 2);
    summary.SetDataKind(Dravono::TLinkedText("kind"));
    EXPECT_EQ(owner.Notices, 3);

    Dravono::TKeywords keywords;
    keywords.Add({"k", "", ""});
    scope->SetTopicClassifications(keywords);
    EXPECT_EQ(owner.Notices, 4);
    EXPECT_EQ(Text(scope->GetImpl()->GetElement()),
              R"(<Scope><Topics><Keywords><kw Text="k"/></Keywords></Topics><SumDataDesc><DataKind>kind</DataKind>)"
              R"(</SumDataDesc></Scope>)");
}

// Each constructor checks the element's name, and the failed check's message names the constructor
// that refused it.
TEST(StudyScope, ConstructorChecks) {
    TCatchFailedChecks checks;
    TOwner owner;
    auto wrong = Parse("<Summary/>");
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::TSummaryDataDescriptionImpl impl(&owner, wrong.get()); })
                  .find("Expected 'SumDataDesc' element, got 'Summary' element.\n"
                        "Function=TSummaryDataDescriptionImpl::TSummaryDataDescriptionImpl"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TStudyScopeImpl impl(&owner, wrong.get());
              }).find("Expected 'Scope' element, got 'Summary' element."),
              std::string::npos);
}

} // namespace
