#pragma once

#include "foundation/Shell.h"

// Calendar arithmetic and the day counts that the dataset writers store. The
// date conversions take any partial-date type that offers HasYear, GetYear,
// HasMonth, GetMonth, HasDay and GetDay. All divisions truncate towards zero.

// Gregorian leap year.
bool IsLeapYear(int Year);

// 1 for 1 January.
int GetDayOfYear(int Year, int Month, int Day);

// Days since 14 October 1582 (day 287 of 1582 gives 0).
int DaysSinceGregorianStart(int Year, int DayOfYear);

// Julian day number of a Gregorian date (2451545 for 1 January 2000).
double GetJulianDayNumber(int Year, int Month, int Day);

// Julian day number of a partial date, a missing month or day counting as 1;
// false, Value untouched, when the date has no year.
template <class TPartialDate>
bool DateToJulianDay(const TPartialDate& Date, double& Value) {
    if (!Date.HasYear())
        return false;
    Value = GetJulianDayNumber(Date.GetYear(), Date.HasMonth() ? Date.GetMonth() : 1,
                               Date.HasDay() ? Date.GetDay() : 1);
    return true;
}

// Seconds since 14 October 1582, 00:00, plus one second that belongs to the
// stored value (1 January 2000 gives 13166064001). The date must have a year.
template <class TPartialDate>
double DateToSPSSDate(const TPartialDate& Date) {
    DRV_ASSERT(Date.HasYear());
    int year = Date.GetYear();
    int dayOfYear = GetDayOfYear(year, Date.HasMonth() ? Date.GetMonth() : 1, Date.HasDay() ? Date.GetDay() : 1);
    return double(DaysSinceGregorianStart(year, dayOfYear)) * 86400.0 + 1;
}
