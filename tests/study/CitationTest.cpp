/*
 * Exercises the citation wrapper and its nested statement parts as they are built from XML
 * elements. Each test wraps an element in a TCitationImpl tied to a counting TOwner. It then
 * compares the rebuilt element text, reads fields through the public getters, or writes values
 * through the setters. The owner's Notices count records change notifications, so each setter is
 * paired with an expected count. Element pointers taken before and after show whether a built
 * element was kept or rebuilt. The last test drives every part constructor with a wrong element, a
 * null element and a null owner, and reads the failed-check text.
 */
#include "DocumentationSupport.h"

#include <functional>

#include "study/docs/CitationImpl.h"
#include "study/docs/DistributorStatementImpl.h"
#include "study/docs/HoldingsImpl.h"
#include "study/docs/ProductionStatementImpl.h"
#include "study/docs/TitleStatementImpl.h"
#include "study/docs/VersionImpl.h"

using namespace DocTest;

namespace {

// Builds the public handle over an implementation that parses the given text; the owner is passed
// by address and lives on each test's stack alongside the citation.
std::unique_ptr<Dravono::TCitation> CitationOf(TOwner& owner, const std::string& xml) {
    return std::make_unique<Dravono::TCitation>(new DravonoImpl::TCitationImpl(&owner, Element(xml)));
}

// Mixes every kind of input the reader meets: a comment, an unknown element, extra attributes on
// TitleStmt and Holdings, Holdings text split around a child, a comment inside DepositDate and a
// second TitleStmt. Children appear roughly in the reverse of the writer's order, so the round
// trip shows the reordering.
const char* const RichCitation = R"(
<Citation Foreign="f" SeriesURI="http://series" SeriesName="Series">
  <!-- note -->
  <Unknown a="1"/>
  <Notes>citation notes</Notes>
  <Holdings Location="Archive" CallNumber="C-1" URI="http://h" Other="o">held<x/>here</Holdings>
  <BiblCit><ExtLink URI="http://bib"/>Bibliographic</BiblCit>
  <Version Type="major">
    <Text>1.0</Text>
    <Date y="2004" m="5"/>
    <VersionResp>Archive team</VersionResp>
    <Notes>first</Notes>
  </Version>
  <SeriesInfo>info</SeriesInfo>
  <DistributorStmt DepositorName="Dep" DepositorAbbr="D" DepositorAff="Uni">
    <Date y="1999"/>
    <Distributors><Distributor Name="Dist" URI="http://d"/></Distributors>
    <Contacts><Contact Name="C" EMail="c@x"/></Contacts>
    <DepositDate><Date y="2004" m="5"/><!-- dropped --></DepositDate>
    <DistributionDate><Date y="2005"/></DistributionDate>
  </DistributorStmt>
  <Acknowledgments><Acknowledgment Name="A"/></Acknowledgments>
  <Authors><Author Name="Au" Affiliation="Af"/></Authors>
  <ProdStmt Copyright="Copyright 2003">
    <Fundings><Funding Agency="Ag"/></Fundings>
    <ProdPlace>Place</ProdPlace>
    <ProdDate y="2003" m="12" d="24"/>
    <Producers><Producer Name="P"/></Producers>
  </ProdStmt>
  <TitleStmt Title="T" SubTitle="S" AltTitle="A" ParaTitle="P" IDNo="ID" Extra="e"/>
  <TitleStmt Title="second"/>
</Citation>)";

