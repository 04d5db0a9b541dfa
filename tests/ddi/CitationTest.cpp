// The citations of the document and the study, written from the study's
// document description through the study-file reader.

#include "DdiFixture.h"

#include "foundation/ShellHooks.h"

namespace {

// The software statement every expected prodStmt carries. Its date comes from this binary's own
// __DATE__, so the expected text matches on whatever day the tests were compiled.
std::string Software() {
    return "<software version=\"3.5\" date=\"" + Shell::BuildDateFromCompileDate(__DATE__) + "\">Reader</software>";
}

// A document description holding only this citation.
std::string DocDesc(const std::string& citation) { return "<DocDesc>" + citation + "</DocDesc>"; }

} // namespace

class DdiCitationTest : public DdiTestBase {};

// With no document description, both the document and the study citation get only a title and the
// software statement.
TEST_F(DdiCitationTest, EmptyCitationIsNamedAfterTheStudyFileAndNamesTheProgram) {
    Build("");
    EXPECT_EQ(At("docDscr"), "<docDscr><citation><titlStmt><titl>survey 2004</titl></titlStmt><prodStmt>" +
                                 Software() + "</prodStmt></citation></docDscr>");
    // The study description's citation is built the same way, so it repeats the document's.
    EXPECT_EQ(At("stdyDscr"), "<stdyDscr><citation><titlStmt><titl>survey 2004</titl></titlStmt><prodStmt>" +
                                  Software() + "</prodStmt></citation></stdyDscr>");
}

