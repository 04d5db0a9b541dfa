#include "views/statistics/Statistics.h"

#include "study/variables/Missing.h"
#include "study/variables/StatisticsOptions.h"

#include <cmath>

namespace Statistics {
namespace {

TExtended Mean(double N, TExtended Sum) {
    if (N == 0 || IsSysMissing(N) || IsMissingValue(Sum))
        return ExtendedSysMissing;
    return Sum / N;
}

// The sample standard deviation over n cases (n - 1 in the divisor). The
// deviations come from the running moments, which hold in one value what
// SumOfSquares - Sum * Sum / n gives in exact arithmetic.
TExtended StdDev(double N, TExtended Sum, TExtended SumOfSquares, const TMoments& Moments) {
    if (!(N >= 2) || IsSysMissing(N) || IsMissingValue(Sum) || IsMissingValue(SumOfSquares))
        return ExtendedSysMissing;
    return std::sqrt(std::fabs(Moments.Deviations / (static_cast<TExtended>(N) - 1)));
}

} // namespace

TExtended TSummaryStatistics::GetMean() const { return Mean(Valid, Sum); }

TExtended TSummaryStatistics::GetWeightedMean() const { return Mean(WeightedValid, WeightedSum); }

TExtended TSummaryStatistics::GetStdDev() const { return StdDev(Valid, Sum, SumOfSquares, Moments); }

TExtended TSummaryStatistics::GetWeightedStdDev() const {
    return StdDev(WeightedValid, WeightedSum, WeightedSumOfSquares, WeightedMoments);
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
