/*
 * Tests a calendar date whose year, month and day may each be absent but are filled in that order.
 * The tests cover legality of full dates, the text form, copying, ordering and the checks each
 * setter applies. Make builds a date with only the given parts, using Set for a full date and
 * SetYear and SetMonth otherwise. Failing setters run under TCatchFailedChecks, and FailureOf
 * reduces each report to its condition, message and function name.
 */
#include "foundation/Date.h"

#include "foundation/FailedCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Utils::IsLegalDate;
using Utils::TDate;

// -1 marks an omitted part.
TDate Make(int year, int month = -1, int day = -1) {
    TDate date;
    if (day != -1)
        date.Set(year, month, day);
    else {
        date.SetYear(year);
        if (month != -1)
            date.SetMonth(month);
    }
    return date;
}

// "<condition and message lines>|<function name>" of a failed check.
std::string FailureOf(const std::function<void()>& f) {
    std::string text = FailedCheckText(f);
    // The function name starts 10 characters after this marker, the length of "\nFunction=". The
    // file and line after the next space are cut off.
    std::size_t at = text.find("\nFunction=");
    if (at == std::string::npos)
        return text;
    std::size_t name = at + 10;
    // If no space follows the name, find gives npos and substr takes the rest of the text.
    return text.substr(0, at) + "|" + text.substr(name, text.find(' ', name) - name);
}

// 1601-01-01 and 9999-12-31 are the outer bounds. 1900 is not a leap year because a century year
// must be divisible by 400, while 2000 is.
TEST(Date, LegalDates) {
    EXPECT_TRUE(IsLegalDate(2000, 2, 29));
    EXPECT_TRUE(IsLegalDate(9999, 12, 31));
    EXPECT_TRUE(IsLegalDate(1601, 1, 1));
    EXPECT_FALSE(IsLegalDate(1900, 2, 29));
    EXPECT_FALSE(IsLegalDate(2004, 4, 31));
    EXPECT_FALSE(IsLegalDate(1600, 1, 1));
    EXPECT_FALSE(IsLegalDate(10000, 1, 1));
    EXPECT_FALSE(IsLegalDate(2004, 0, 1));
    EXPECT_FALSE(IsLegalDate(2004, 13, 1));
    EXPECT_FALSE(IsLegalDate(2004, 1, 0));
}

TEST(Date, PartsAndText) {
    // An empty date reports year -1 and an empty text.
    TDate empty;
    EXPECT_FALSE(empty.HasYear());
    EXPECT_EQ(empty.GetYear(), -1);
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_EQ(Make(2004).ToString(), "2004");
    EXPECT_EQ(Make(2004, 3).ToString(), "2004-03");
    // Month and day are zero-padded to two digits.
    EXPECT_EQ(Make(2004, 11, 5).ToString(), "2004-11-05");
    EXPECT_EQ(Make(2004, 3, 7).ToString(), "2004-03-07");

    // Changing a copy or an assigned date leaves the source as it was, and assigning a default
    // date clears every part.
    TDate source = Make(2004, 3, 7);
    TDate copy(source);
    copy.SetYear(2005);
    TDate assigned;
    assigned = source;
    assigned.SetDay(8);
    EXPECT_EQ(source.ToString(), "2004-03-07");
    assigned = TDate();
    EXPECT_FALSE(assigned.HasYear());
}

TEST(Date, Ordering) {
    // Ascending order: a date with fewer parts sorts before one that extends it (2004 < 2004-01 <
    // 2004-01-01), but 2004-01-02 still sorts before 2004-02. Each pair is checked against all
    // four operators.
    const TDate ordered[] = {TDate(), Make(2004), Make(2004, 1), Make(2004, 1, 1), Make(2004, 1, 2), Make(2004, 2),
                             Make(2005)};
    const int n = sizeof(ordered) / sizeof(ordered[0]);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
            EXPECT_EQ(ordered[i] > ordered[j], i > j) << i << " " << j;
            EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
            EXPECT_EQ(ordered[i] != ordered[j], i != j) << i << " " << j;
        }
    }
}

