#include "views/statistics/Statistics.h"

#include "study/variables/Missing.h"
#include "study/variables/StatisticsOptions.h"

#include <algorithm>
#include <cmath>

namespace Statistics {
namespace {

// Sum / N, held within Min..Max: the sum is all but exact, and the clamp
// keeps the last rounding of the quotient from leaving the values' range.
TExtended Mean(TExtended N, TExtended Sum, double Min, double Max) {
    if (N == 0 || IsMissingValue(N) || IsMissingValue(Sum))
        return ExtendedSysMissing;
    const TExtended mean = Sum / N;
    if (IsSysMissing(Min) || IsSysMissing(Max))
        return mean;
    return std::clamp<TExtended>(mean, Min, Max);
}

// The sample standard deviation over a weight total of N (N - 1 in the
// divisor) from the squared deviations of the values from their mean, which
// hold what SumOfSquares - Sum * Sum / N gives in exact arithmetic.
TExtended StdDev(TExtended N, TExtended Sum, TExtended SumOfSquares, TExtended Deviations) {
    if (!(N >= 2) || IsMissingValue(N) || IsMissingValue(Sum) || IsMissingValue(SumOfSquares) ||
        IsMissingValue(Deviations))
        return ExtendedSysMissing;
    return std::sqrt(std::fabs(Deviations / (N - 1)));
}

} // namespace

TExtended TSummaryStatistics::GetMean() const { return Mean(Valid, Sum, Min, Max); }

TExtended TSummaryStatistics::GetWeightedMean() const { return Mean(WeightedValid, WeightedSum, Min, Max); }

TExtended TSummaryStatistics::GetStdDev() const { return StdDev(Valid, Sum, SumOfSquares, Deviations); }

TExtended TSummaryStatistics::GetWeightedStdDev() const {
    return StdDev(WeightedValid, WeightedSum, WeightedSumOfSquares, WeightedDeviations);
}

bool HasSummaryStatistics(const TSummaryStatistics& Summary, const Dravono::TStatisticsOptions& Options) {
    return (!IsSysMissing(Summary.Valid) && Options.GetValid()) ||
           (!IsSysMissing(Summary.Min) && Options.GetMin()) || (!IsSysMissing(Summary.Max) && Options.GetMax()) ||
           (!IsMissingValue(Summary.GetMean()) && Options.GetMean()) ||
           (!IsMissingValue(Summary.GetWeightedMean()) && Options.GetMeanWeighted()) ||
           (!IsMissingValue(Summary.GetStdDev()) && Options.GetStdDev()) ||
           (!IsMissingValue(Summary.GetWeightedStdDev()) && Options.GetStdDevWeighted()) ||
           (!IsDateMissing(Summary.MinDate) && Options.GetMin()) ||
           (!IsDateMissing(Summary.MaxDate) && Options.GetMax());
}

} // namespace Statistics
