/*
 * Tests for TDate, covering the empty state, calendar checks in Set, the part setters, text output
 * and ordering. The Make helper builds a date one part at a time, so tests can express year-only
 * and year-month dates. Several tests check that a failed call raises EDatasetError with a given
 * message and leaves the date unchanged.
 */
#include "Expect.h"
#include "kvtstat/Date.h"
#include "kvtstat/Errors.h"

using namespace KVTstat;

namespace {

// A negative month or day leaves that part unset, so Make(2004, 5) is a year-month date. The parts
// are set in year, month, day order because a month needs a year and a day needs a month.
TDate Make(int y, int m = -1, int d = -1) {
    TDate date;
    date.SetYear(y);
    if (m >= 0)
        date.SetMonth(m);
    if (d >= 0)
        date.SetDay(d);
    return date;
}

} // namespace

TEST(KVTstatDate, EmptyDate) {
    TDate date;
    EXPECT_FALSE(date.HasYear());
    EXPECT_EQ(date.GetYear(), 65535);
    EXPECT_EQ(date.GetMonth(), 255);
    EXPECT_EQ(date.GetDay(), 255);
    EXPECT_EQ(date.ToString(), "");
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_EQ(date, TDate());
}

TEST(KVTstatDate, SetChecksTheCalendar) {
    struct Case {
        int y, m, d;
        bool ok;
    };
    // 2000 is a leap year (divisible by 400) but 1900 is not. Accepted years run from 1601 to
    // 9999, and months from 1 to 12.
    const Case cases[] = {
        {2000, 2, 29, true}, {1900, 2, 29, false}, {2003, 2, 29, false}, {2004, 4, 31, false},
        {2004, 12, 31, true}, {1601, 1, 1, true},  {9999, 12, 31, true}, {1600, 1, 1, false},
        {10000, 1, 1, false}, {2004, 13, 1, false}, {2004, 1, 0, false},
    };
    for (const auto& c : cases) {
        TDate date;
        if (c.ok) {
            EXPECT_NO_THROW(date.Set(c.y, c.m, c.d));
            EXPECT_EQ(date.GetDay(), c.d);
        } else {
            EXPECT_THROW(date.Set(c.y, c.m, c.d), EDatasetError) << c.y << "-" << c.m << "-" << c.d;
            // A rejected Set must leave the date empty, not partly filled.
            EXPECT_TRUE(date.IsEmpty());
        }
    }
    TDate date;
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { date.Set(1600, 1, 1); }), "Year(1600) is out of bounds.");
    // The last exception info records the function where the error was raised.
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "InvalidOp");
}

TEST(KVTstatDate, PartSettersKeepTheDateOnFailure) {
    TDate date;
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { date.SetMonth(1); }), "Cannot set month when has no year.");
    date.SetYear(2004);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { date.SetDay(1); }), "Cannot set day when has no month.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { date.SetMonth(13); }), "Month(13) is out of bounds.");

    TDate leap = Make(2000, 2, 29);
    // Moving 2000-02-29 to 2003 would leave an invalid day, so the call throws and the old date
    // stays. Without a day, the same change succeeds.
    EXPECT_THROW(leap.SetYear(2003), EDatasetError);
    EXPECT_EQ(leap.ToString(), "2000-02-29");
    TDate noDay = Make(2000, 2);
    noDay.SetYear(2003);
    EXPECT_EQ(noDay.ToString(), "2003-02");

    TDate jan31 = Make(2004, 1, 31);
    // The same rule applies to months: the 31st cannot move to April.
    EXPECT_THROW(jan31.SetMonth(4), EDatasetError);
    EXPECT_EQ(jan31.GetMonth(), 1);
    TDate may = Make(2004, 5);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { may.SetDay(0); }), "Day(0) is out of bounds.");
}

TEST(KVTstatDate, TextAndOrder) {
    EXPECT_EQ(Make(2004).ToString(), "2004");
    EXPECT_EQ(Make(2004, 5).ToString(), "2004-05");
    EXPECT_EQ(Make(2004, 5, 7).ToString(), "2004-05-07");
    EXPECT_EQ(Make(1999, 11, 30).ToString(), "1999-11-30");

    // A less specific date sorts after a more specific one in the same year, and the empty date
    // sorts after every full date.
    EXPECT_TRUE(Make(2004) > Make(2004, 5));
    EXPECT_TRUE(Make(2004, 5) > Make(2004, 5, 7));
    EXPECT_TRUE(TDate() > Make(9999, 12, 31));
    EXPECT_TRUE(Make(2003, 12, 31) < Make(2004, 1, 1));
    EXPECT_FALSE(Make(2004, 5, 7) < Make(2004, 5, 7));
    EXPECT_FALSE(Make(2004, 5, 7) > Make(2004, 5, 7));
    EXPECT_NE(Make(2004, 5, 7), Make(2004, 5));
}
