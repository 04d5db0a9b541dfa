/*
 * Covers the document, study and file descriptions, each built from an element over a counting
 * owner, a study owner or a dataset owner. Tests read stored elements and compare the rebuilt text
 * against the writer's table order. They follow a change down the tree to see the owner's counter
 * rise once and the element rebuilt, and feed whitespace-only blocks to confirm they count as
 * empty. The last test checks the element-name and owner checks of the constructors.
 */
#include "DocumentationSupport.h"

#include "foundation/XmlWriter.h"
#include "study/docs/DocumentDescriptionImpl.h"
#include "study/docs/FileDescriptionImpl.h"
#include "study/docs/StudyDescriptionImpl.h"
#include "study/docs/SummaryDataDescriptionImpl.h"

using namespace DocTest;

namespace {

// The element as a study block holds it: written one node per line, then parsed,
// so that whitespace between the tags comes back as empty character data.
XML::TElement* AsStoredBlock(const std::string& xml) {
    std::ostringstream stream;
    Parse(xml)->Write(stream, "", true, true);
    return Element(stream.str());
}

// The unknown attribute a and child X are kept and written first, and the second Citation is kept
// while the first is read. The attribute Lost and the comment inside DocSource are dropped, unlike
// DocDesc's own extra attribute.
TEST(DocumentDescription, RichElementRoundTrips) {
    TStudyOwner study;
    DravonoImpl::TDocumentDescriptionImpl description(&study, Element(R"(
<DocDesc a="1">
  <X/>
  <Notes>doc notes</Notes>
  <DocSource Lost="yes"><Citation><TitleStmt Title="Source"/></Citation><!-- dropped --></DocSource>
  <Status><ExtLink URI="http://status"/>final</Status>
  <Guide Lang="en">guide text</Guide>
  <Citation><TitleStmt Title="Documentation"/></Citation>
  <Citation><TitleStmt Title="Second, kept"/></Citation>
</DocDesc>)"));
    EXPECT_EQ(Text(description.GetElement()), Canonical(R"(
<DocDesc a="1">
  <X/>
  <Guide Lang="en">guide text</Guide>
  <Citation><TitleStmt Title="Second, kept"/></Citation>
  <Citation><TitleStmt Title="Documentation"/></Citation>
  <Status><ExtLink URI="http://status"/>final</Status>
  <DocSource><Citation><TitleStmt Title="Source"/></Citation></DocSource>
  <Notes>doc notes</Notes>
</DocDesc>)"));
    // The children come in yet another order, and the source citation spans a newline, which reads
    // as character data.
    Dravono::TDocumentDescription handle(new DravonoImpl::TDocumentDescriptionImpl(&study, Element(R"(
<DocDesc><Guide>g</Guide><Status>s</Status><Notes>n</Notes><DocSource><Citation><TitleStmt Title="Source"/>
</Citation></DocSource><Citation><TitleStmt Title="Doc"/></Citation></DocDesc>)")));
    EXPECT_EQ(handle.GetCitation().GetTitleStatement().GetTitle().GetValue(), "Doc");
    EXPECT_EQ(handle.GetDocSource().GetTitleStatement().GetTitle().GetValue(), "Source");
    EXPECT_EQ(handle.GetGuide().GetText().GetValue(), "g");
    EXPECT_EQ(handle.GetStatus().GetText().GetValue(), "s");
    EXPECT_EQ(handle.GetNotes().GetText().GetValue(), "n");
    // Only reading happened, so the study counter stays at 0.
    EXPECT_EQ(study.DocumentDescription, 0);
}

// Starts with no element; one is built only once something is set.
TEST(DocumentDescription, ChangesReachTheStudyAndRebuildTheElement) {
    TStudyOwner study;
    Dravono::TDocumentDescription description(new DravonoImpl::TDocumentDescriptionImpl(&study));
    EXPECT_EQ(description.GetImpl()->GetElement(), nullptr);
    description.SetGuide(Dravono::TLinkedText("guide"));
    EXPECT_EQ(study.DocumentDescription, 1);
    // A change two levels down, in the source citation's title, still reaches the study.
    description.GetDocSource().GetTitleStatement().SetTitle("Source");
    EXPECT_EQ(study.DocumentDescription, 2);
    XML::TElement* built = description.GetImpl()->GetElement();
    EXPECT_EQ(
        Text(built),
        R"(<DocDesc><Guide>guide</Guide><DocSource><Citation><TitleStmt Title="Source"/></Citation></DocSource></DocDesc>)");
    // Setting the same title again keeps the built element and adds no notice, but setting the
    // same guide text still counts, as linked texts do in the citation.
    description.GetDocSource().GetTitleStatement().SetTitle("Source");
    EXPECT_EQ(description.GetImpl()->GetElement(), built);
    EXPECT_EQ(study.DocumentDescription, 2);
    description.SetGuide(description.GetGuide());
    EXPECT_EQ(study.DocumentDescription, 3);
}

// Every child is empty or holds only empty children, and the stored form adds whitespace between
// the tags; none of it counts as content.
TEST(DocumentDescription, WhitespaceOfAStoredBlockIsNoContent) {
    TStudyOwner study;
    DravonoImpl::TDocumentDescriptionImpl description(
        &study, AsStoredBlock("<DocDesc><Citation><TitleStmt/></Citation><DocSource><Citation/></DocSource>"
                              "<Guide><ExtLink/></Guide></DocDesc>"));
    EXPECT_FALSE(description.HasContent());
    EXPECT_EQ(description.GetElement(), nullptr);
    // An empty DocSource with no whitespace around it is no content either.
    DravonoImpl::TDocumentDescriptionImpl withSource(&study, Element("<DocDesc><DocSource/></DocDesc>"));
    EXPECT_FALSE(withSource.HasContent());
}

// The children arrive reversed with a whitespace-only Scope; the getters find each one, and the
// writer restores its own order and leaves Scope out.
TEST(StudyDescription, ReadsChildrenInAnyOrderAndWritesThemInTableOrder) {
    TStudyOwner study;
    Dravono::TStudyDescription description(new DravonoImpl::TStudyDescriptionImpl(&study, AsStoredBlock(R"(
<StudyDesc>
  <OtherStudyMaterials><References><OtherMaterials><OtherMaterial Title="R"/></OtherMaterials></References>
  </OtherStudyMaterials>
  <Methodology><TimeMethod>panel</TimeMethod></Methodology>
  <Scope/>
  <AccessConditions><Notes>open</Notes></AccessConditions>
  <Citation><TitleStmt Title="Study"/></Citation>
</StudyDesc>)")));
    EXPECT_EQ(description.GetCitation().GetTitleStatement().GetTitle().GetValue(), "Study");
    EXPECT_EQ(description.GetMethodology().GetTimeMethod().GetText().GetValue(), "panel");
    EXPECT_EQ(description.GetAccessConditions().GetNotes().GetText().GetValue(), "open");
    EXPECT_EQ(description.GetOtherStudyMaterials().GetReferences().Get(0).GetTitle().GetValue(), "R");
    EXPECT_FALSE(description.GetScope().HasContent());
    EXPECT_EQ(Text(description.GetImpl()->GetElement()), Canonical(R"(
<StudyDesc>
  <Citation><TitleStmt Title="Study"/></Citation>
  <Methodology><TimeMethod>panel</TimeMethod></Methodology>
  <AccessConditions><Notes>open</Notes></AccessConditions>
  <OtherStudyMaterials><References><OtherMaterials><OtherMaterial Title="R"/></OtherMaterials></References>
  </OtherStudyMaterials>
</StudyDesc>)"));
    EXPECT_EQ(study.StudyDescription, 0);
}

// A change three levels down, in the summary's country list, notifies the study once, and the text
// shows Countries written ahead of DataKind.
TEST(StudyDescription, AChangeDeepDownDropsEveryBuiltElementOnTheWayUp) {
    TStudyOwner study;
    Dravono::TStudyDescription description(new DravonoImpl::TStudyDescriptionImpl(
        &study,
        Element("<StudyDesc><Scope><SumDataDesc><DataKind>survey</DataKind></SumDataDesc></Scope></StudyDesc>")));
    auto& summary = description.GetScope().GetSummaryDataDescription();
    XML::TElement* studyBuilt = description.GetImpl()->GetElement();
    XML::TElement* summaryBuilt = summary.GetImpl()->GetElement();
    ASSERT_NE(studyBuilt, nullptr);
    ASSERT_NE(summaryBuilt, nullptr);
    // The change is made on a copy and handed back through SetCountries; the counter is checked
    // only after that call.
    Dravono::TCountries countries(summary.GetCountries());
    countries.Add({"Norway", "NO"});
    summary.SetCountries(countries);
    EXPECT_EQ(study.StudyDescription, 1);
    EXPECT_EQ(Text(description.GetImpl()->GetElement()),
              R"(<StudyDesc><Scope><SumDataDesc><Countries><Country Name="Norway" Abbreviation="NO"/></Countries>)"
              R"(<DataKind>survey</DataKind></SumDataDesc></Scope></StudyDesc>)");
}

// The children arrive in reverse order; each getter answers, and the writer restores its order
// while keeping the Kind attribute and the link title.
TEST(FileDescription, RichElementRoundTripsAndAnswersEveryField) {
    TDatasetOwner dataset;
    Dravono::TFileDescription description(new DravonoImpl::TFileDescriptionImpl(&dataset, Element(R"(
<FileDesc>
  <Notes>file notes</Notes>
  <Version Type="release"><Text>2</Text></Version>
  <MissingData>-1 is missing</MissingData>
  <ProcessingStatus>done</ProcessingStatus>
  <ProcessingChecks>checked</ProcessingChecks>
  <ProductionPlace>Bergen</ProductionPlace>
  <FileContents><ExtLink URI="http://contents" Title="Contents"/>all cases</FileContents>
  <FileName Kind="main">survey.dat</FileName>
</FileDesc>)")));
    EXPECT_EQ(description.GetFileName().GetValue(), "survey.dat");
    EXPECT_EQ(description.GetFileContents().GetLink().GetTitle().GetValue(), "Contents");
    EXPECT_EQ(description.GetProductionPlace().GetText().GetValue(), "Bergen");
    EXPECT_EQ(description.GetProcessingChecks().GetText().GetValue(), "checked");
    EXPECT_EQ(description.GetProcessingStatus().GetText().GetValue(), "done");
    EXPECT_EQ(description.GetMissingData().GetText().GetValue(), "-1 is missing");
    EXPECT_EQ(description.GetVersion().GetText().GetText().GetValue(), "2");
    EXPECT_EQ(description.GetNotes().GetText().GetValue(), "file notes");
    EXPECT_EQ(Text(description.GetImpl()->GetElement()), Canonical(R"(
<FileDesc>
  <FileName Kind="main">survey.dat</FileName>
  <FileContents><ExtLink URI="http://contents" Title="Contents"/>all cases</FileContents>
  <ProductionPlace>Bergen</ProductionPlace>
  <ProcessingChecks>checked</ProcessingChecks>
  <ProcessingStatus>done</ProcessingStatus>
  <MissingData>-1 is missing</MissingData>
  <Version Type="release"><Text>2</Text></Version>
  <Notes>file notes</Notes>
</FileDesc>)"));
}

// A lone FileName is written without empty siblings. Setting the notes to themselves notifies the
// dataset, as does a change to the version type.
TEST(FileDescription, AFileNameAloneIsWrittenAndEqualLinkedTextsStillNotify) {
    TDatasetOwner dataset;
    Dravono::TFileDescription description(
        new DravonoImpl::TFileDescriptionImpl(&dataset, Element("<FileDesc><FileName>a.dat</FileName></FileDesc>")));
    EXPECT_EQ(Text(description.GetImpl()->GetElement()), "<FileDesc><FileName>a.dat</FileName></FileDesc>");
    description.SetNotes(description.GetNotes());
    EXPECT_EQ(dataset.FileDescription, 1);
    description.GetVersion().SetType("x");
    EXPECT_EQ(dataset.FileDescription, 2);
}

// Each description constructor rejects an element of another kind and names itself in the message;
// the file description also checks for a null owner.
TEST(Descriptions, ConstructorChecks) {
    TCatchFailedChecks checks;
    TStudyOwner study;
    TDatasetOwner dataset;
    auto wrong = Parse("<StudyDesc/>");
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::TDocumentDescriptionImpl impl(&study, wrong.get()); })
                  .find("Expected 'DocDesc' element, got 'StudyDesc' element.\n"
                        "Function=TDocumentDescriptionImpl::TDocumentDescriptionImpl"),
              std::string::npos);
    auto docDesc = Parse("<DocDesc/>");
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TStudyDescriptionImpl impl(&study, docDesc.get());
              }).find("Expected 'StudyDesc' element, got 'DocDesc' element."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TFileDescriptionImpl impl(&dataset, docDesc.get());
              }).find("Expected 'FileDesc' element, got 'DocDesc' element."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([] {
                  DravonoImpl::TFileDescriptionImpl impl(nullptr);
              }).find("Owner!=NULL\nInvalid parameter.\nFunction=TFileDescriptionImpl::TFileDescriptionImpl"),
              std::string::npos);
}

} // namespace
