/*
 * Decides whether a variable's summary has at least one figure both present and asked for by the
 * statistics options.
 */
#include "views/statistics/Statistics.h"

#include "study/variables/Missing.h"
#include "study/variables/StatisticsOptions.h"

namespace Statistics {

// Returns true as soon as one present figure meets its option. The Min and Max options each cover
// both the numeric bound and the date bound, so a date variable's extremes count under them as
// well.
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
