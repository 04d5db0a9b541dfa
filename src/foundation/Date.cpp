/*
 * Implements the partial date's setters, its text form and the legality test they share. Every
 * setter runs all its DATE_CHECKs before it assigns any field. A setter that needs an earlier part
 * checks for it first, so a month is only set with a year and a day only with a month.
 */
#include "foundation/Date.h"

#include "foundation/DateConversion.h"
#include "foundation/Shell.h"

#include <cstdio>

// The checks name the condition as written in the message of the failed check.
#define DATE_CHECK(condition, text, message, function)                          \
    do {                                                                        \
        if (!(condition))                                                       \
            ::InvariantTest((text), (message), (function), __FILE__, __LINE__); \
    } while (0)

namespace Utils {
namespace {

std::string YearOutOfBounds(int year) { return "Year(" + std::to_string(year) + ") is out of bounds."; }
std::string MonthOutOfBounds(int month) { return "Month(" + std::to_string(month) + ") is out of bounds."; }
std::string DayOutOfBounds(int day) { return "Day(" + std::to_string(day) + ") is out of bounds."; }
std::string IllegalDate(int year, int month, int day) {
    return "Illegal date " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + ".";
}
// The bounds come from TDate's statics, 1601..9999, so IsLegalDate and the setters apply the same
// range.
bool YearInBounds(int year) { return year >= TDate::GetMinYear() && year <= TDate::GetMaxYear(); }

constexpr const char* YearCondition = "Year>=TDate::GetMinYear()&&Year<=TDate::GetMaxYear()";

} // namespace

bool IsLegalDate(int Year, int Month, int Day) {
    if (!YearInBounds(Year) || Month < 1 || Month > 12 || Day < 1)
        return false;
    // Month is already known to be 1..12, so the index is in range. February gets 29 only in a
    // leap year: 2004-02-29 is legal, but 1900-02-29 is not.
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int length = Month == 2 && IsLeapYear(Year) ? 29 : lengths[Month - 1];
    return Day <= length;
}

void TDate::Set(int Year, int Month, int Day) {
    // Each part is checked on its own before legality, so an out-of-range part gets its own
    // message rather than "Illegal date".
    DATE_CHECK(YearInBounds(Year), YearCondition, YearOutOfBounds(Year), "TDateImpl::Set");
    DATE_CHECK(Month >= 1 && Month <= 12, "Month>=1&&Month<=12", MonthOutOfBounds(Month), "TDateImpl::Set");
    DATE_CHECK(Day >= 1, "Day>=1", DayOutOfBounds(Day), "TDateImpl::Set");
    DATE_CHECK(IsLegalDate(Year, Month, Day), "IsLegalDate(Year,Month,Day)", IllegalDate(Year, Month, Day),
               "TDateImpl::Set");
    MYear = Year;
    MMonth = Month;
    MDay = Day;
}

void TDate::SetYear(int Year) {
    DATE_CHECK(YearInBounds(Year), YearCondition, YearOutOfBounds(Year), "TDateImpl::SetYear");
    // Only a set day can clash with a new year: 2004-02-29 followed by SetYear(2005) fails. A year
    // with just a month needs no check.
    if (HasDay())
        DATE_CHECK(IsLegalDate(Year, MMonth, MDay), "IsLegalDate(Year,MMonth,MDay)", IllegalDate(Year, MMonth, MDay),
                   "TDateImpl::SetYear");
    MYear = Year;
}

void TDate::SetMonth(int Month) {
    DATE_CHECK(HasYear(), "HasYear()", "Cannot set month when has no year.", "TDateImpl::SetMonth");
    DATE_CHECK(Month >= 1 && Month <= 12, "Month>=1&&Month<=12", MonthOutOfBounds(Month), "TDateImpl::SetMonth");
    // A set day must fit the new month: 2004-01-31 followed by SetMonth(4) fails, since April has
    // 30 days.
    if (HasDay())
        DATE_CHECK(IsLegalDate(MYear, Month, MDay), "IsLegalDate(MYear,Month,MDay)", IllegalDate(MYear, Month, MDay),
                   "TDateImpl::SetMonth");
    MMonth = Month;
}

void TDate::SetDay(int Day) {
    // A month is only ever set together with a year, so MYear is real here.
    DATE_CHECK(HasMonth(), "HasMonth()", "Cannot set day when has no month.", "TDateImpl::SetDay");
    DATE_CHECK(Day >= 1, "Day>=1", DayOutOfBounds(Day), "TDateImpl::SetDay");
    DATE_CHECK(IsLegalDate(MYear, MMonth, Day), "IsLegalDate(MYear,MMonth,Day)", IllegalDate(MYear, MMonth, Day),
               "TDateImpl::SetDay");
    MDay = Day;
}

std::string TDate::ToString() const {
    if (!HasYear())
        return std::string();
    std::string text = std::to_string(MYear);
    // Eight chars hold "-%02d" for any month or day the setters allow, at most "-31" plus the
    // terminator.
    char part[8];
    if (HasMonth()) {
        std::snprintf(part, sizeof part, "-%02d", MMonth);
        text += part;
        if (HasDay()) {
            std::snprintf(part, sizeof part, "-%02d", MDay);
            text += part;
        }
    }
    return text;
}

} // namespace Utils
