#pragma once

// The shares in percent of the statistics page and of study-dump.

#include "views/statistics/ExtendedSum.h"

namespace Statistics {

// Part / Whole x 100 rounded half up to one decimal, from the exact ratio of
// the two: 23 of 80 is 28.75 % and gives 28.8, where a binary quotient falls
// just below the half. Whole must be above 0 and Part from 0 on.
double PercentOf(TExtended Part, TExtended Whole);

} // namespace Statistics
