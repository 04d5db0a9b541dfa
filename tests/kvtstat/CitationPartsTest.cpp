#include "DatasetFixture.h"
#include "DocPartsFixture.h"
#include "Expect.h"
#include "kvtstat/docs/Authors.h"
#include "kvtstat/docs/DistributorStatement.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/Holdings.h"
#include "kvtstat/docs/Producers.h"
#include "kvtstat/docs/TitleStatement.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

using TCitationParts = TDocPartsTest;

TEST_F(TCitationParts, VersionRoundTrip) {
    // The parsed element is released from its unique_ptr and passed as a raw pointer to the new
    // part.
    auto version = CreateVersion(
        &Versions, Parse("<Version x=\"1\" Type=\"t\" Affiliation=\"a\"><Other/><Text k=\"v\">txt<ExtLink URI=\"u\"/>"
                         "</Text><Date y=\"2004\" d=\"5\"/><VersionResp>r</VersionResp><Notes>n</Notes></Version>")
                       .release());
    // Building the part from the element is not a change, so the counter stays at zero.
    EXPECT_EQ(Versions.Changes, 0);
    // A kept child is filled in its place; a date without month drops its day.
    const std::string rich = "<Version x=\"1\" Type=\"t\" Affiliation=\"a\"><Other/><Text k=\"v\"><ExtLink URI=\"u\"/>"
                             "txt</Text><Date y=\"2004\"/><VersionResp>r</VersionResp><Notes>n</Notes></Version>";
    // Inside Text the ExtLink child is written ahead of the character data, and the unread
    // attribute k stays.
    EXPECT_EQ(Built(*version), rich);

    // Each of these three values equals what was read, because the read date lost its day and is
    // now just 2004, so the counter does not move.
    version->SetType("t");
    version->SetAffiliation("a");
    version->SetDate(MakeDate(2004));
    EXPECT_EQ(Versions.Changes, 0);
    // SetNotes counts as one change even though the built output below is unchanged.
    version->SetNotes(Linked("n"));
    EXPECT_EQ(Versions.Changes, 1);
    EXPECT_EQ(Built(*version), rich);

    // Assignment takes the remainder as well, and the owner hears of it.
    auto copy = CreateVersion(&Versions);
    EXPECT_FALSE(copy->HasContent());
    EXPECT_EQ(Built(*copy), "<none>");
    *copy = *version;
    // The assignment adds three to the counter (1 to 4) and copies the remainder too, so the copy
    // builds the same text as the source.
    EXPECT_EQ(Versions.Changes, 4);
    EXPECT_EQ(Built(*copy), rich);
    *copy = *copy;
    // Self-assignment leaves the counter at 4.
    EXPECT_EQ(Versions.Changes, 4);

    // Written order of a new part: attributes Type, Affiliation; children Text, Date, VersionResp, Notes.
    auto fresh = CreateVersion(&Versions);
    fresh->SetNotes(Linked("n"));
    fresh->SetAffiliation("a");
    fresh->SetDate(MakeDate(2001, 2, 3));
    fresh->SetType("t");
    fresh->SetText(Linked("x"));
    // VersionResp is absent because it was never set, and a date with month and day writes all
    // three attributes.
    EXPECT_EQ(Built(*fresh), "<Version Type=\"t\" Affiliation=\"a\"><Text>x</Text><Date y=\"2001\" m=\"2\" d=\"3\"/>"
                             "<Notes>n</Notes></Version>");
}

TEST_F(TCitationParts, VersionDatesThatCannotBeReadAreDropped) {
    // Each of the three dates is refused while reading: the year 1500, the month 13, and a month
    // with no year. The version then holds nothing else, so it has no content.
    for (std::string date : {"<Date y=\"1500\"/>", "<Date y=\"2004\" m=\"13\"/>", "<Date m=\"3\"/>"}) {
        auto version = CreateVersion(&Versions, Parse("<Version>" + date + "</Version>").release());
        EXPECT_FALSE(version->HasContent()) << date;
        EXPECT_EQ(Built(*version), "<none>") << date;
    }
}

