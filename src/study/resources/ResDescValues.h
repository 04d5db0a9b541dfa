#pragma once

// The list and date value types of resource descriptions. All five are plain
// values: a copy never shares anything with its source.

#include "foundation/Date.h"
#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
struct TStringListImpl;
struct TDateImpl;
struct TDateListImpl;
struct TDateRangeImpl;
struct TDatePeriodsImpl;
} // namespace DravonoImpl

namespace Dravono {

// An ordered list of texts; empty and repeated entries are kept.
class TStringList {
public:
    TStringList();
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);
    ~TStringList();

    void Add(const TUnicode& entry);
    int Count() const;
    // Index from 0 to Count()-1 (a broken precondition otherwise).
    TUnicode Get(int index) const;
    // True when at least one entry is not empty (blanks count as content).
    bool HasContent() const;

private:
    std::unique_ptr<DravonoImpl::TStringListImpl> MImpl;
};

// A partial calendar date with an optional time of day. The time does not
// depend on the date: hours and minutes are both -1 (no time) or both set.
class TDate {
public:
    TDate();
    TDate(const TDate& other);
    TDate& operator=(const TDate& other);
    ~TDate();

    // Replaces the date part; the time stays.
    void SetDate(const Utils::TDate& date);
    // Hours or minutes of -1 clear the time; otherwise hours 0..23 and
    // minutes 0..59 are a precondition.
    void SetTime(int hours, int minutes);
    Utils::TDate GetDate() const;
    int GetHours() const;
    int GetMinutes() const;
    // True when the date has a year; a time alone is no content.
    bool HasContent() const;

private:
    std::unique_ptr<DravonoImpl::TDateImpl> MImpl;
};

class TDateList {
public:
    TDateList();
    TDateList(const TDateList& other);
    TDateList& operator=(const TDateList& other);
    ~TDateList();

    void Add(const TDate& date);
    int Count() const;
    TDate Get(int index) const;
    // True when at least one date has a year.
    bool HasContent() const;

private:
    std::unique_ptr<DravonoImpl::TDateListImpl> MImpl;
};

// A start and an end date, in no particular order; either may be empty.
class TDateRange {
public:
    TDateRange();
    TDateRange(const TDateRange& other);
    TDateRange& operator=(const TDateRange& other);
    ~TDateRange();

    void SetStart(const TDate& date);
    void SetEnd(const TDate& date);
    TDate GetStart() const;
    TDate GetEnd() const;
    // True when the start or the end has a year.
    bool HasContent() const;

private:
    std::unique_ptr<DravonoImpl::TDateRangeImpl> MImpl;
};

class TDatePeriods {
public:
    TDatePeriods();
    TDatePeriods(const TDatePeriods& other);
    TDatePeriods& operator=(const TDatePeriods& other);
    ~TDatePeriods();

    void Add(const TDateRange& range);
    int Count() const;
    TDateRange Get(int index) const;
    // True when at least one range has content.
    bool HasContent() const;

private:
    std::unique_ptr<DravonoImpl::TDatePeriodsImpl> MImpl;
};

} // namespace Dravono
