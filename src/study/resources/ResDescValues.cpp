/*
 * Implements five value types used by the parts: a text list, a date with an optional time, a list
 * of dates, a start and end range, and a list of ranges. Each keeps one owned struct, copies it
 * into fresh storage, checks indexes with DRV_ASSERT, and answers HasContent from the type below
 * it: a date by its year, a range by either end, a list by any element.
 */
#include "study/resources/ResDescValues.h"

#include "foundation/Shell.h"
#include "study/resources/ResDescValuesImpl.h"

#include <algorithm>

namespace Dravono {

namespace {

// Builds a new struct from the source's through its copy constructor, so a copy never shares the
// struct with its source; it dereferences impl without a check, relying on the source having been
// built by one of the constructors here, which all allocate.
template <class TImpl>
std::unique_ptr<TImpl> CopyOf(const std::unique_ptr<TImpl>& impl) {
    return std::make_unique<TImpl>(*impl);
}


} // namespace

// TStringList

TStringList::TStringList() : MImpl(std::make_unique<DravonoImpl::TStringListImpl>()) {}
TStringList::TStringList(const TStringList& other) : MImpl(CopyOf(other.MImpl)) {}
// Copies into the struct this list already owns instead of allocating, so that struct keeps its
// address; the self-check skips copying a struct onto itself.
TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TStringList::~TStringList() = default;

void TStringList::Add(const TUnicode& entry) { MImpl->Entries.push_back(entry); }
int TStringList::Count() const { return static_cast<int>(MImpl->Entries.size()); }
// Index is an int checked to lie in 0..Count()-1 before the cast to size_t; the entry comes back
// as a copy.
TUnicode TStringList::Get(int Index) const {
    DRV_ASSERT(Index>=0);
    DRV_ASSERT(Index<Count());
    return MImpl->Entries[static_cast<std::size_t>(Index)];
}
// Example: {"", "a"} gives true; {"", ""} and an empty list give false.
bool TStringList::HasContent() const {
    return std::any_of(MImpl->Entries.begin(), MImpl->Entries.end(),
                       [](const TUnicode& entry) { return !entry.IsEmpty(); });
}

// TDate

TDate::TDate() : MImpl(std::make_unique<DravonoImpl::TDateImpl>()) {}
TDate::TDate(const TDate& other) : MImpl(CopyOf(other.MImpl)) {}
TDate& TDate::operator=(const TDate& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TDate::~TDate() = default;

void TDate::SetDate(const Utils::TDate& date) { MImpl->Date = date; }

// Minus one in either argument clears both, so SetTime(9, -1) stores -1 for hours and minutes
// alike; any other value must lie in 0..23 for hours and 0..59 for minutes.
void TDate::SetTime(int Hours, int Minutes) {
    if (Hours == -1 || Minutes == -1) {
        MImpl->Hours = -1;
        MImpl->Minutes = -1;
        return;
    }
    DRV_ASSERT(Hours>=0);
    DRV_ASSERT(Hours<=23);
    DRV_ASSERT(Minutes>=0);
    DRV_ASSERT(Minutes<=59);
    MImpl->Hours = Hours;
    MImpl->Minutes = Minutes;
}

Utils::TDate TDate::GetDate() const { return MImpl->Date; }
int TDate::GetHours() const { return MImpl->Hours; }
int TDate::GetMinutes() const { return MImpl->Minutes; }
// Only the year decides; hours and minutes are ignored, so a date with a time but no year is
// empty.
bool TDate::HasContent() const { return MImpl->Date.HasYear(); }

// TDateList

TDateList::TDateList() : MImpl(std::make_unique<DravonoImpl::TDateListImpl>()) {}
TDateList::TDateList(const TDateList& other) : MImpl(CopyOf(other.MImpl)) {}
TDateList& TDateList::operator=(const TDateList& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TDateList::~TDateList() = default;

void TDateList::Add(const TDate& date) { MImpl->Dates.push_back(date); }
int TDateList::Count() const { return static_cast<int>(MImpl->Dates.size()); }
TDate TDateList::Get(int Index) const {
    DRV_ASSERT(Index>=0);
    DRV_ASSERT(Index<Count());
    return MImpl->Dates[static_cast<std::size_t>(Index)];
}
bool TDateList::HasContent() const {
    return std::any_of(MImpl->Dates.begin(), MImpl->Dates.end(), [](const TDate& date) { return date.HasContent(); });
}

// TDateRange

TDateRange::TDateRange() : MImpl(std::make_unique<DravonoImpl::TDateRangeImpl>()) {}
TDateRange::TDateRange(const TDateRange& other) : MImpl(CopyOf(other.MImpl)) {}
TDateRange& TDateRange::operator=(const TDateRange& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TDateRange::~TDateRange() = default;

void TDateRange::SetStart(const TDate& date) { MImpl->Start = date; }
void TDateRange::SetEnd(const TDate& date) { MImpl->End = date; }
TDate TDateRange::GetStart() const { return MImpl->Start; }
TDate TDateRange::GetEnd() const { return MImpl->End; }
// Either end is enough: a range with only an end that has a year counts.
bool TDateRange::HasContent() const { return MImpl->Start.HasContent() || MImpl->End.HasContent(); }

// TDatePeriods

TDatePeriods::TDatePeriods() : MImpl(std::make_unique<DravonoImpl::TDatePeriodsImpl>()) {}
TDatePeriods::TDatePeriods(const TDatePeriods& other) : MImpl(CopyOf(other.MImpl)) {}
TDatePeriods& TDatePeriods::operator=(const TDatePeriods& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TDatePeriods::~TDatePeriods() = default;

void TDatePeriods::Add(const TDateRange& range) { MImpl->Ranges.push_back(range); }
int TDatePeriods::Count() const { return static_cast<int>(MImpl->Ranges.size()); }
TDateRange TDatePeriods::Get(int Index) const {
    DRV_ASSERT(Index>=0);
    DRV_ASSERT(Index<Count());
    return MImpl->Ranges[static_cast<std::size_t>(Index)];
}
bool TDatePeriods::HasContent() const {
    return std::any_of(MImpl->Ranges.begin(), MImpl->Ranges.end(),
                       [](const TDateRange& range) { return range.HasContent(); });
}

} // namespace Dravono
