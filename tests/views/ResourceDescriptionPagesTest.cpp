// Resource-description pages: the link to the resource, the value lines of
// the eight kinds, and the content test of a tab.

#include "ResDescFixture.h"

#include "foundation/TempFolder.h"
#include "study/resources/ResDescValues.h"
#include "study/resources/ResourceDescription.h"
#include "views/ResourceDescriptionPages.h"
#include "views/ResourceLinks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Views;

// Every expected page starts with this font line and ends with FrameEnd; a tab or resource with
// nothing to show is the two alone.
const std::string Frame = "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";
const std::string FrameEnd = "</font>\n";

// A month or day of 0 stays unset: Day(2004, 5) shows as 2004-05-01 and Day(2006) as 2006-01-01.
Dravono::TDate Day(int year, int month = 0, int day = 0) {
    Utils::TDate date;
    date.SetYear(year);
    if (month)
        date.SetMonth(month);
    if (day)
        date.SetDay(day);
    Dravono::TDate result;
    result.SetDate(date);
    return result;
}

// A default TDate at either end is left out of the line: an empty start gives " - 2006-01-01", an
// empty end gives just the start.
Dravono::TDateRange Range(const Dravono::TDate& start, const Dravono::TDate& end) {
    Dravono::TDateRange range;
    range.SetStart(start);
    range.SetEnd(end);
    return range;
}

class ResourcePages : public ::testing::Test {
public:
    // Each test fills a new resource description held by MOwner.
    ResourcePages() { MOwner.SetPointer(new Dravono::TResourceDescription()); }

    template <class TEdit, class TValue>
    void Set(const std::string& id, const TValue& value) {
        // Looks the edit up by item ID and casts it to the edit type given; a reference cast to
        // the wrong type throws std::bad_cast, so an ID paired with the wrong edit type fails the
        // test.
        dynamic_cast<const TEdit&>(*MSetup.Registry->Get(id).operator->()).SetValue(MOwner, value);
    }
    // The index follows the template's tab order: 0 identification, 1 dates, 2 about.
    std::string Tab(int index) {
        return GetResDescTabAsHTML(MOwner, MSetup.Group(), index, *MSetup.Catalogue, *MSetup.Registry);
    }
    bool TabHasContent(int index) { return HasTabContent(MOwner, MSetup.Group().Tab(index), *MSetup.Registry); }
    // The study file name is what a file resource is resolved against; the URI tests pass one that
    // need not exist.
    std::string Whole(const std::string& studyFile) {
        return GetResDescAsHTML(FileUtils::TFileName(studyFile), MOwner, MSetup.Group(), *MSetup.Catalogue,
                                *MSetup.Registry);
    }

    TResDescSetup MSetup;
    Memory::TSafePointer<Dravono::TResourceDescription> MOwner;
};

// The empty title is dropped and & is escaped, the created date shows its time as T09:05, and the
// empty period writes no line.
TEST_F(ResourcePages, ValueLinesOfListsDatesAndRanges) {
    Dravono::TStringList titles;
    for (const char* entry : {"First & second", "", "Third"})
        titles.Add(TUnicode(entry));
    Set<ResDescTemplates::TSingleLineListEdit>("Titles_AlternativeTitles", titles);
    Dravono::TDateList dates;
    dates.Add(Day(2004, 5));
    dates.Add(Day(2005, 1, 2));
    Set<ResDescTemplates::TDateListEdit>("ResDescDates_Dates", dates);
    Dravono::TDate created = Day(2004, 11, 25);
    created.SetTime(9, 5);
    Set<ResDescTemplates::TDateEdit>("ResDescDates_Created", created);
    Set<ResDescTemplates::TDateRangeEdit>("ResDescDates_Valid", Range(Dravono::TDate(), Day(2006)));
    Dravono::TDatePeriods periods;
    periods.Add(Dravono::TDateRange());
    periods.Add(Range(Day(2001), Dravono::TDate()));
    Set<ResDescTemplates::TDatePeriodsEdit>("Coverage_TemporalDateCapturePeriods", periods);

    EXPECT_EQ(Tab(0), Frame + "<h5>Alternative titles</h5>\nFirst &amp; second<br/>\nThird<br/>\n" + FrameEnd);
    EXPECT_EQ(Tab(1), Frame +
                          "<h5>Dates</h5>\n2004-05-01<br/>\n2005-01-02<br/>\n"
                          "<h5>Created</h5>\n2004-11-25T09:05<br/>\n"
                          "<h5>Valid</h5>\n - 2006-01-01<br/>\n"
                          "<h5>Periods</h5>\n2001-01-01<br/>\n" +
                          FrameEnd);
    EXPECT_TRUE(TabHasContent(0));
    EXPECT_TRUE(TabHasContent(1));
    // A tab of empty fields: a frame-only page and no tree node.
    EXPECT_FALSE(TabHasContent(2));
    EXPECT_EQ(Tab(2), Frame + FrameEnd);
}