TEST_F(DdiCitationTest, FullCitationInElementOrder) {
    // Every citation field is set, and some lists add an entry with only part of its attributes: a
    // Producer or Acknowledgment with only a Role, an Author without a Name. These show that such
    // entries still write an element carrying what they have.
    Build(DocDesc(R"x(<Citation SeriesURI="http://s" SeriesName="Series">
  <TitleStmt Title="T" SubTitle="S" AltTitle="A" ParaTitle="P" IDNo="ID-1"/>
  <ProdStmt Copyright="(c)">
    <Producers><Producer Name="Prod" Abbreviation="P" Affiliation="Uni" Role="r"/><Producer Role="x"/></Producers>
    <ProdDate y="2004"/>
    <ProdPlace>Place</ProdPlace>
    <Fundings><Funding Agency="Ag" Abbreviation="AG" Role="fund" GrantNumber="G-1"/></Fundings>
  </ProdStmt>
  <Authors><Author Name="Au" Affiliation="Af"/><Author Affiliation="Nameless"/></Authors>
  <Acknowledgments>
    <Acknowledgment Name="Ack" Affiliation="Af" Role="help"/><Acknowledgment Role="only"/>
  </Acknowledgments>
  <DistributorStmt DepositorName="Dep" DepositorAbbr="D" DepositorAff="DA">
    <Distributors><Distributor Name="Dist" Abbreviation="DI" Affiliation="DAf" URI="http://d"/></Distributors>
    <Contacts><Contact Name="C" Affiliation="CA" EMail="c@x" URI="http://c"/></Contacts>
    <DepositDate><Date y="2005" m="4"/></DepositDate>
    <DistributionDate><Date y="2005" m="6" d="1"/></DistributionDate>
  </DistributorStmt>
  <SeriesInfo>Info</SeriesInfo>
  <Version Type="ed"><Text>2</Text></Version>
  <BiblCit>Cite</BiblCit>
  <Holdings Location="L" CallNumber="N" URI="http://h">Held</Holdings>
  <Notes>Notes</Notes>
</Citation>)x"));
    EXPECT_EQ(At("docDscr/citation"),
              "<citation>"
              "<titlStmt><titl>T</titl><subTitl>S</subTitl><altTitl>A</altTitl><parTitl>P</parTitl>"
              "<IDNo>ID-1</IDNo></titlStmt>"
              "<rspStmt><AuthEnty affiliation=\"Af\">Au</AuthEnty><AuthEnty affiliation=\"Nameless\"/>"
              "<othId role=\"help\" affiliation=\"Af\"><p>Ack</p></othId><othId role=\"only\"/></rspStmt>"
              "<prodStmt><producer abbr=\"P\" affiliation=\"Uni\" role=\"r\">Prod</producer>"
              "<producer role=\"x\"/><copyright>(c)</copyright><prodDate date=\"2004\">2004</prodDate>"
              "<prodPlac>Place</prodPlac>" +
                  Software() +
                  "<fundAg abbr=\"AG\" role=\"fund\">Ag</fundAg><grantNo>G-1</grantNo></prodStmt>"
                  "<distStmt><distrbtr abbr=\"DI\" affiliation=\"DAf\" URI=\"http://d\">Dist</distrbtr>"
                  "<contact affiliation=\"CA\" URI=\"http://c\" email=\"c@x\">C</contact>"
                  "<depositr abbr=\"D\" affiliation=\"DA\">Dep</depositr><depDate date=\"2005-04\"/>"
                  "<distDate date=\"2005-06-01\"/></distStmt>"
                  "<serStmt URI=\"http://s\"><serName>Series</serName><serInfo>Info</serInfo></serStmt>"
                  "<verStmt><version type=\"ed\">2</version></verStmt>"
                  "<biblCit>Cite</biblCit>"
                  "<holdings location=\"L\" callno=\"N\" URI=\"http://h\">Held</holdings>"
                  "<notes>Notes</notes>"
                  "</citation>");
}

// Each case gives the Fundings content and the fundAg and grantNo elements it must write after the
// software statement.
TEST_F(DdiCitationTest, GrantNumbers) {
    struct TCase {
        const char* Fundings;
        const char* Expected;
    };
    const TCase cases[] = {
        // One shared number: one grantNo without attributes.
        {R"(<Funding Agency="A" GrantNumber="1"/><Funding Agency="B" GrantNumber="1"/>)",
         "<fundAg>A</fundAg><fundAg>B</fundAg><grantNo>1</grantNo>"},
        // Several numbers: one per funding with a number, naming its agency by abbreviation if it has one.
        {R"(<Funding Agency="A" Abbreviation="AA" Role="r" GrantNumber="1"/><Funding Agency="B" GrantNumber="2"/>)"
         R"(<Funding Agency="C"/>)",
         "<fundAg abbr=\"AA\" role=\"r\">A</fundAg><fundAg>B</fundAg><fundAg>C</fundAg>"
         "<grantNo agency=\"AA\" role=\"r\">1</grantNo><grantNo agency=\"B\">2</grantNo>"},
        // An agency without a number: no grantNo.
        {R"(<Funding Agency="A"/>)", "<fundAg>A</fundAg>"},
        // Fundings without an agency count only once agencies hold two numbers.
        {R"(<Funding Abbreviation="X" GrantNumber="9"/>)", ""},
        {R"(<Funding Abbreviation="X" GrantNumber="9"/><Funding Agency="A" GrantNumber="1"/>)",
         "<fundAg>A</fundAg><grantNo>1</grantNo>"},
        {R"(<Funding Abbreviation="X" GrantNumber="9"/><Funding Agency="A" GrantNumber="1"/>)"
         R"(<Funding Agency="B" GrantNumber="2"/>)",
         "<fundAg>A</fundAg><fundAg>B</fundAg><grantNo agency=\"X\">9</grantNo><grantNo agency=\"A\">1</grantNo>"
         "<grantNo agency=\"B\">2</grantNo>"},
    };
    // Each case rebuilds the study with only a ProdStmt holding these fundings, so prodStmt holds
    // nothing but the software statement and the funding elements.
    for (const TCase& c : cases) {
        Build(DocDesc(std::string("<Citation><ProdStmt><Fundings>") + c.Fundings +
                      "</Fundings></ProdStmt></Citation>"));
        // Streaming the fundings names the failing case in the test output.
        EXPECT_EQ(At("docDscr/citation/prodStmt"), "<prodStmt>" + Software() + c.Expected + "</prodStmt>")
            << c.Fundings;
    }
}

TEST_F(DdiCitationTest, DocumentSourceOnlyWithContentAndNeverWithSoftware) {
    // A document source whose citation is empty writes no docSrc element, so the path reads as
    // empty.
    Build(DocDesc("<DocSource><Citation/></DocSource>"));
    EXPECT_EQ(At("docDscr/docSrc"), "");

    Build(R"(<DocDesc><Status>Final</Status><DocSource><Citation>
      <TitleStmt Title="Source"/><ProdStmt Copyright="c"/></Citation></DocSource><Notes>n</Notes></DocDesc>)");
    // The whole docDscr is compared to fix its order: citation, docStatus, docSrc, notes. The
    // source's prodStmt gets no software statement, unlike the main citation.
    EXPECT_EQ(DdiTest::Text(Find("docDscr")),
              "<docDscr><citation><titlStmt><titl>survey 2004</titl></titlStmt><prodStmt>" + Software() +
                  "</prodStmt></citation><docStatus>Final</docStatus>"
                  "<docSrc><titlStmt><titl>Source</titl></titlStmt><prodStmt><copyright>c</copyright></prodStmt>"
                  "</docSrc><notes>n</notes></docDscr>");
}

TEST_F(DdiCitationTest, DistributorStatementWithOnlyDates) {
    // A depositor abbreviation without a name writes no depositr element, so the statement holds
    // only the deposit date.
    Build(DocDesc(R"(<Citation><DistributorStmt DepositorAbbr="D"><DepositDate><Date y="2004"/></DepositDate>
      </DistributorStmt></Citation>)"));
    // A date with only a year writes just "2004", and the distStmt carries no software statement.
    EXPECT_EQ(At("docDscr/citation/distStmt"), "<distStmt><depDate date=\"2004\"/></distStmt>");
}
