#pragma once

// The statistics of one variable: its frequency table and its summary, plain
// and, when case weights are given, weighted. One pass over the variable's
// cases; nothing is kept between calls and nothing is sorted here (consumers
// sort a copy of the rows with TCategoryFrequencyOrder).

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "views/statistics/ExtendedSum.h"

#include <limits>
#include <vector>

namespace Dravono {
class TNumericVar;
class TFixedStringVar;
class TDynamicStringVar;
class TDateVar;
class TStatisticsOptions;
} // namespace Dravono

namespace Statistics {

// The system-missing value, also as an extended value.
inline constexpr double SysMissing = std::numeric_limits<double>::max();
inline constexpr TExtended ExtendedSysMissing = static_cast<TExtended>(SysMissing);

// At most this many distinct values are counted; one more ends the counting.
inline constexpr std::size_t MaxDistinctValues = 1000;

// One row of a frequency table. Counts of -1 were not taken.
struct TCategoryFrequency {
    bool IsText = false;         // string and date rows
    double Value = SysMissing;   // numeric rows
    TUnicode Text;               // text rows: the string, or the date as text
    TUnicode Label;              // the category's label; empty for a value that is no category
    double N = -1;
    TExtended WN = -1;           // extended: a total of large weights may pass the largest double
    bool Missing = false;        // a missing value of the variable
};

// The frequency table of one variable, in the order the pass produced it.
struct TCategoryStatistics {
    std::vector<TCategoryFrequency> Frequencies;
    double TotalN = -1;   // -1: no frequencies were counted
    TExtended TotalWN = -1; // -1 also in an unweighted pass
};

// The summary of one variable. Weighted figures stay system-missing in an
// unweighted pass. Counts are whole numbers, exact in a double; every sum,
// weight totals included, is extended.
struct TSummaryStatistics {
    double Valid = 0;
    TExtended WeightedValid = ExtendedSysMissing;
    double Invalid = 0;  // cases holding a missing value (numeric and fixed-string variables)
    TExtended WeightedInvalid = ExtendedSysMissing;
    double Min = SysMissing;  // numeric variables
    double Max = SysMissing;
    Utils::TDate MinDate;  // date variables
    Utils::TDate MaxDate;
    TExtended Sum = ExtendedSysMissing;
    TExtended WeightedSum = ExtendedSysMissing;
    TExtended SumOfSquares = ExtendedSysMissing;
    TExtended WeightedSumOfSquares = ExtendedSysMissing;
    // What the pass derives from its sums: the means, exact but for their
    // last rounding and held within the range of the values that count in
    // them, and the sums of the squared deviations of those values from
    // their mean, plain and with each times its weight (what SumOfSquares -
    // Sum * Sum / n is in exact arithmetic, where that formula would cancel
    // the digits of values far from zero). The getters give them.
    TExtended Mean = ExtendedSysMissing;
    TExtended WeightedMean = ExtendedSysMissing;
    TExtended Deviations = ExtendedSysMissing;
    TExtended WeightedDeviations = ExtendedSysMissing;

    // Mean of the valid values, never outside Min..Max (the weighted mean
    // never outside the range of the values that weigh); system-missing
    // without any.
    TExtended GetMean() const;
    TExtended GetWeightedMean() const;
    // Sample standard deviation (n - 1); system-missing below 2 valid cases.
    TExtended GetStdDev() const;
    // The same with the weights as frequency weights: n is the weight total.
    TExtended GetWeightedStdDev() const;
};

struct TStatistics {
    TCategoryStatistics Categories;
    TSummaryStatistics Summary;
};

// Weights, when given, hold one weight per case of the variable's dataset; a
// weight counts only when it is finite, above 0 and not system-missing, and
// every other weight adds 0 to the weighted figures. FullFrequencies counts
// every value of a Scale variable; otherwise only its category values are
// counted.
TStatistics CalculateStatistics(const Dravono::TNumericVar& Variable, const std::vector<double>* Weights,
                                bool FullFrequencies);
TStatistics CalculateStatistics(const Dravono::TFixedStringVar& Variable, const std::vector<double>* Weights);
TStatistics CalculateStatistics(const Dravono::TDynamicStringVar& Variable, const std::vector<double>* Weights);
TStatistics CalculateStatistics(const Dravono::TDateVar& Variable, const std::vector<double>* Weights);

// At least one summary figure has a value and is switched on by the options.
bool HasSummaryStatistics(const TSummaryStatistics& Summary, const Dravono::TStatisticsOptions& Options);

// True when a double is the system-missing value, also in extended precision.
inline bool IsMissingValue(TExtended Value) { return Value == ExtendedSysMissing; }

} // namespace Statistics
