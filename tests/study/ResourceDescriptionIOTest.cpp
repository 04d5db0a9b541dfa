/*
 * Checks the reader and writer that turn a TResourceDescription into XML and back. Read parses
 * text and hands the root element to ReadResourceDescription. Written serialises what
 * WriteResourceDescription builds, and ReadError turns an EParseError into its message. The tests
 * cover root and version checks, the two locator types, line-break folding, blank handling, date
 * attributes, which empty values are written, a full-fixture round trip, the keeping of unknown
 * XML, and carriage returns as an outside XML reader sees them.
 */
#include "study/resources/ResourceDescriptionIO.h"
#include "XmlText.h"
#include "foundation/XmlElement.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionImpl.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Dravono;
using ResourceDescriptionIO::ReadResourceDescription;
using ResourceDescriptionIO::WriteResourceDescription;

// The parsed tree is owned by root, so it is freed when Read returns.
std::unique_ptr<TResourceDescription> Read(const std::string& text) {
    std::unique_ptr<XML::TElement> root = XmlText::Parse(text);
    return ReadResourceDescription(root.get());
}

// The document with its children inside a version 1.02 root.
std::unique_ptr<TResourceDescription> ReadBody(const std::string& body) {
    return Read("<ResourceDescription Version=\"1.02\">" + body + "</ResourceDescription>");
}

// Both sides of each comparison are exact strings, so attribute order and empty-element forms
// matter.
std::string Written(const TResourceDescription& description) {
    return XmlText::Write(*WriteResourceDescription(&description));
}

std::string Body(const std::string& body) { return "<ResourceDescription Version=\"1.02\">" + body + "</ResourceDescription>"; }

// Only EParseError is caught here; any other exception passes to the test. A successful read
// returns "no error".
std::string ReadError(const std::string& text) {
    try {
        Read(text);
    } catch (const ResourceDescriptionIO::EParseError& error) {
        return error.what();
    }
    return "no error";
}