// The unknown attribute q is kept and comes first. Title and IDNo follow in the part's own order,
// not the order they were read in.
TEST_F(TCitationParts, TitleStatementRoundTrip) {
    auto title = Read<TTitleStatement, TTitleStatementImpl>(
        &Citation, "<TitleStmt IDNo=\"9\" q=\"1\" Title=\"T\"><Child/></TitleStmt>");
    EXPECT_EQ(Built(*title), "<TitleStmt q=\"1\" Title=\"T\" IDNo=\"9\"><Child/></TitleStmt>");
    // Setting Title and IDNo to "" removes both attributes. The kept attribute q and the child
    // Child still count as content.
    title->SetTitle("");
    title->SetIDNumber("");
    EXPECT_TRUE(title->HasContent());
    EXPECT_EQ(Built(*title), "<TitleStmt q=\"1\"><Child/></TitleStmt>");
    title->SetParallelTitle("p");
    title->SetSubTitle("s");
    title->SetAlternativeTitle("a");
    // The three titles are written as SubTitle, AltTitle, ParaTitle, whatever order they were set
    // in.
    EXPECT_EQ(Built(*title), "<TitleStmt q=\"1\" SubTitle=\"s\" AltTitle=\"a\" ParaTitle=\"p\"><Child/></TitleStmt>");
    // Each of the five setter calls changed a value, so five changes are counted.
    EXPECT_EQ(Citations.Changes, 5);
}

TEST_F(TCitationParts, ProductionStatementAndItsListsRoundTrip) {
    auto production = Read<TProductionStatement, TProductionStatementImpl>(
        &Citation,
        "<ProdStmt z=\"1\" Copyright=\"c\"><Producers a=\"x\">t<Producer Name=\"n\" Extra=\"e\">text</Producer>"
        "<Funding Name=\"f\"/></Producers><Producers/><ProdDate y=\"1500\"/><ProdPlace>p</ProdPlace>"
        "<Fundings><Funding Agency=\"ag\"/></Fundings></ProdStmt>");
    // Only the first Producers element is read as the list. The second, empty one stays in the
    // remainder and is written ahead of the parts. The ProdDate with year 1500 is dropped.
    EXPECT_EQ(Citations.Changes, 0);
    // The list element's own attribute and text are gone; its children are all kept as items.
    EXPECT_EQ(Built(*production),
              "<ProdStmt z=\"1\" Copyright=\"c\"><Producers/><Producers><Producer Name=\"n\" Extra=\"e\">text</Producer>"
              "<Funding Name=\"f\"/></Producers><ProdPlace>p</ProdPlace><Fundings><Funding Agency=\"ag\"/></Fundings>"
              "</ProdStmt>");

    production->SetCopyright("c");
    EXPECT_EQ(Citations.Changes, 0);
    production->GetProducers().Add({"only a name", "", "", ""});
    production->GetFundings().Add({"A", "B", "R", "G"});
    production->GetFundings().Add({});
    // Each of the three Adds counts one change. A producer with only a name writes only Name, and
    // the all-empty funding is still written as a bare Funding element.
    EXPECT_EQ(Citations.Changes, 3);
    EXPECT_EQ(Built(*production),
              "<ProdStmt z=\"1\" Copyright=\"c\"><Producers/><Producers><Producer Name=\"n\" Extra=\"e\">text</Producer>"
              "<Funding Name=\"f\"/><Producer Name=\"only a name\"/></Producers><ProdPlace>p</ProdPlace><Fundings>"
              "<Funding Agency=\"ag\"/><Funding Agency=\"A\" Abbreviation=\"B\" Role=\"R\" GrantNumber=\"G\"/>"
              "<Funding/></Fundings></ProdStmt>");

    // A statement whose only content was an unreadable date has none.
    auto dateOnly = Read<TProductionStatement, TProductionStatementImpl>(&Citation, "<ProdStmt><ProdDate/></ProdStmt>");
    // ProdDate with no attributes cannot be read, which leaves the statement empty.
    EXPECT_FALSE(dateOnly->HasContent());
}

