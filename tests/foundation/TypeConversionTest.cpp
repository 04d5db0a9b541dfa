/*
 * Tests the number and date conversions: doubles to text, text to doubles and ints, rounding, the
 * whole-number check, and partial dates turned into day counts. AllConversions packs many results
 * into one string. DecimalCommaLocaleChangesNothing builds that string first under the current
 * locale and again while TDecimalCommaLocale has switched both the C and C++ global locales to a
 * comma locale, and expects the two to match. Broken checks are read back as message text through
 * FailedCheckText while a TCatchFailedChecks lives. TBareDate shows that the date functions take
 * any type with the six readers, and Utils::TDate is checked alongside it.
 */
#include "foundation/TypeConversion.h"

#include "foundation/Date.h"
#include "foundation/DateConversion.h"
#include "foundation/FailedCheck.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

using namespace TypeConversion;

// Every result that must not depend on the user's locale, as one text.
std::string AllConversions() {
    // Each result is followed by "|", so neighbouring results cannot run together into the same
    // string.
    std::string out;
    for (double x : {2.0, 0.1, 1e20, 2147483648.0, -17.0, 3.14159265358979, 1.5e-7, -2.5, 1234567.875})
        out += DoubleToString(x) + "|";
    for (auto [x, d] : std::vector<std::pair<double, int>>{
             {2.0, 3}, {2.5, 3}, {0.012345, 3}, {3.14159, 3}, {12345.6789, 3}, {1.23456789e15, 3}, {-0.5, 0}})
        out += FormatDouble(x, d) + "|";
    // A parse is recorded as T or F plus the value it leaves behind, so both the flag and what a
    // failed parse writes are compared across locales. value starts at -1 each time, so a parse
    // that writes nothing shows up.
    for (const char* text : {"1.5", "1,5", " -2.25e3", "1.5 ", "", "1e999", "-1e999", "0x10", "abc"}) {
        double value = -1;
        bool ok = StringToDouble(text, value);
        out += std::string(ok ? "T" : "F") + DoubleToString(value) + "|";
    }
    // For int parsing only the success flag is recorded.
    for (const char* text : {" 42", "42 ", "4x", "2147483648", "-2147483648", "+7", "1.234", "1,234", ""}) {
        int value = 0;
        out += std::string(TryFromString(text, value) ? "T" : "F") + "|";
    }
    return out;
}

// The cases give at most 15 significant digits: 1/3 stops after fifteen 3s, and -0.0 prints
// without its sign. 1e20 goes to exponent form, while 2^31 is written out in full.
TEST(TypeConversion, DoubleToText) {
    EXPECT_EQ(DoubleToString(2.0), "2");
    EXPECT_EQ(DoubleToString(0.1), "0.1");
    EXPECT_EQ(DoubleToString(1e20), "1e+20");
    EXPECT_EQ(DoubleToString(2147483648.0), "2147483648");
    EXPECT_EQ(DoubleToString(-2147483648.0), "-2147483648");
    EXPECT_EQ(DoubleToString(-0.0), "0");
    EXPECT_EQ(DoubleToString(3.14159265358979), "3.14159265358979");
    EXPECT_EQ(DoubleToString(1.0 / 3.0), "0.333333333333333");

    // As the cases show, FormatDouble drops trailing zeros. 3.14159 and 12345.6789 keep three
    // decimals, 0.012345 keeps three significant digits as 0.0123, and 1.23456789e15 turns into
    // exponent form. A negative count gives no decimals, and 40 adds no padding.
    EXPECT_EQ(FormatDouble(2.0, 3), "2");
    EXPECT_EQ(FormatDouble(2.5, 3), "2.5");
    EXPECT_EQ(FormatDouble(0.012345, 3), "0.0123");
    EXPECT_EQ(FormatDouble(3.14159, 3), "3.142");
    EXPECT_EQ(FormatDouble(12345.6789, 3), "12345.679");
    EXPECT_EQ(FormatDouble(1.23456789e15, 3), "1.23457e+15");
    EXPECT_EQ(FormatDouble(3.14159, -4), "3");
    EXPECT_EQ(FormatDouble(0.5, 40), "0.5");
}

// Halves round toward plus infinity: 2.5 becomes 3, -2.5 becomes -2, and -1.125 at two decimals
// becomes -1.12. 1.23 has no exact double, so that case is compared within a few units in the last
// place. A negative number of decimals breaks the Decimals>=0 check.
TEST(TypeConversion, RoundsHalvesUp) {
    EXPECT_EQ(RoundToDecimals(-2.5, 0), -2.0);
    EXPECT_EQ(RoundToDecimals(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.2345, 2), 1.23);
    EXPECT_EQ(RoundToDecimals(-1.125, 2), -1.12);
    EXPECT_EQ(RoundToDecimals(2.0f, 0), 2.0f);
    TCatchFailedChecks catcher;
    std::string text = FailedCheckText([] { RoundToDecimals(1.5, -1); });
    EXPECT_TRUE(text.ends_with(", Decimals>=0")) << text;
}

