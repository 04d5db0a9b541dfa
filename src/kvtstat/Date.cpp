/*
 * Validates and stores the parts of a partial date, then formats and orders it. Every setter runs
 * all its checks before it writes, so a refused call leaves the date unchanged. The month needs a
 * year and the day needs a month, and each day is checked against the length of its month in that
 * year.
 */
#include "kvtstat/Date.h"

#include "kvtstat/Errors.h"

namespace KVTstat {

namespace {

int DaysInMonth(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        // Gregorian rule: 2024 and 2000 give 29, while 1900 and 2023 give 28.
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    default:
        return 0;
    }
}

void CheckYear(int year) {
    if (year < TDate::MinYear() || year > TDate::MaxYear())
        InvalidOp("Year(" + std::to_string(year) + ") is out of bounds.");
}

void CheckMonth(int month) {
    if (month < 1 || month > 12)
        InvalidOp("Month(" + std::to_string(month) + ") is out of bounds.");
}

void CheckDayNotBelowOne(int day) {
    if (day < 1)
        InvalidOp("Day(" + std::to_string(day) + ") is out of bounds.");
}

void CheckDayInMonth(int year, int month, int day) {
    if (day > DaysInMonth(year, month))
        InvalidOp("Day(" + std::to_string(day) + ") is out of bounds for month " + std::to_string(month) +
                  " of year " + std::to_string(year) + ".");
}

std::string TwoDigits(int value) {
    // 5 gives "05" and 12 gives "12".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

void TDate::Set(int year, int month, int day) {
    CheckYear(year);
    CheckMonth(month);
    CheckDayNotBelowOne(day);
    CheckDayInMonth(year, month, day);
    MYear = year;
    MMonth = month;
    MDay = day;
}

void TDate::SetYear(int year) {
    CheckYear(year);
    // Changing the year can break a stored 29 February: 2024-02-29 refuses year 2023.
    if (HasDay())
        CheckDayInMonth(year, MMonth, MDay);
    MYear = year;
}

void TDate::SetMonth(int month) {
    if (!HasYear())
        InvalidOp("Cannot set month when has no year.");
    CheckMonth(month);
    if (HasDay())
        CheckDayInMonth(MYear, month, MDay);
    MMonth = month;
}

void TDate::SetDay(int day) {
    if (!HasMonth())
        InvalidOp("Cannot set day when has no month.");
    CheckDayNotBelowOne(day);
    CheckDayInMonth(MYear, MMonth, day);
    MDay = day;
}

std::string TDate::ToString() const {
    std::string text;
    if (HasYear())
        text += std::to_string(MYear);
    if (HasMonth()) {
        text += "-" + TwoDigits(MMonth);
        if (HasDay())
            text += "-" + TwoDigits(MDay);
    }
    return text;
}

bool operator<(const TDate& a, const TDate& b) {
    // 2024-03 sorts before 2024 alone, since month 3 is below the marker 255.
    if (a.MYear != b.MYear)
        return a.MYear < b.MYear;
    if (a.MMonth != b.MMonth)
        return a.MMonth < b.MMonth;
    return a.MDay < b.MDay;
}

} // namespace KVTstat