TEST_F(TCitationParts, AuthorsAndAcknowledgments) {
    // The list's own attribute a and its text x are dropped. Every child is kept as an item with
    // its extra attributes, including the Editor.
    auto authors = Read<TAuthors, TAuthorsImpl>(
        &Citation, "<Authors a=\"1\">x<Author Name=\"n\" Affiliation=\"a\" K=\"k\"/><Author Affiliation=\"b\"/>"
                   "<Editor Name=\"e\"/></Authors>");
    authors->Add({"", "aff"});
    EXPECT_EQ(Built(*authors), "<Authors><Author Name=\"n\" Affiliation=\"a\" K=\"k\"/><Author Affiliation=\"b\"/>"
                               "<Editor Name=\"e\"/><Author Affiliation=\"aff\"/></Authors>");
    // Items are stored in document order with the added item last, so index 2 is the Editor and
    // its Name reads back as "e".
    const auto& items = TPartAccess::Impl(*authors).Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].Values.Name.GetValue(), "e");

    auto empty = Read<TAuthors, TAuthorsImpl>(&Citation, "<Authors k=\"1\">text</Authors>");
    EXPECT_FALSE(empty->HasContent());
    EXPECT_EQ(Built(*empty), "<none>");

    auto acknowledgments = Empty<TAcknowledgments, TAcknowledgmentsImpl>(&Citation);
    // An item with every field empty still makes the list have content and is written as a bare
    // Acknowledgment.
    acknowledgments->Add({});
    acknowledgments->Add({"N", "A", "R"});
    EXPECT_TRUE(acknowledgments->HasContent());
    EXPECT_EQ(Built(*acknowledgments),
              "<Acknowledgments><Acknowledgment/><Acknowledgment Name=\"N\" Affiliation=\"A\" Role=\"R\"/>"
              "</Acknowledgments>");
}

TEST_F(TCitationParts, DistributorStatementRoundTrip) {
    auto statement = Read<TDistributorStatement, TDistributorStatementImpl>(
        &Citation,
        "<DistributorStmt k=\"1\" DepositorName=\"d\"><Distributors><Distributor Name=\"n\" X=\"x\"/></Distributors>"
        "<Distributors><Distributor Name=\"second\"/></Distributors><Contacts><Person Name=\"p\"/></Contacts>"
        "<DepositDate x=\"1\"><Date y=\"2004\" m=\"5\"/>text<Other/></DepositDate><DistributionDate/>"
        "</DistributorStmt>");
    // The dates are consumed whole and rebuilt; the second list stays ahead of the first.
    const std::string rich =
        "<DistributorStmt k=\"1\" DepositorName=\"d\"><Distributors><Distributor Name=\"second\"/></Distributors>"
        "<Distributors><Distributor Name=\"n\" X=\"x\"/></Distributors><Contacts><Person Name=\"p\"/></Contacts>"
        "<DepositDate><Date y=\"2004\" m=\"5\"/></DepositDate></DistributorStmt>";
    // DepositDate keeps only its Date child: its attribute, text and Other child go. The empty
    // DistributionDate is dropped, and the first Distributors list is the one that is read.
    EXPECT_EQ(Built(*statement), rich);
    // Both values equal what was read (DepositDate 2004-05), so nothing is counted.
    statement->SetDepositorName("d");
    statement->SetDepositDate(MakeDate(2004, 5));
    EXPECT_EQ(Citations.Changes, 0);
    statement->SetDistributionDate(MakeDate(2005));
    statement->SetDepositorAffiliation("aff");
    statement->SetDepositorAbbreviation("ab");
    statement->GetContacts().Add({"c", "", "e@x", ""});
    statement->GetDistributors().Add({"N", "A", "F", "U"});
    // Five calls, each changing something, give five changes.
    EXPECT_EQ(Citations.Changes, 5);
    // The depositor attributes are written as Name, Abbr, Aff. Added items follow the kept ones, a
    // contact as a Contact element after the kept Person, and the new DistributionDate wraps its
    // Date child.
    EXPECT_EQ(Built(*statement),
              "<DistributorStmt k=\"1\" DepositorName=\"d\" DepositorAbbr=\"ab\" DepositorAff=\"aff\"><Distributors>"
              "<Distributor Name=\"second\"/></Distributors><Distributors><Distributor Name=\"n\" X=\"x\"/>"
              "<Distributor Name=\"N\" Abbreviation=\"A\" Affiliation=\"F\" URI=\"U\"/></Distributors><Contacts>"
              "<Person Name=\"p\"/><Contact Name=\"c\" EMail=\"e@x\"/></Contacts><DepositDate>"
              "<Date y=\"2004\" m=\"5\"/></DepositDate><DistributionDate><Date y=\"2005\"/></DistributionDate>"
              "</DistributorStmt>");

    // An empty statement has no content. One added contact is enough for it to build with a
    // Contacts list.
    auto contactOnly = Empty<TDistributorStatement, TDistributorStatementImpl>(&Citation);
    EXPECT_FALSE(contactOnly->HasContent());
    contactOnly->GetContacts().Add({"c", "", "", ""});
    EXPECT_EQ(Built(*contactOnly), "<DistributorStmt><Contacts><Contact Name=\"c\"/></Contacts></DistributorStmt>");
}

