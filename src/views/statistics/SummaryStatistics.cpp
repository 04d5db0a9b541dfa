#include "views/statistics/Statistics.h"

#include "study/variables/Missing.h"
#include "study/variables/StatisticsOptions.h"

#include <algorithm>
#include <cmath>

namespace Statistics {
namespace {

// The mean of a total weight of N: there is none without values that count.
TExtended MeanOf(TExtended N, TExtended Sum, TExtended Mean) {
    if (N == 0 || IsMissingValue(N) || IsMissingValue(Sum))
        return ExtendedSysMissing;
    return Mean;
}

// The sample standard deviation over a weight total of N (N - 1 in the
// divisor) from the squared deviations of the values from their mean, which
// hold what SumOfSquares - Sum * Sum / N gives in exact arithmetic.
TExtended StdDevOf(TExtended N, TExtended Sum, TExtended SumOfSquares, TExtended Deviations) {
    if (!(N >= 2) || IsMissingValue(N) || IsMissingValue(Sum) || IsMissingValue(SumOfSquares) ||
        IsMissingValue(Deviations))
        return ExtendedSysMissing;
    return std::sqrt(std::fabs(Deviations / (N - 1)));
}

} // namespace

TExtended TSummaryStatistics::GetMean() const { return MeanOf(Valid, Sum, Mean); }

TExtended TSummaryStatistics::GetWeightedMean() const { return MeanOf(WeightedValid, WeightedSum, WeightedMean); }

TExtended TSummaryStatistics::GetStdDev() const { return StdDevOf(Valid, Sum, SumOfSquares, Deviations); }

TExtended TSummaryStatistics::GetWeightedStdDev() const {
    return StdDevOf(WeightedValid, WeightedSum, WeightedSumOfSquares, WeightedDeviations);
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