// The root name is matched with its case, and the version is compared as an exact string, so "
// 1.02" and "1.2" are both refused. An invalid file name is also a parse error. The last exception
// info records its type and the function ParseError.
TEST(ResourceDescriptionIO, RefusesOtherRootsAndVersions) {
    EXPECT_EQ(ReadError("<resourceDescription Version=\"1.02\"/>"), "Root element!=\"ResourceDescription\".");
    EXPECT_EQ(ReadError("<ResourceDescription/>"), "Root element is missing attribute \"Version\".");
    EXPECT_EQ(ReadError("<ResourceDescription Version=\" 1.02\"/>"), "Wrong version ( 1.02), \"1.02\" expected.");
    EXPECT_EQ(ReadError("<ResourceDescription Version=\"1.2\"/>"), "Wrong version (1.2), \"1.02\" expected.");
    EXPECT_EQ(ReadError("<ResourceDescription Version=\"1.02\" ResourceType=\"FILE\" File=\"a|b.txt\"/>"),
              "'a|b.txt' is not a valid file name.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "Dravono::ResourceDescriptionIO::EParseError");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "ParseError");
}

// 1.00 and 1.01 are still accepted. After reading, the description is unmodified and has no owner,
// and it is written back as version 1.02.
TEST(ResourceDescriptionIO, OlderVersionsReadAndAreWrittenAsTheCurrentOne) {
    for (const char* version : {"1.00", "1.01", "1.02"}) {
        auto description = Read(std::string("<ResourceDescription Version=\"") + version + "\"/>");
        EXPECT_EQ(description->GetResourceType(), TResourceDescription::URI);
        EXPECT_FALSE(description->GetImpl()->IsModified());
        EXPECT_EQ(description->GetImpl()->GetOwner(), nullptr);
        EXPECT_EQ(Written(*description), "<ResourceDescription Version=\"1.02\"/>");
    }
}

// A line break in ID becomes a blank, a backslash in File becomes a slash, and the URI of a FILE
// record is skipped.
TEST(ResourceDescriptionIO, IdentificationAttributes) {
    auto file = Read("<ResourceDescription Version=\"1.02\" ID=\"a\nb\" ResourceType=\"FILE\" File=\"docs\\Codebook.pdf\" "
                     "URI=\"http://example.org\"/>");
    EXPECT_EQ(file->GetID().GetValue(), "a b");
    EXPECT_EQ(file->GetResourceType(), TResourceDescription::FILE);
    EXPECT_EQ(file->GetFile().GetFullName(), "docs/Codebook.pdf");
    EXPECT_TRUE(file->GetURI().IsEmpty()) << "the URI of a FILE record is not read";
    EXPECT_EQ(Written(*file),
              "<ResourceDescription Version=\"1.02\" ID=\"a b\" ResourceType=\"FILE\" File=\"docs/Codebook.pdf\"/>");

    // The ResourceType value is matched with its case, so "file" falls back to URI. File is then
    // not read at all, which is why the invalid name "a|b" raises no error here.
    for (const char* type : {"file", "URI"}) {
        auto uri = Read(std::string("<ResourceDescription Version=\"1.02\" ResourceType=\"") + type +
                        "\" File=\"a|b\" URI=\"http://example.org/x\"/>");
        EXPECT_EQ(uri->GetResourceType(), TResourceDescription::URI) << type;
        EXPECT_TRUE(uri->GetFile().IsEmpty());
        EXPECT_EQ(uri->GetURI().GetValue(), "http://example.org/x");
    }

    // The locator of the other type is never written.
    TResourceDescription both;
    both.SetFile(FileUtils::TFileName("x.txt"));
    both.SetURI("http://example.org/y");
    EXPECT_EQ(Written(both), "<ResourceDescription Version=\"1.02\" URI=\"http://example.org/y\"/>");
    // A URI record writes no ResourceType attribute, since URI is the default. A FILE record
    // writes File and leaves out the URI it still holds.
    both.SetResourceType(TResourceDescription::FILE);
    EXPECT_EQ(Written(both), "<ResourceDescription Version=\"1.02\" ResourceType=\"FILE\" File=\"x.txt\"/>");
}

// Title and Language fold a line break into one blank ("A\r\nB" becomes "A B"). Abstract keeps
// "\r\n", and Creator turns a lone "\n" into "\r\n". Only the first Title of the first Titles
// element is read.
TEST(ResourceDescriptionIO, FoldsLineBreaksOnlyWhereTheFieldSaysSo) {
    auto description = ReadBody("<Titles><Title><![CDATA[A\r\nB]]></Title><Title>second</Title></Titles>"
                                "<Titles><Title>other</Title></Titles>"
                                "<Description><Abstract><![CDATA[A\r\nB]]></Abstract></Description>"
                                "<Languages><Language><![CDATA[de\nen]]></Language></Languages>"
                                "<Creators><Creator><![CDATA[x\ny]]></Creator></Creators>");
    EXPECT_EQ(description->GetTitles().GetTitle().GetValue(), "A B");
    EXPECT_EQ(description->GetDescription().GetAbstract().GetValue(), "A\r\nB");
    EXPECT_EQ(description->GetLanguages().Get(0).GetValue(), "de en");
    EXPECT_EQ(description->GetCreators().Get(0).GetValue(), "x\r\ny");
}

// Empty and blank-only list entries are dropped, and so is a child that is not a Subject. " x "
// keeps its blanks. A blank-only Status is kept as it stands and survives being written and read
// again.
TEST(ResourceDescriptionIO, BlankTextsAndListEntries) {
    auto description = ReadBody("<Subjects><Subject><![CDATA[  ]]></Subject><Other/><Subject><![CDATA[ x ]]></Subject>"
                                "<Subject/></Subjects><Status><![CDATA[  ]]></Status>");
    const TStringList& subjects = description->GetSubjects().GetSubjects();
    ASSERT_EQ(subjects.Count(), 1);
    EXPECT_EQ(subjects.Get(0).GetValue(), " x ");
    EXPECT_EQ(description->GetStatus().GetValue(), "  ");

    auto again = Read(Written(*description));
    EXPECT_EQ(again->GetStatus().GetValue(), "  ");
    EXPECT_EQ(again->GetSubjects().GetSubjects().Get(0).GetValue(), " x ");

    TResourceDescription single;
    single.SetStatus(" ");
    EXPECT_EQ(Read(Written(single))->GetStatus().GetValue(), " ") << "one blank survives a round trip";
}

// Hours and Minutes are the values the reader should give, with -1 for unset.
struct TDateCase {
    const char* Attributes;
    const char* Date;  // Utils::TDate::ToString, "" for the empty date
    int Hours;
    int Minutes;
};

// An invalid or missing date part drops the whole date, time included. Examples are month 13, year
// 1600, 29 February 2005 and a day of "x". A Day without a Month is ignored, which leaves just
// "2005". The time is kept only with a full day and both Hours and Minutes valid: hours 24, "x", a
// missing Minutes or a missing Day all drop it and keep the date.
TEST(ResourceDescriptionIO, DateAttributes) {
    const TDateCase cases[] = {
        {"Year=\"2005\" Month=\"13\"", "", -1, -1},
        {"Year=\"1600\" Month=\"1\"", "", -1, -1},
        {"Year=\"2005\" Day=\"3\"", "2005", -1, -1},
        {"Year=\"2005\" Month=\"2\" Day=\"29\"", "", -1, -1},
        {"Year=\"2004\" Month=\"2\" Day=\"29\"", "2004-02-29", -1, -1},
        {"Year=\"abc\"", "", -1, -1},
        {"Year=\"2004\" Month=\"x\"", "", -1, -1},
        {"Year=\"2004\" Month=\"2\" Day=\"x\" Hours=\"1\" Minutes=\"1\"", "", -1, -1},
        {"Month=\"2\" Day=\"3\"", "", -1, -1},
        {"Year=\"2004\" Month=\"2\" Day=\"3\" Hours=\"9\"", "2004-02-03", -1, -1},
        {"Year=\"2004\" Month=\"2\" Day=\"3\" Hours=\"24\" Minutes=\"0\"", "2004-02-03", -1, -1},
        {"Year=\"2004\" Month=\"2\" Day=\"3\" Hours=\"x\" Minutes=\"0\"", "2004-02-03", -1, -1},
        {"Year=\"2004\" Month=\"2\" Hours=\"12\" Minutes=\"30\"", "2004-02", -1, -1},
        {"Year=\"2004\" Month=\"2\" Day=\"3\" Hours=\"12\" Minutes=\"30\"", "2004-02-03", 12, 30},
        {"Year=\"9999\" Month=\"12\" Day=\"31\" Hours=\"0\" Minutes=\"59\"", "9999-12-31", 0, 59},
    };
    for (const TDateCase& c : cases) {
        auto description =
            ReadBody(std::string("<Dates><DateCreated><Date ") + c.Attributes + "/></DateCreated></Dates>");
        TDate date = description->GetDates().GetCreated();
        EXPECT_EQ(date.GetDate().ToString(), c.Date) << c.Attributes;
        EXPECT_EQ(date.GetHours(), c.Hours) << c.Attributes;
        EXPECT_EQ(date.GetMinutes(), c.Minutes) << c.Attributes;
    }
}

// Year 1500 is dropped from the date list and 2001 is kept. The available range, with only an end,
// is dropped, yet a capture period with only an end is kept. An unreadable modified date is
// skipped. The valid range keeps an end earlier than its start. An empty DateRange in the periods
// is dropped, and Disposal reads only its first Date.
TEST(ResourceDescriptionIO, DateRangesListsAndPeriods) {
    auto description = ReadBody(
        "<Dates><Date Year=\"1500\"/><Date Year=\"2001\"/>"
        "<DateAvailable><DateRange><EndDate><Date Year=\"2003\"/></EndDate></DateRange></DateAvailable>"
        "<DateModified><Date Year=\"abc\"/><Date Year=\"2002\" Month=\"7\"/></DateModified>"
        "<DateValid><DateRange><StartDate><Date Year=\"2001\"/></StartDate><EndDate><Date Year=\"2000\"/></EndDate>"
        "</DateRange></DateValid></Dates>"
        "<Coverage><TemporalDateCapturePeriods><DateRange/><DateRange><EndDate><Date Year=\"2010\"/></EndDate>"
        "</DateRange></TemporalDateCapturePeriods></Coverage>"
        "<Disposal><Date Year=\"2020\"/><Date Year=\"2021\"/></Disposal>");
    const TResDescDates& dates = description->GetDates();
    ASSERT_EQ(dates.GetDates().Count(), 1);
    EXPECT_EQ(dates.GetDates().Get(0).GetDate().GetYear(), 2001);
    EXPECT_FALSE(dates.GetAvailable().HasContent()) << "an end without a start";
    ASSERT_EQ(dates.GetModified().Count(), 1);
    EXPECT_EQ(dates.GetModified().Get(0).GetDate().ToString(), "2002-07");
    EXPECT_EQ(dates.GetValid().GetEnd().GetDate().GetYear(), 2000);
    const TDatePeriods& periods = description->GetCoverage().GetTemporalDateCapturePeriods();
    ASSERT_EQ(periods.Count(), 1);
    EXPECT_FALSE(periods.Get(0).GetStart().HasContent());
    EXPECT_EQ(periods.Get(0).GetEnd().GetDate().GetYear(), 2010);
    EXPECT_EQ(description->GetDisposal().GetDate().GetDate().GetYear(), 2020);
}

// A date is written only as far as it is set: year and month without Day, and no time when the day
// is missing, even though 10:05 is held. The empty TDate in the modified list is not written.
TEST(ResourceDescriptionIO, WritesDatesAsFarAsTheyAreSet) {
    TResourceDescription description;
    TResDescDates dates;
    Utils::TDate yearMonth;
    yearMonth.SetYear(2004);
    yearMonth.SetMonth(6);
    TDate created;
    created.SetDate(yearMonth);
    created.SetTime(10, 5);
    dates.SetCreated(created);
    TDateList modified;
    modified.Add(TDate());
    TDate full;
    Utils::TDate day;
    day.Set(2005, 1, 2);
    full.SetDate(day);
    full.SetTime(7, 0);
    modified.Add(full);
    dates.SetModified(modified);
    description.SetDates(dates);
    EXPECT_EQ(Written(description),
              Body("<Dates><DateCreated><Date Year=\"2004\" Month=\"6\"/></DateCreated>"
                   "<DateModified><Date Year=\"2005\" Month=\"1\" Day=\"2\" Hours=\"7\" Minutes=\"0\"/></DateModified>"
                   "</Dates>"));
}

// A list with at least one entry with content is written whole, with its empty entries as empty
// elements. A list of only empty entries is not written, and neither is an empty Audience. Reading
// the result back drops the empty Creator, leaving a count of 1.
TEST(ResourceDescriptionIO, WritesListsWithTheirEmptyEntriesOnlyWhenSet) {
    TResourceDescription description;
    TStringList creators;
    creators.Add("");
    creators.Add("x");
    description.SetCreators(creators);
    TTitles titles;
    titles.SetTitle("T");
    TStringList alternatives;
    alternatives.Add("");
    alternatives.Add("a");
    titles.SetAlternativeTitles(alternatives);
    description.SetTitles(titles);
    TStringList onlyEmpty;
    onlyEmpty.Add("");
    description.SetTypes(onlyEmpty);
    TTitles emptyTitles;
    emptyTitles.SetAlternativeTitles(onlyEmpty);
    TAudience audience;
    description.SetAudience(audience);

    std::string text = Written(description);
    EXPECT_EQ(text, Body("<Titles><Title>T</Title><AlternativeTitle/><AlternativeTitle>a</AlternativeTitle></Titles>"
                         "<Creators><Creator/><Creator>x</Creator></Creators>"));
    auto again = Read(text);
    ASSERT_EQ(again->GetCreators().Count(), 1);
    EXPECT_EQ(again->GetCreators().Get(0).GetValue(), "x");

    // Titles with only an empty alternative title has no content, so the element is left out and
    // only the bare root remains.
    description.SetTitles(emptyTitles);
    description.SetCreators(onlyEmpty);
    EXPECT_EQ(Written(description), "<ResourceDescription Version=\"1.02\"/>");
}

// Trailing line breaks are stripped because Written ends without one. If the file cannot be opened
// the text is empty, which the assertion in the test catches.
std::string FixtureText() {
    std::ifstream file(DRAVONO_SOURCE_DIR "/tests/study/data/FullResourceDescription.xml");
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
        content.pop_back();
    return content;
}

// A document with every field set, in the order and form the writer uses.
TEST(ResourceDescriptionIO, EveryFieldRoundTrips) {
    const std::string fixture = FixtureText();
    ASSERT_FALSE(fixture.empty());
    auto description = Read(fixture);
    EXPECT_EQ(Written(*description), fixture);
    // When every element and attribute is known, nothing is kept as unknown content.
    EXPECT_EQ(description->GetImpl()->GetUnknownContent(), nullptr);

    EXPECT_EQ(description->GetID().GetValue(), "rd-1");
    EXPECT_EQ(description->GetFile().GetFullName(), "docs/Questionnaire.pdf");
    EXPECT_EQ(description->GetTitles().GetTitle().GetValue(), "t1");
    EXPECT_EQ(description->GetCreators().Get(1).GetValue(), "r5");
    EXPECT_EQ(description->GetRights().GetIndividualUserAccessList().Count(), 2);
    EXPECT_EQ(description->GetDates().GetDates().Get(1).GetMinutes(), 8);
    EXPECT_EQ(description->GetDisposal().GetDate().GetDate().ToString(), "1999-12");
    EXPECT_EQ(description->GetDisposal().GetTimePeriod().IsEmpty(), false);
    EXPECT_EQ(description->GetCoverage().GetTemporalDateCapturePeriods().Count(), 2);
    EXPECT_EQ(description->GetDates().GetAvailable().GetEnd().GetDate().GetYear(), 2006);
    EXPECT_FALSE(description->GetStatus().IsEmpty());
}

// Unknown attributes, elements and comments are kept. Origin is written before Version, and the
// unknown children and the comment come right after the root start tag, before the known parts.
// Inside Titles, the unknown lang attribute and Subtitle child stay in place. The extra Title, the
// second Titles and the second Status are dropped. Audience has no content but is still written,
// because of its unknown Level child.
TEST(ResourceDescriptionIO, KeepsWhatItDoesNotKnow) {
    const std::string stored =
        "<ResourceDescription Version=\"1.01\" Origin=\"import\" URI=\"http://example.org\">"
        "<Future kind=\"a\"><Inner>1</Inner></Future>"
        "<Titles lang=\"en\"><Subtitle>s</Subtitle><Title>T</Title><Title>ignored</Title></Titles>"
        "<Titles><Title>second titles element</Title></Titles>"
        "<Creators><Note/><Creator>c</Creator></Creators>"
        "<Audience><Level>x</Level></Audience>"
        "<Status>first</Status><Status>second</Status>"
        "<!-- remark --></ResourceDescription>";
    auto description = Read(stored);
    EXPECT_EQ(description->GetTitles().GetTitle().GetValue(), "T");
    EXPECT_FALSE(description->GetAudience().HasContent());

    const std::string written = Written(*description);
    EXPECT_EQ(written,
              "<ResourceDescription Origin=\"import\" Version=\"1.02\" URI=\"http://example.org\">"
              "<Future kind=\"a\"><Inner>1</Inner></Future><!-- remark -->"
              "<Titles lang=\"en\"><Subtitle>s</Subtitle><Title>T</Title></Titles>"
              "<Creators><Note/><Creator>c</Creator></Creators>"
              "<Audience><Level>x</Level></Audience>"
              "<Status>first</Status></ResourceDescription>");

    // Reading the written form again changes nothing, also after an edit.
    auto again = Read(written);
    EXPECT_EQ(Written(*again), written);
    TTitles titles = again->GetTitles();
    titles.SetTitle("New");
    again->SetTitles(titles);
    // Emptying Creators removes only the Creator entries; the unknown Note keeps the element.
    again->SetCreators(TStringList());
    EXPECT_EQ(Written(*again),
              "<ResourceDescription Origin=\"import\" Version=\"1.02\" URI=\"http://example.org\">"
              "<Future kind=\"a\"><Inner>1</Inner></Future><!-- remark -->"
              "<Titles lang=\"en\"><Subtitle>s</Subtitle><Title>New</Title></Titles>"
              "<Creators><Note/></Creators>"
              "<Audience><Level>x</Level></Audience>"
              "<Status>first</Status></ResourceDescription>");
}

// A carriage return in an attribute value or a text reaches an XML reader as
// it stands (python's xml.etree here), where a raw one would become a blank in
// an attribute and a line feed in a CDATA section.
TEST(ResourceDescriptionIO, ACarriageReturnSurvivesForXmlReaders) {
    // The writer must escape the carriage return in attributes as &#13;. A Python ElementTree
    // script then checks ID, File and every text, including non-ASCII characters, "\r\n" and
    // leading or doubled blanks. RunPythonCheck returns the script's exit status, and folder.Write
    // gives the path of the written file.
    TResourceDescription description;
    description.SetID(TUnicode("id\r1"));
    description.SetResourceType(TResourceDescription::FILE);
    description.SetFile(FileUtils::TFileName("code\rbook.pdf"));
    TTitles titles;
    titles.SetTitle(TUnicode("Grüße\r日本語"));
    titles.SetAlternativeTitles([] {
        TStringList list;
        for (const char* text : {" a\r\nb ", "two  blanks"})
            list.Add(TUnicode(text));
        return list;
    }());
    description.SetTitles(titles);
    const std::string written = Written(description);
    EXPECT_NE(written.find("File=\"code&#13;book.pdf\""), std::string::npos) << written;
    TTempFolder folder;
    const std::string check =
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "got = [r.get('ID'), r.get('File')] + [e.text for e in r.iter() if e.text and e is not r]\n"
        "want = ['id\\r1', 'code\\rbook.pdf', 'Gr\\u00fc\\u00dfe\\r\\u65e5\\u672c\\u8a9e', ' a\\r\\nb ', 'two  "
        "blanks']\n"
        "assert got == want, got\n";
    EXPECT_EQ(RunPythonCheck(check, folder.Write("rd.xml", written)), 0) << written;
}

} // namespace