// Month 3 can become 2 because no day is set yet. Moving 2004-02-29 to 2008 stays legal because
// both are leap years.
TEST(Date, SettersKeepTheOtherParts) {
    TDate date = Make(2004, 3);
    date.SetMonth(2); // no day set
    date.SetDay(29);
    date.SetYear(2008);
    EXPECT_EQ(date.ToString(), "2008-02-29");
}

TEST(Date, BrokenSettersFailTheirInvariants) {
    // Each expected text is the condition and message, a '|', then the implementation function
    // that raised it.
    TCatchFailedChecks catcher;
    struct TCase {
        const char* Name;
        std::function<void()> Call;
        std::string Expected;
    };
    // Set checks year, then month, then day >= 1, then full legality, so 2004-13-00 reports the
    // month, not the day. Illegal-date messages print month and day without padding, for example
    // 2000-2-30.
    const TCase cases[] = {
        {"year 1600", [] { TDate().Set(1600, 1, 1); },
         "Invariant test failed: Year>=TDate::GetMinYear()&&Year<=TDate::GetMaxYear()\nYear(1600) is out of bounds.|"
         "TDateImpl::Set"},
        {"month before day", [] { TDate().Set(2004, 13, 0); },
         "Invariant test failed: Month>=1&&Month<=12\nMonth(13) is out of bounds.|TDateImpl::Set"},
        {"day 0", [] { TDate().Set(2004, 1, 0); },
         "Invariant test failed: Day>=1\nDay(0) is out of bounds.|TDateImpl::Set"},
        {"30 February", [] { TDate().Set(2000, 2, 30); },
         "Invariant test failed: IsLegalDate(Year,Month,Day)\nIllegal date 2000-2-30.|TDateImpl::Set"},
        {"year 10000", [] { Make(2004).SetYear(10000); },
         "Invariant test failed: Year>=TDate::GetMinYear()&&Year<=TDate::GetMaxYear()\nYear(10000) is out of "
         "bounds.|TDateImpl::SetYear"},
        {"leap day to 2005", [] { Make(2004, 2, 29).SetYear(2005); },
         "Invariant test failed: IsLegalDate(Year,MMonth,MDay)\nIllegal date 2005-2-29.|TDateImpl::SetYear"},
        {"month without year", [] { TDate().SetMonth(1); },
         "Invariant test failed: HasYear()\nCannot set month when has no year.|TDateImpl::SetMonth"},
        {"month 0", [] { Make(2004).SetMonth(0); },
         "Invariant test failed: Month>=1&&Month<=12\nMonth(0) is out of bounds.|TDateImpl::SetMonth"},
        {"day 30 to February", [] { Make(2004, 3, 30).SetMonth(2); },
         "Invariant test failed: IsLegalDate(MYear,Month,MDay)\nIllegal date 2004-2-30.|TDateImpl::SetMonth"},
        {"day without month", [] { Make(2004).SetDay(1); },
         "Invariant test failed: HasMonth()\nCannot set day when has no month.|TDateImpl::SetDay"},
        {"day -1", [] { Make(2004, 1).SetDay(-1); },
         "Invariant test failed: Day>=1\nDay(-1) is out of bounds.|TDateImpl::SetDay"},
        {"31 April", [] { Make(2004, 4).SetDay(31); },
         "Invariant test failed: IsLegalDate(MYear,MMonth,Day)\nIllegal date 2004-4-31.|TDateImpl::SetDay"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf(c.Call), c.Expected) << c.Name;

    // A failed check leaves the date as it was.
    TDate date = Make(2004, 2, 29);
    // The leap day cannot move to 2005, and the date still reads 2004-02-29 afterwards, so the
    // check runs before anything is changed.
    FailedCheckText([&] { date.SetYear(2005); });
    EXPECT_EQ(date.ToString(), "2004-02-29");
}

} // namespace