TEST_F(TCitationParts, HoldingsTextIsTheElementsOwnCharacterData) {
    auto holdings = Read<THoldings, THoldingsImpl>(
        &Citation, "<Holdings k=\"1\" URI=\"u\">first<!--c--> second<Child/></Holdings>");
    // The two runs of character data on either side of the comment are joined, without the leading
    // space of the second, and written after the kept comment and child.
    EXPECT_EQ(Built(*holdings), "<Holdings k=\"1\" URI=\"u\"><!--c--><Child/>firstsecond</Holdings>");
    // The URI already equals "u", so no change is counted.
    holdings->SetURI("u");
    EXPECT_EQ(Citations.Changes, 0);
    holdings->SetCallNumber("9");
    holdings->SetLocation("here");
    holdings->SetText("");
    // The attributes are written after the kept k as Location, CallNumber, URI, and setting the
    // text to "" removes the character data.
    EXPECT_EQ(Built(*holdings), "<Holdings k=\"1\" Location=\"here\" CallNumber=\"9\" URI=\"u\"><!--c--><Child/>"
                                "</Holdings>");

    auto fresh = Empty<THoldings, THoldingsImpl>(&Citation);
    EXPECT_FALSE(fresh->HasContent());
    fresh->SetText("t");
    // The text alone is enough for a fresh holdings part to have content.
    EXPECT_EQ(Built(*fresh), "<Holdings>t</Holdings>");
}

TEST_F(TCitationParts, CitationRoundTripAndChangesOfItsParts) {
    auto citation = CreateCitation(
        &Citations,
        Parse("<Citation SeriesName=\"s\" k=\"1\"><Unknown/><TitleStmt Title=\"read\"/><Notes>n</Notes>"
              "<Holdings>h</Holdings><BiblCit>b</BiblCit><Version Type=\"v\"/><SeriesInfo a=\"1\">i</SeriesInfo>"
              "<DistributorStmt DepositorName=\"d\"/><Acknowledgments><Acknowledgment Name=\"a\"/></Acknowledgments>"
              "<Authors><Author Name=\"au\"/></Authors><ProdStmt Copyright=\"c\"/><TitleStmt Title=\"kept\"/></Citation>")
            .release());
    // Reading the citation and all its parts adds no change.
    EXPECT_EQ(Citations.Changes, 0);
    // Only the first TitleStmt is read; the second stays in the remainder, ahead of what is built.
    const std::string expected =
        "<Citation k=\"1\" SeriesName=\"s\"><Unknown/><SeriesInfo a=\"1\">i</SeriesInfo><TitleStmt Title=\"kept\"/>"
        "<TitleStmt Title=\"read\"/><ProdStmt Copyright=\"c\"/><Authors><Author Name=\"au\"/></Authors>"
        "<Acknowledgments><Acknowledgment Name=\"a\"/></Acknowledgments><DistributorStmt DepositorName=\"d\"/>"
        "<Version Type=\"v\"/><BiblCit>b</BiblCit><Holdings>h</Holdings><Notes>n</Notes></Citation>";
    // The kept attribute k comes before SeriesName. SeriesInfo is a kept child that stays in its
    // place in the remainder, and the parts follow as TitleStmt, ProdStmt, Authors,
    // Acknowledgments, DistributorStmt, Version, BiblCit, Holdings, Notes.
    EXPECT_EQ(Built(*citation), expected);

    // The series name equals what was read, so nothing is counted. The BiblCit set next counts one
    // change.
    citation->SetSeriesName("s");
    EXPECT_EQ(Citations.Changes, 0);
    citation->SetBiblCitation(Linked("b"));
    EXPECT_EQ(Citations.Changes, 1);
    // Changes deep below reach the owner: a producer, a version date, a distributor's contact.
    citation->GetProductionStatement().GetProducers().Add({"p", "", "", ""});
    citation->GetVersion().SetDate(MakeDate(2000));
    citation->GetDistributorStatement().GetContacts().Add({"c", "", "", ""});
    citation->GetHoldings().SetURI("h");
    citation->GetTitleStatement().SetSubTitle("sub");
    citation->GetAuthors().Add({"b", ""});
    citation->GetAcknowledgments().Add({"x", "", ""});
    citation->SetSeriesURI("uri");
    citation->SetSeriesInformation(Linked("i2", "l"));
    citation->SetNotes(TLinkedText());
    EXPECT_EQ(Citations.Changes, 11);
    // SeriesURI is written before SeriesName, and SeriesInfo keeps its attribute and place with
    // the link ahead of the new text. The empty TLinkedText removes Notes, and Holdings keeps its
    // text beside the new URI.
    EXPECT_EQ(Built(*citation),
              "<Citation k=\"1\" SeriesURI=\"uri\" SeriesName=\"s\"><Unknown/><SeriesInfo a=\"1\"><ExtLink URI=\"l\"/>i2"
              "</SeriesInfo><TitleStmt Title=\"kept\"/><TitleStmt Title=\"read\" SubTitle=\"sub\"/>"
              "<ProdStmt Copyright=\"c\"><Producers><Producer Name=\"p\"/></Producers></ProdStmt><Authors>"
              "<Author Name=\"au\"/><Author Name=\"b\"/></Authors><Acknowledgments><Acknowledgment Name=\"a\"/>"
              "<Acknowledgment Name=\"x\"/></Acknowledgments><DistributorStmt DepositorName=\"d\"><Contacts>"
              "<Contact Name=\"c\"/></Contacts></DistributorStmt><Version Type=\"v\"><Date y=\"2000\"/></Version>"
              "<BiblCit>b</BiblCit><Holdings URI=\"h\">h</Holdings></Citation>");
}

