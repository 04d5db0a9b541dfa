/*
 * Checks the value types that resource descriptions are built from: a TDate with an optional time,
 * string and date lists, date ranges and period lists, and the parts TTitles, TDisposal, TRights
 * and TCoverage. The tests pin down when each value counts as content, which bad times or indices
 * raise failed checks, and that copies share no state. Day and DateOf build a calendar day and
 * wrap it in a TDate for the other tests.
 */
#include "foundation/FailedCheck.h"
#include "study/resources/ResDescParts.h"
#include "study/resources/ResDescValues.h"

#include <gtest/gtest.h>

namespace {

using namespace Dravono;

Utils::TDate Day(int year, int month, int day) {
    Utils::TDate date;
    date.Set(year, month, day);
    return date;
}

TDate DateOf(const Utils::TDate& day) {
    TDate date;
    date.SetDate(day);
    return date;
}

// An hour or minute of -1 means unset. HasContent looks only at the date, so a time alone never
// makes a TDate count as content.
TEST(ResDescDate, TimeIsSetOnlyAsAPairAndIndependentOfTheDate) {
    TDate date;
    EXPECT_FALSE(date.GetDate().HasYear());
    EXPECT_EQ(date.GetHours(), -1);
    EXPECT_EQ(date.GetMinutes(), -1);
    EXPECT_FALSE(date.HasContent());

    date.SetTime(23, 59);
    EXPECT_EQ(date.GetHours(), 23);
    EXPECT_EQ(date.GetMinutes(), 59);
    EXPECT_FALSE(date.HasContent()) << "a time alone is no content";
    date.SetDate(Utils::TDate());
    EXPECT_EQ(date.GetHours(), 23) << "setting the date keeps the time";

    // Giving -1 for either half clears both halves: (-1, 30) does not keep the 30 minutes, and (5,
    // -1) drops the hour set just before.
    date.SetTime(-1, 30);
    EXPECT_EQ(date.GetHours(), -1);
    EXPECT_EQ(date.GetMinutes(), -1);
    date.SetTime(5, 0);
    date.SetTime(5, -1);
    EXPECT_EQ(date.GetHours(), -1);
    EXPECT_EQ(date.GetMinutes(), -1);

    // 2004 is a leap year, so 29 February is a valid day and the date becomes content.
    date.SetDate(Day(2004, 2, 29));
    EXPECT_TRUE(date.HasContent());
}

// TCatchFailedChecks lets FailedCheckText return a failed check's message, so each case is matched
// on its condition text. -2 fails while -1 passes, because -1 means unset.
TEST(ResDescDate, OutOfRangeTimesAndIndicesBreakPreconditions) {
    TCatchFailedChecks checks;
    TDate date;
    EXPECT_NE(FailedCheckText([&] { date.SetTime(24, 0); }).find("Hours<=23"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { date.SetTime(0, 60); }).find("Minutes<=59"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { date.SetTime(-2, 0); }).find("Hours>=0"), std::string::npos);

    TStringList list;
    list.Add("a");
    // With one entry, index 1 equals Count() and fails. Empty date and period lists already fail
    // at index 0.
    EXPECT_NE(FailedCheckText([&] { list.Get(1); }).find("Index<Count()"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { list.Get(-1); }).find("Index>=0"), std::string::npos);
    TDateList dates;
    EXPECT_NE(FailedCheckText([&] { dates.Get(0); }).find("Index<Count()"), std::string::npos);
    TDatePeriods periods;
    EXPECT_NE(FailedCheckText([&] { periods.Get(0); }).find("Index<Count()"), std::string::npos);
}

// A list has content once any entry has content. An empty string still counts as an entry, and a
// blank is not trimmed, so it counts as content.
TEST(ResDescValues, ContentTests) {
    TStringList list;
    list.Add("");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.HasContent());
    list.Add(" ");
    EXPECT_TRUE(list.HasContent()) << "blanks are not trimmed";
    list.Add(" ");
    EXPECT_EQ(list.Count(), 3) << "repeated entries are kept";