// The cast-based test agrees with ceil at the edges: past 2^52, at 2^63, for
// negative fractions, the smallest subnormal, infinities and NaN.
TEST(TypeConversion, WholeNumbersAsCeilSeesThem) {
    // 9007199254740993.0 is 2^53 + 1, which no double holds, so it is stored as 2^53. Infinities
    // count as whole because ceil returns them unchanged. NaN never equals its own ceil, so
    // IsWhole must be false for it.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 255.0, 255.25, 4503599627370495.5, 4503599627370496.0,
                             9007199254740993.0, 9223372036854775808.0, -9223372036854775808.0, 1e300, -1e300,
                             4.9e-324, -4.9e-324, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double value : values)
        EXPECT_EQ(IsWhole(value), std::ceil(value) == value) << value;
}

// Each case gives the expected flag and the value left in value, which starts at 99. A trailing
// blank fails but still leaves 1.5, "1,5" stops at the comma and leaves 1, "abc" leaves 0, and the
// empty text succeeds as 0. Words for infinity are read case-insensitively, with either sign.
TEST(TypeConversion, TextToDouble) {
    struct TCase {
        std::string Text;
        bool Ok;
        double Value;
    };
    const TCase cases[] = {
        {"1.5", true, 1.5},     {"1.5 ", false, 1.5},       {" \t-2.25e3", true, -2250}, {"", true, 0},
        {"1,5", false, 1},      {"-1e999", true, -HUGE_VAL}, {"abc", false, 0},
        {std::string("1\0" "2", 3), false, 1},
        // Both signs alike: an infinity in words or by overflow reads as one.
        {"1e999", true, HUGE_VAL},  {"inf", true, HUGE_VAL},   {"+inf", true, HUGE_VAL},
        {"-inf", true, -HUGE_VAL},  {"Infinity", true, HUGE_VAL}, {" -INF", true, -HUGE_VAL},
        {"inf ", false, HUGE_VAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        double value = 99;
        EXPECT_EQ(StringToDouble(c.Text, value), c.Ok);
        EXPECT_EQ(value, c.Value);
        // The const char* overload is tried as well, except for the text with an embedded NUL: its
        // C string would end after the 1 and so parse differently.
        if (c.Text.find('\0') == std::string::npos) {
            EXPECT_EQ(StringToDouble(c.Text.c_str(), value), c.Ok);
        }
    }
    double value = 0;
    // Every spelling of NaN, with a sign or with a payload in parentheses, counts as success.
    // isnan is used because NaN never equals itself.
    for (const char* text : {"nan", "NaN", "-nan", "NAN(0x7)"}) {
        EXPECT_TRUE(StringToDouble(text, value)) << text;
        EXPECT_TRUE(std::isnan(value)) << text;
    }
    EXPECT_TRUE(StringToDouble(" 7.25", value));
    EXPECT_EQ(value, 7.25);
}

// Ints accept leading blanks but nothing after the digits, and only 32-bit values: -2147483648
// reads, but 2147483648 fails.
TEST(TypeConversion, TextToInt) {
    int value = 0;
    EXPECT_TRUE(TryFromString(" 42", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(TryFromString("-2147483648", value));
    EXPECT_EQ(value, INT32_MIN);
    for (const char* bad : {"42 ", "4x", "2147483648", "", "abc", "1.0"})
        EXPECT_FALSE(TryFromString(bad, value)) << bad;

    // FromString throws ETypeConversionError. Its message quotes the text and the target type, and
    // its info records the function name and the exception name.
    EXPECT_EQ(FromString<int>("-17"), -17);
    try {
        FromString<int>("abc");
        FAIL() << "no exception";
    } catch (const ETypeConversionError& e) {
        EXPECT_STREQ(e.what(), "The string \"abc\" couldn't be converted to a variable of type int.");
        EXPECT_EQ(e.GetExceptionInfo().GetFunction(), "TypeConversion::FromString<T>");
        EXPECT_EQ(e.GetExceptionInfo().GetExceptionName(), "TypeConversion::ETypeConversionError");
    }
}

// LowestValue gives the most negative value, not numeric_limits::min, which for double is the
// smallest positive normal. The int64 case is checked at compile time.
TEST(TypeConversion, LowestValues) {
    static_assert(LowestValue<std::int64_t>() == INT64_MIN);
    EXPECT_EQ(LowestValue<double>(), -std::numeric_limits<double>::max());
}

// Sets the C and the C++ global locale to a decimal-comma locale for its lifetime.
class TDecimalCommaLocale {
public:
    // The current C++ global locale is saved in the initializer. The C locale name is copied into
    // a string, because the pointer setlocale returns may be overwritten by the next call.
    TDecimalCommaLocale() : MPreviousGlobal(std::locale()) {
        MPreviousC = std::setlocale(LC_ALL, nullptr);
        // Tries several names a system may use for the same locale. The C++ locale is set only
        // when the C one succeeded, and MActive only when both did. A failed C++ step leaves the C
        // locale changed until the destructor restores it.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                try {
                    std::locale::global(std::locale(name));
                    MActive = true;
                    break;
                } catch (const std::runtime_error&) {
                }
            }
        }
    }
    // Restores both locales whether or not the switch succeeded.
    ~TDecimalCommaLocale() {
        std::locale::global(MPreviousGlobal);
        std::setlocale(LC_ALL, MPreviousC.c_str());
    }
    bool Active() const { return MActive; }

private:
    std::locale MPreviousGlobal;
    std::string MPreviousC;
    bool MActive = false;
};