TEST_F(ResourcePages, LabelsComeFromTheCatalogueWhenTheItemHasNone) {
    // "<" is escaped and ">" is not, as "&lt;1>" shows; Titles_Title has no Label, so its heading
    // must come from the catalogue without an error text.
    Set<ResDescTemplates::TSingleLineEdit>("Titles_Title", TUnicode("Q <1>"));
    std::string page = Tab(0);
    EXPECT_EQ(page.find("***Error"), std::string::npos) << page;
    EXPECT_NE(page.find("</h5>\nQ &lt;1><br/>\n"), std::string::npos) << page;
}

// Quotes and & are escaped in the href and in the link text alike.
TEST_F(ResourcePages, UriResourceIsALinkOnlyForWebAddresses) {
    MOwner->SetResourceType(Dravono::TResourceDescription::URI);
    MOwner->SetURI(TUnicode("http://example.org/a?x=1&y=\"2\""));
    EXPECT_EQ(Whole("/tmp/study.Dravono"),
              Frame +
                  "<h5>Resource</h5>\n<a href=\"http://example.org/a?x=1&amp;y=&quot;2&quot;\">"
                  "http://example.org/a?x=1&amp;y=&quot;2&quot;</a><br/>\n" +
                  FrameEnd);
    // A javascript: address is no web link, so it is written as text without an anchor.
    MOwner->SetURI(TUnicode("javascript:alert(1)"));
    EXPECT_EQ(Whole("/tmp/study.Dravono"), Frame + "<h5>Resource</h5>\njavascript:alert(1)<br/>\n" + FrameEnd);
    // An empty URI writes no Resource heading at all.
    MOwner->SetURI(TUnicode(""));
    EXPECT_EQ(Whole("/tmp/study.Dravono"), Frame + FrameEnd);
}

TEST_F(ResourcePages, FileResourceIsResolvedBesideTheStudyAndLinkedWhenItExists) {
    TTempFolder folder;
    std::filesystem::create_directories(folder.Path("docs"));
    std::string existing = folder.Write("docs/question naire.pdf", "x");
    std::string study = folder.Path("study.Dravono");
    // A path relative to the study's folder is linked by its absolute file URL but shown as
    // stored; an absolute one is linked and shown as is; a missing file and a Windows path are
    // plain text, the latter with forward slashes.
    const struct {
        std::string Stored;
        std::string Line;
    } cases[] = {
        {"docs/question naire.pdf",
         "<a href=\"" + FileURL(existing) + "\">docs/question naire.pdf</a><br/>\n"},
        {existing, "<a href=\"" + FileURL(existing) + "\">" + existing + "</a><br/>\n"},
        {"docs/missing.pdf", "docs/missing.pdf<br/>\n"},
        {"C:\\docs\\question naire.pdf", "C:/docs/question naire.pdf<br/>\n"},
    };
    MOwner->SetResourceType(Dravono::TResourceDescription::FILE);
    for (const auto& c : cases) {
        MOwner->SetFile(FileUtils::TFileName(c.Stored));
        EXPECT_EQ(Whole(study), Frame + "<h5>Resource</h5>\n" + c.Line + FrameEnd) << c.Stored;
    }
    // An empty file name leaves a frame-only page, as an empty URI does.
    MOwner->SetFile(FileUtils::TFileName());
    EXPECT_EQ(Whole(study), Frame + FrameEnd);
}

} // namespace