// Expected text: the comment, the unknown element and the second TitleStmt come back first, in
// input order, followed by the known children in the writer's order. Unknown attributes lead the
// known ones, the Holdings text is joined after the kept child x, and the comment inside
// DepositDate is gone.
TEST(Citation, RichElementRoundTripsWithKeptContentFirstAndKnownContentInTableOrder) {
    TOwner owner;
    auto citation = CitationOf(owner, RichCitation);
    // Reading an element is not a change, so building the citation must not notify the owner.
    EXPECT_EQ(owner.Notices, 0);
    EXPECT_EQ(Text(citation->GetImpl()->GetElement()), Canonical(R"(
<Citation Foreign="f" SeriesURI="http://series" SeriesName="Series">
  <!-- note -->
  <Unknown a="1"/>
  <TitleStmt Title="second"/>
  <TitleStmt Extra="e" Title="T" SubTitle="S" AltTitle="A" ParaTitle="P" IDNo="ID"/>
  <ProdStmt Copyright="Copyright 2003">
    <Producers><Producer Name="P"/></Producers>
    <ProdDate y="2003" m="12" d="24"/>
    <ProdPlace>Place</ProdPlace>
    <Fundings><Funding Agency="Ag"/></Fundings>
  </ProdStmt>
  <Authors><Author Name="Au" Affiliation="Af"/></Authors>
  <Acknowledgments><Acknowledgment Name="A"/></Acknowledgments>
  <DistributorStmt DepositorName="Dep" DepositorAbbr="D" DepositorAff="Uni">
    <Date y="1999"/>
    <Distributors><Distributor Name="Dist" URI="http://d"/></Distributors>
    <Contacts><Contact Name="C" EMail="c@x"/></Contacts>
    <DepositDate><Date y="2004" m="5"/></DepositDate>
    <DistributionDate><Date y="2005"/></DistributionDate>
  </DistributorStmt>
  <SeriesInfo>info</SeriesInfo>
  <Version Type="major">
    <Text>1.0</Text>
    <Date y="2004" m="5"/>
    <VersionResp>Archive team</VersionResp>
    <Notes>first</Notes>
  </Version>
  <BiblCit><ExtLink URI="http://bib"/>Bibliographic</BiblCit>
  <Holdings Other="o" Location="Archive" CallNumber="C-1" URI="http://h"><x/>heldhere</Holdings>
  <Notes>citation notes</Notes>
</Citation>)"));
}

// Reads each field back through the getters; dates expose their parts one by one, and linked texts
// expose theirs through GetText or GetLink.
TEST(Citation, AnswersEveryField) {
    TOwner owner;
    auto citation = CitationOf(owner, RichCitation);
    // These values come from the first TitleStmt; the second, titled "second", is only carried
    // along as kept content.
    const Dravono::TTitleStatement& title = citation->GetTitleStatement();
    EXPECT_EQ(title.GetTitle().GetValue(), "T");
    EXPECT_EQ(title.GetSubTitle().GetValue(), "S");
    EXPECT_EQ(title.GetAlternativeTitle().GetValue(), "A");
    EXPECT_EQ(title.GetParallelTitle().GetValue(), "P");
    EXPECT_EQ(title.GetIDNumber().GetValue(), "ID");
    const Dravono::TProductionStatement& production = citation->GetProductionStatement();
    EXPECT_EQ(production.GetProducers().Get(0).Name.GetValue(), "P");
    EXPECT_EQ(production.GetCopyright().GetValue(), "Copyright 2003");
    EXPECT_EQ(production.GetProductionDate().GetDay(), 24);
    EXPECT_EQ(production.GetProductionPlace().GetText().GetValue(), "Place");
    EXPECT_EQ(production.GetFundings().Get(0).Agency.GetValue(), "Ag");
    EXPECT_EQ(citation->GetAuthors().Get(0).Affiliation.GetValue(), "Af");
    EXPECT_EQ(citation->GetAcknowledgments().Get(0).Name.GetValue(), "A");
    const Dravono::TDistributorStatement& distribution = citation->GetDistributorStatement();
    EXPECT_EQ(distribution.GetDistributors().Get(0).URI.GetValue(), "http://d");
    EXPECT_EQ(distribution.GetContacts().Get(0).EMail.GetValue(), "c@x");
    EXPECT_EQ(distribution.GetDepositorName().GetValue(), "Dep");
    EXPECT_EQ(distribution.GetDepositorAbbreviation().GetValue(), "D");
    EXPECT_EQ(distribution.GetDepositorAffiliation().GetValue(), "Uni");
    EXPECT_EQ(distribution.GetDepositDate().GetMonth(), 5);
    // DistributionDate holds only y="2005", so the month reads as absent rather than as zero.
    EXPECT_FALSE(distribution.GetDistributionDate().HasMonth());
    EXPECT_EQ(citation->GetSeriesURI().GetValue(), "http://series");
    EXPECT_EQ(citation->GetSeriesName().GetValue(), "Series");
    EXPECT_EQ(citation->GetSeriesInformation().GetText().GetValue(), "info");
    const Dravono::TVersion& version = citation->GetVersion();
    EXPECT_EQ(version.GetText().GetText().GetValue(), "1.0");
    EXPECT_EQ(version.GetType().GetValue(), "major");
    EXPECT_EQ(version.GetDate().GetYear(), 2004);
    EXPECT_EQ(version.GetResponsibility().GetText().GetValue(), "Archive team");
    EXPECT_EQ(version.GetNotes().GetText().GetValue(), "first");
    EXPECT_EQ(citation->GetBiblCitation().GetLink().GetURI().GetValue(), "http://bib");
    const Dravono::THoldings& holdings = citation->GetHoldings();
    // The text on either side of the child x is joined into "heldhere".
    EXPECT_EQ(holdings.GetText().GetValue(), "heldhere");
    EXPECT_EQ(holdings.GetLocation().GetValue(), "Archive");
    EXPECT_EQ(holdings.GetCallNumber().GetValue(), "C-1");
    EXPECT_EQ(holdings.GetURI().GetValue(), "http://h");
    EXPECT_EQ(citation->GetNotes().GetText().GetValue(), "citation notes");
}

// Setting a value equal to the one read must neither notify nor drop the element built at
// construction, while a real change at any depth must notify exactly once.
TEST(Citation, EqualValuesKeepTheBuiltElementsAndChangesAnywhereBelowDropThem) {
    TOwner owner;
    auto citation = CitationOf(owner, RichCitation);
    XML::TElement* built = citation->GetImpl()->GetElement();
    // Each of these four writes repeats a value already in RichCitation, including a whole deposit
    // date copied out through its own getter.
    citation->SetSeriesURI("http://series");
    citation->GetTitleStatement().SetTitle("T");
    citation->GetVersion().SetType("major");
    citation->GetDistributorStatement().SetDepositDate(citation->GetDistributorStatement().GetDepositDate());
    EXPECT_EQ(owner.Notices, 0);
    EXPECT_EQ(citation->GetImpl()->GetElement(), built);

    // From here each step adds one notice: a version attribute, additions to lists two levels
    // down, a holdings attribute and the notes.
    citation->GetVersion().SetType("minor");
    EXPECT_EQ(owner.Notices, 1);
    citation->GetProductionStatement().GetProducers().Add({"Q", "", "", ""});
    EXPECT_EQ(owner.Notices, 2);
    citation->GetDistributorStatement().GetContacts().Add({"K", "", "", ""});
    EXPECT_EQ(owner.Notices, 3);
    citation->GetHoldings().SetCallNumber("C-2");
    EXPECT_EQ(owner.Notices, 4);
    // Notes set to their own value still notify, unlike the plain attributes set equal above.
    citation->SetNotes(citation->GetNotes());
    EXPECT_EQ(owner.Notices, 5);
    // The rebuilt text must carry every change made above, whichever part it was made in.
    std::string text = Text(citation->GetImpl()->GetElement());
    EXPECT_NE(text.find(R"(<Version Type="minor">)"), std::string::npos);
    EXPECT_NE(text.find(R"(<Producer Name="Q"/>)"), std::string::npos);
    EXPECT_NE(text.find(R"(<Contact Name="K"/>)"), std::string::npos);
    EXPECT_NE(text.find(R"(CallNumber="C-2")"), std::string::npos);
}

// Every value here is empty, blank or unreadable: an empty attribute, an empty TitleStmt, a
// DepositDate with no Date child, month 13 and a non-numeric year. None of them counts as content,
// so no element is built.
TEST(Citation, EmptyValuesAndWhitespaceWriteNothing) {
    TOwner owner;
    auto citation = CitationOf(owner, R"(<Citation SeriesURI="">
        <TitleStmt/>
        <Holdings Location="" CallNumber="" URI=""/>
        <DistributorStmt><DepositDate><Other/></DepositDate></DistributorStmt>
        <Version><Date y="2004" m="13"/></Version>
        <ProdStmt><ProdDate y="x"/></ProdStmt>
      </Citation>)");
    EXPECT_FALSE(citation->HasContent());
    EXPECT_EQ(citation->GetImpl()->GetElement(), nullptr);
    // Month 13 voids the whole version date, so even the year 2004 given beside it is not kept.
    EXPECT_FALSE(citation->GetVersion().GetDate().HasYear());
    EXPECT_FALSE(citation->GetProductionStatement().GetProductionDate().HasYear());
}

// Starting from no element, each setter builds only the children that hold a value and notifies
// once, giving two notices for two setters.
TEST(Citation, AFewValuesWriteOnlyWhatTheyHold) {
    TOwner owner;
    // The one-argument constructor starts without an element, so the first setter creates the
    // whole tree.
    Dravono::TCitation citation(new DravonoImpl::TCitationImpl(&owner));
    citation.GetTitleStatement().SetTitle("Only a title");
    EXPECT_EQ(Text(citation.GetImpl()->GetElement()), R"(<Citation><TitleStmt Title="Only a title"/></Citation>)");
    // A date holding only a year writes only the y attribute.
    Utils::TDate year;
    year.SetYear(2006);
    citation.GetDistributorStatement().SetDistributionDate(year);
    EXPECT_EQ(Text(citation.GetImpl()->GetElement()),
              R"(<Citation><TitleStmt Title="Only a title"/><DistributorStmt><DistributionDate><Date y="2006"/>)"
              R"(</DistributionDate></DistributorStmt></Citation>)");
    EXPECT_EQ(owner.Notices, 2);
}

// Each part constructor must refuse an element with another name and a null element; the
// failed-check text must quote the check, the expected and found names, and the constructor that
// ran.
TEST(Citation, ConstructorChecksNameTheirParts) {
    TCatchFailedChecks checks;
    TOwner owner;
    struct TCase {
        const char* Function;
        std::function<void(XML::TElement*)> Make;
    };
    const std::vector<TCase> cases = {
        {"TCitationImpl::TCitationImpl", [&](XML::TElement* e) { DravonoImpl::TCitationImpl impl(&owner, e); }},
        {"TTitleStatementImpl::TTitleStatementImpl",
         [&](XML::TElement* e) { DravonoImpl::TTitleStatementImpl impl(&owner, e); }},
        {"TProductionStatementImpl::TProductionStatementImpl",
         [&](XML::TElement* e) { DravonoImpl::TProductionStatementImpl impl(&owner, e); }},
        {"TDistributorStatementImpl::TDistributorStatementImpl",
         [&](XML::TElement* e) { DravonoImpl::TDistributorStatementImpl impl(&owner, e); }},
        {"TVersionImpl::TVersionImpl", [&](XML::TElement* e) { DravonoImpl::TVersionImpl impl(&owner, e); }},
        {"THoldingsImpl::THoldingsImpl", [&](XML::TElement* e) { DravonoImpl::THoldingsImpl impl(&owner, e); }},
    };
    // Parallel to cases: names[i] is the element name the i-th constructor expects.
    const char* const names[] = {"Citation", "TitleStmt", "ProdStmt", "DistributorStmt", "Version", "Holdings"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A fresh element for each case, so no constructor sees one an earlier case touched.
        auto wrong = Parse("<Wrong/>");
        std::string text = FailedCheckText([&] { cases[i].Make(wrong.get()); });
        EXPECT_NE(text.find(std::string("Element->GetName()==\"") + names[i] + "\"\nExpected '" + names[i] +
                            "' element, got 'Wrong' element.\nFunction=" + cases[i].Function),
                  std::string::npos)
            << text;
        EXPECT_NE(FailedCheckText([&] { cases[i].Make(nullptr); }).find("Element!=NULL\nInvalid parameter."),
                  std::string::npos);
    }
    // The one-argument constructor still checks its owner, here passed as null.
    EXPECT_NE(FailedCheckText([] { DravonoImpl::TCitationImpl impl(nullptr); }).find("Owner!=NULL"), std::string::npos);
}

} // namespace