TEST_F(TCitationParts, DocumentDescriptionRoundTrip) {
    // The description is built against the fixture's DatasetImpl and takes the released element.
    TDocumentDescriptionImpl description(
        DatasetImpl, Parse("<DocDesc a=\"1\"><Citation><TitleStmt Title=\"t\"/></Citation><Citation><TitleStmt "
                           "Title=\"second\"/></Citation><Guide>g</Guide><DocSource x=\"1\">text<Citation><TitleStmt "
                           "Title=\"src\"/></Citation><Other/></DocSource><Notes>n</Notes></DocDesc>")
                         .release());
    // The second Citation stays in the remainder ahead of the read one. DocSource keeps only its
    // citation, losing its attribute, text and Other child.
    EXPECT_EQ(Text(description.GetElement()),
              "<DocDesc a=\"1\"><Citation><TitleStmt Title=\"second\"/></Citation><Citation><TitleStmt Title=\"t\"/>"
              "</Citation><Guide>g</Guide><DocSource><Citation><TitleStmt Title=\"src\"/></Citation></DocSource>"
              "<Notes>n</Notes></DocDesc>");

    // A DocSource without a citation is dropped.
    TDocumentDescriptionImpl empty(DatasetImpl, Parse("<DocDesc><DocSource><Other/></DocSource></DocDesc>").release());
    EXPECT_FALSE(empty.HasContent());
    // A description with no content has no element at all.
    EXPECT_EQ(empty.GetElement(), nullptr);

    // Each DatasetHeardOfAChange check follows a Settle. Setting an empty status and a title
    // inside the doc source both reach the dataset.
    Settle();
    empty.SetStatus(TLinkedText());
    EXPECT_TRUE(DatasetHeardOfAChange());
    Settle();
    // GetDocSource gives a usable source even though the one read was dropped, and setting its
    // title makes it appear in the element.
    empty.GetDocSource().GetTitleStatement().SetTitle("s");
    EXPECT_TRUE(DatasetHeardOfAChange());
    empty.SetGuide(Linked("g"));
    // The empty status set earlier leaves no Status element. DocSource is written after Guide.
    EXPECT_EQ(Text(empty.GetElement()),
              "<DocDesc><Guide>g</Guide><DocSource><Citation><TitleStmt Title=\"s\"/></Citation></DocSource></DocDesc>");
}

} // namespace
