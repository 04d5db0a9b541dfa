#pragma once

#include "study/variables/StatisticsOptions.h"
#include "views/statistics/Statistics.h"

namespace Statistics {

// The order in which a frequency table is shown: a strict weak ordering of
// the rows of one table for a stable sort, by the sort order of the
// variable's statistics options and, with MissingAtEnd, first by missing rank
// (valid rows, then user-missing rows, then the system-missing row). Rows
// that agree in all keys keep their produced order.
class TCategoryFrequencyOrder {
public:
    // Sorting is a TStatisticsOptions::TSorting; a code outside it sorts by
    // missing rank alone. Kept as int: such a code is no value of the enum.
    TCategoryFrequencyOrder(int Sorting, bool MissingAtEnd) : MSorting(Sorting), MMissingAtEnd(MissingAtEnd) {}

    // True when a goes before b.
    bool operator()(const TCategoryFrequency& a, const TCategoryFrequency& b) const;

private:
    int MSorting;
    bool MMissingAtEnd;
};

} // namespace Statistics