// expected is built before the switch. The ASSERT then makes sure the C locale really uses a
// comma, since otherwise the comparison would prove nothing.
TEST(TypeConversion, DecimalCommaLocaleChangesNothing) {
    const std::string expected = AllConversions();
    TDecimalCommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no de_DE locale on this machine (scripts/setup generates it)";
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    EXPECT_EQ(AllConversions(), expected);
    EXPECT_EQ(DoubleToString(0.1), "0.1");
    double value = 0;
    EXPECT_TRUE(StringToDouble("1.5", value));
    EXPECT_EQ(value, 1.5);
    int number = 0;
    // "1.234" must still fail, so the locale's dot used as a thousands separator is not applied.
    EXPECT_FALSE(TryFromString("1.234", number));
}

// A minimal partial date: the conversions take any type with these six readers.
struct TBareDate {
    // A part left at -1 counts as missing, so a default TBareDate has no year at all.
    int Year = -1, Month = -1, Day = -1;
    bool HasYear() const { return Year != -1; }
    bool HasMonth() const { return Month != -1; }
    bool HasDay() const { return Day != -1; }
    int GetYear() const { return Year; }
    int GetMonth() const { return Month; }
    int GetDay() const { return Day; }
};

// Day of year counts from 1: 1 March is day 60 in a common year and day 61 in a leap year. 1900 is
// not a leap year although 4 divides it, while 2000 is. DaysSinceGregorianStart is 0 at day 287 of
// 1582, which GetDayOfYear gives for 14 October.
TEST(DateConversion, CalendarArithmetic) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2003));
    EXPECT_EQ(GetDayOfYear(2001, 1, 1), 1);
    EXPECT_EQ(GetDayOfYear(2001, 3, 1), 60);
    EXPECT_EQ(GetDayOfYear(2004, 3, 1), 61);
    EXPECT_EQ(GetDayOfYear(2004, 12, 31), 366);
    EXPECT_EQ(GetDayOfYear(1582, 10, 14), 287);
    EXPECT_EQ(DaysSinceGregorianStart(1582, 287), 0);
    EXPECT_EQ(GetJulianDayNumber(2000, 1, 1), 2451545);
    EXPECT_EQ(GetJulianDayNumber(1601, 1, 1), 2305814);
    EXPECT_EQ(GetJulianDayNumber(9999, 12, 31), 5373484);
    EXPECT_EQ(GetJulianDayNumber(1858, 11, 17), 2400001); // modified Julian day 0 starts at noon before
}

// The Spss values are seconds counted from 14 October 1582, plus 1. For example, 1 January 2000 is
// 2451545 - 2299160 = 152385 days later, and 152385 x 86400 + 1 = 13166064001. A missing month or
// day counts as the first, so March 2000 lands 60 days after 1 January.
TEST(DateConversion, PartialDatesToDayCounts) {
    struct TCase {
        TBareDate Date;
        double Julian;
        double Spss;
    };
    const TCase cases[] = {
        {{1582, 10, 14}, 2299160, 1},
        {{1582, 10, 15}, 2299161, 86401},
        {{2000, -1, -1}, 2451545, 13166064001.0},
        {{2000, 3, -1}, 2451605, 13166064001.0 + 60 * 86400.0},
        {{1601, 1, 1}, 2305814, (2305814 - 2299160) * 86400.0 + 1},
        {{9999, 12, 31}, 5373484, (5373484 - 2299160) * 86400.0 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Date.Year);
        double julian = 0;
        EXPECT_TRUE(DateToJulianDay(c.Date, julian));
        EXPECT_EQ(julian, c.Julian);
        EXPECT_EQ(DateToSPSSDate(c.Date), c.Spss);
    }
    // The same answers through the study model's date type.
    Utils::TDate date;
    date.SetYear(2000);
    double julian = 0;
    EXPECT_TRUE(DateToJulianDay(date, julian));
    EXPECT_EQ(julian, 2451545);
    EXPECT_EQ(DateToSPSSDate(date), 13166064001.0);

    // Without a year, DateToJulianDay returns false and leaves julian at -5. DateToSPSSDate
    // instead breaks its Date.HasYear() check.
    julian = -5;
    EXPECT_FALSE(DateToJulianDay(TBareDate{}, julian));
    EXPECT_EQ(julian, -5);
    TCatchFailedChecks catcher;
    std::string text = FailedCheckText([] { DateToSPSSDate(TBareDate{}); });
    EXPECT_TRUE(text.ends_with(", Date.HasYear()")) << text;
}

} // namespace
