/*
 * Holds the data behind each value type's pointer: a text list, a date whose hours and minutes
 * default to -1 for no time, and vectors of dates and ranges.
 */
#pragma once

#include "study/resources/ResDescValues.h"

#include <vector>

namespace DravonoImpl {

struct TStringListImpl {
    std::vector<TUnicode> Entries;
};

struct TDateImpl {
    Utils::TDate Date;
    int Hours = -1;
    int Minutes = -1;
};

struct TDateListImpl {
    std::vector<Dravono::TDate> Dates;
};

struct TDateRangeImpl {
    Dravono::TDate Start;
    Dravono::TDate End;
};

struct TDatePeriodsImpl {
    std::vector<Dravono::TDateRange> Ranges;
};

} // namespace DravonoImpl
