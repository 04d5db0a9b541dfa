/*
 * Computes leap years, day of year, days since the Gregorian start and Julian day numbers with
 * integer formulas.
 */
#include "foundation/DateConversion.h"

bool IsLeapYear(int Year) { return Year % 4 == 0 && !(Year % 100 == 0 && Year % 400 != 0); }

int GetDayOfYear(int Year, int Month, int Day) {
    int leap = IsLeapYear(Year) ? 1 : 0;
    // For 2004-03-01: c = 1 + 152 - 91 = 62 > 60, so the result is 62 - 2 + 1 = 61.
    int c = Day + (3055 * Month + 6110) / 100 - 91;
    return c > 59 + leap ? c - 2 + leap : c;
}

int DaysSinceGregorianStart(int Year, int DayOfYear) {
    return DayOfYear + (36525 * Year - 43866525) / 100 + (Year - 1201) / 400 - (Year - 1201) / 100 - 139444;
}

double GetJulianDayNumber(int Year, int Month, int Day) {
    int a = (Month - 14) / 12;
    return (1461 * (Year + 4800 + a)) / 4 + (367 * (Month - 2 - 12 * a)) / 12 -
           (3 * ((Year + 4900 + a) / 100)) / 4 + Day - 32075;
}
