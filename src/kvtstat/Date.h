#pragma once

#include <string>

namespace KVTstat {

// The partial date of the dataset module: a year, optionally a month of that
// year and optionally a day of that month. Parts that are not set hold their
// marker (year 65535, month 255, day 255), the same raw values that the
// dataset file stores, so a date read from a file and one in memory agree.
class TDate {
public:
    static constexpr int NoYear = 65535;
    static constexpr int NoMonth = 255;
    static constexpr int NoDay = 255;

    TDate() = default;

    // Sets a full date after all checks.
    void Set(int year, int month, int day);
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);

    bool HasYear() const { return MYear != NoYear; }
    bool HasMonth() const { return MMonth != NoMonth; }
    bool HasDay() const { return MDay != NoDay; }
    // The stored values: the marker when the part is not set.
    int GetYear() const { return MYear; }
    int GetMonth() const { return MMonth; }
    int GetDay() const { return MDay; }

    bool IsEmpty() const { return *this == TDate(); }

    // year, year-month or year-month-day; month and day with two digits.
    std::string ToString() const;

    static int MinYear() { return 1601; }
    static int MaxYear() { return 9999; }

    friend bool operator==(const TDate& a, const TDate& b) {
        return a.MYear == b.MYear && a.MMonth == b.MMonth && a.MDay == b.MDay;
    }
    friend bool operator!=(const TDate& a, const TDate& b) { return !(a == b); }
    // Orders the stored values: a part that is not set sorts after every set one.
    friend bool operator<(const TDate& a, const TDate& b);
    friend bool operator>(const TDate& a, const TDate& b) { return !(a < b) && a != b; }

private:
    int MYear = NoYear;
    int MMonth = NoMonth;
    int MDay = NoDay;
};

} // namespace KVTstat
