#pragma once

// The shares in percent of the frequency tables.

#include "views/statistics/ExactNumber.h"

namespace Statistics {

// Part / Whole x 1000 rounded half up: the share in tenths of a percent,
// from the exact ratio. 3081 of 3120 weights of 1/3 each is 98.75 % and
// gives 988, where a ratio of rounded totals falls just below the half.
// Part is from 0 on and at most Whole, Whole above 0.
int TenthsOfPercent(const TExactNumber& Part, const TExactNumber& Whole);

// The same for whole numbers below 2^31, a count of cases in a valid count
// (0 when that is not above 0).
int TenthsOfPercent(double Count, double Valid);

} // namespace Statistics
