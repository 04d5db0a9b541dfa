#pragma once

#include <string>

namespace Utils {

// A calendar date of which only the year, the year and month, or the whole
// date may be known. It only ever holds a legal combination: every setter
// checks its arguments against the parts already set, and a failed check is a
// broken precondition. The empty date (no year) is the default.
class TDate {
public:
    TDate() = default;

    void Set(int Year, int Month, int Day);
    // Keeps month and day.
    void SetYear(int Year);
    // Needs a year; keeps the day.
    void SetMonth(int Month);
    // Needs a month.
    void SetDay(int Day);

    bool HasYear() const { return MYear != -1; }
    bool HasMonth() const { return MMonth != -1; }
    bool HasDay() const { return MDay != -1; }
    // The stored part, -1 when not set.
    int GetYear() const { return MYear; }
    int GetMonth() const { return MMonth; }
    int GetDay() const { return MDay; }

    // "" for the empty date, else 2004, 2004-03 or 2004-03-07.
    std::string ToString() const;

    static int GetMinYear() { return 1601; }
    static int GetMaxYear() { return 9999; }

    // Unset parts count as -1: the empty date is below every date with a
    // year, and 2004 < 2004-01 < 2004-01-01 < 2004-02 < 2005.
    friend bool operator==(const TDate& a, const TDate& b) {
        return a.MYear == b.MYear && a.MMonth == b.MMonth && a.MDay == b.MDay;
    }
    friend bool operator!=(const TDate& a, const TDate& b) { return !(a == b); }
    friend bool operator<(const TDate& a, const TDate& b) {
        if (a.MYear != b.MYear)
            return a.MYear < b.MYear;
        if (a.MMonth != b.MMonth)
            return a.MMonth < b.MMonth;
        return a.MDay < b.MDay;
    }
    friend bool operator>(const TDate& a, const TDate& b) { return !(a < b) && a != b; }

private:
    int MYear = -1;
    int MMonth = -1;
    int MDay = -1;
};

// A year in 1601..9999, a month in 1..12 and a day within that month.
bool IsLegalDate(int Year, int Month, int Day);

} // namespace Utils
