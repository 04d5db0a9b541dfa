#pragma once

// The statistics of one variable: its frequency table and its summary, plain
// and, when case weights are given, weighted. One pass over the variable's
// cases; nothing is kept between calls and nothing is sorted here (consumers
// sort a copy of the rows with TCategoryFrequencyOrder).

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "views/statistics/Figure.h"

#include <cstdint>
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

// At most this many distinct values are counted; one more ends the counting.
inline constexpr std::size_t MaxDistinctValues = 1000;

// One row of a frequency table. Counts of -1 were not taken.
struct TCategoryFrequency {
    bool IsText = false;         // string and date rows
    double Value = SysMissing;   // numeric rows
    TUnicode Text;               // text rows: the string, or the date as text
    TUnicode Label;              // the category's label; empty for a value that is no category
    double N = -1;
    TFigure WN = -1;             // a total of large weights may pass the largest double
    bool Missing = false;        // a missing value of the variable
    // The row's share of the valid cases, and of their weight total in a
    // weighted pass, in tenths of a percent rounded half up from the exact
    // counts and weight totals; 0 when that total is not above 0, -1 where
    // no share was taken.
    std::int16_t ShareTenths = -1;
    std::int16_t WeightedShareTenths = -1;
    // The position of the category that gives the row among the variable's
    // categories (TCategories::Get by index); -1 for a value no category gives.
    int CategoryIndex = -1;
};

// The frequency table of one variable, in the order the pass produced it.
struct TCategoryStatistics {
    std::vector<TCategoryFrequency> Frequencies;
    double TotalN = -1;   // -1: no frequencies were counted
    TFigure TotalWN = -1; // -1 also in an unweighted pass
};

// The summary of one variable. Weighted figures stay missing in an
// unweighted pass. Counts are whole numbers, exact in a double; weight
// totals and sums are figures, since they may pass the largest double. Each
// figure is rounded once from exact sums.
struct TSummaryStatistics {
    double Valid = 0;
    TFigure WeightedValid = TFigure::Missing();
    double Invalid = 0;  // cases holding a missing value (numeric and fixed-string variables)
    TFigure WeightedInvalid = TFigure::Missing();
    double Min = SysMissing;  // numeric variables
    double Max = SysMissing;
    Utils::TDate MinDate;  // date variables
    Utils::TDate MaxDate;
    TFigure Sum = TFigure::Missing();
    TFigure WeightedSum = TFigure::Missing();
    TFigure SumOfSquares = TFigure::Missing();
    TFigure WeightedSumOfSquares = TFigure::Missing();
    // What the getters give: the means, correctly rounded, and the sample
    // standard deviations (n - 1), within one rounding of the root of their
    // rounded variance; missing where there are none.
    TFigure Mean = TFigure::Missing();
    TFigure WeightedMean = TFigure::Missing();
    TFigure StdDev = TFigure::Missing();
    TFigure WeightedStdDev = TFigure::Missing();

    // Mean of the valid values; missing without any.
    TFigure GetMean() const { return Mean; }
    // The same with each value times its weight, over the weight total;
    // missing when no value weighs.
    TFigure GetWeightedMean() const { return WeightedMean; }
    // Sample standard deviation (n - 1); missing below 2 valid cases.
    TFigure GetStdDev() const { return StdDev; }
    // The same with the weights as frequency weights: n is the weight total,
    // missing below 2.
    TFigure GetWeightedStdDev() const { return WeightedStdDev; }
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

} // namespace Statistics