    TDate timeOnly;
    timeOnly.SetTime(12, 0);
    TDateList dates;
    dates.Add(timeOnly);
    EXPECT_FALSE(dates.HasContent());
    dates.Add(DateOf(Day(2001, 1, 1)));
    EXPECT_TRUE(dates.HasContent());

    // A range has content if either end has content, so a range with only an end set counts.
    TDateRange range;
    EXPECT_FALSE(range.HasContent());
    range.SetEnd(DateOf(Day(2001, 1, 1)));
    EXPECT_TRUE(range.HasContent());
    EXPECT_FALSE(range.GetStart().HasContent());

    TDatePeriods periods;
    periods.Add(TDateRange());
    EXPECT_FALSE(periods.HasContent());
    periods.Add(range);
    EXPECT_TRUE(periods.HasContent());
}

TEST(ResDescValues, CopiesAreIndependent) {
    TStringList list;
    list.Add("a");
    TStringList copy(list);
    copy.Add("b");
    EXPECT_EQ(list.Count(), 1);
    copy = copy;
    EXPECT_EQ(copy.Count(), 2);

    TDate date = DateOf(Day(2000, 5, 6));
    date.SetTime(1, 2);
    TDateRange range;
    range.SetStart(date);
    TDatePeriods periods;
    periods.Add(range);
    TDatePeriods periodsCopy = periods;
    // The range edited here is a local copy, so the period stored in periods keeps its start,
    // including the 1:02 time.
    TDateRange changed = periodsCopy.Get(0);
    changed.SetStart(TDate());
    EXPECT_TRUE(periods.Get(0).GetStart().HasContent());
    EXPECT_EQ(periods.Get(0).GetStart().GetMinutes(), 2);
}

// Parts start empty. A date with only a time, or a list holding one empty string, leaves a
// disposal empty, but a single blank time period makes it content.
TEST(ResDescParts, EmptyUntilAFieldHoldsAValue) {
    EXPECT_FALSE(TTitles().HasContent());
    EXPECT_FALSE(TDisposal().HasContent());
    EXPECT_TRUE(TRights().GetRights().Count() == 0);

    TDisposal disposal;
    TDate timeOnly;
    timeOnly.SetTime(8, 15);
    disposal.SetDate(timeOnly);
    EXPECT_FALSE(disposal.HasContent()) << "a time without a year";
    TStringList empty;
    empty.Add("");
    disposal.SetAuthorisedBy(empty);
    EXPECT_FALSE(disposal.HasContent()) << "a list of one empty entry";
    disposal.SetTimePeriod(" ");
    EXPECT_TRUE(disposal.HasContent());

    TCoverage coverage;
    TDatePeriods periods;
    TDateRange range;
    range.SetStart(DateOf(Day(1999, 1, 1)));
    periods.Add(range);
    coverage.SetTemporalDateCapturePeriods(periods);
    EXPECT_TRUE(coverage.HasContent());
}

// Copy construction and assignment copy the title and the alternative list. Self-assignment at the
// end must keep both entries.
TEST(ResDescParts, CopiesAreDeep) {
    TTitles titles;
    titles.SetTitle("T");
    TStringList alternatives;
    alternatives.Add("a");
    titles.SetAlternativeTitles(alternatives);
    TTitles copy(titles);
    copy.SetTitle("U");
    TStringList more = copy.GetAlternativeTitles();
    more.Add("b");
    copy.SetAlternativeTitles(more);
    EXPECT_EQ(titles.GetTitle().GetValue(), "T");
    EXPECT_EQ(titles.GetAlternativeTitles().Count(), 1);
    titles = copy;
    EXPECT_EQ(titles.GetTitle().GetValue(), "U");
    EXPECT_EQ(titles.GetAlternativeTitles().Count(), 2);
    titles = titles;
    EXPECT_EQ(titles.GetAlternativeTitles().Count(), 2);
}

} // namespace
