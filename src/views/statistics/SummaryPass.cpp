#include "views/statistics/SummaryPass.h"

namespace Statistics {

void TSummaryPass::AddDate(const Utils::TDate& Date, double W) {
    if (MSummary.Valid == 0) {
        MSummary.MinDate = MSummary.MaxDate = Date;
    } else {
        if (Date < MSummary.MinDate)
            MSummary.MinDate = Date;
        if (!(Date < MSummary.MaxDate))
            MSummary.MaxDate = Date;
    }
    AddValid(W);
}

void TSummaryPass::FinishSeries(const TSeries& Series, TExtended N, TExtended& Sum, TExtended& SumOfSquares,
                                TExtended& Deviations) const {
    const TExtended shifted = Series.Shifted;
    const TExtended squares = Series.ShiftedSquares;
    Sum = Series.Sum.Value();
    // sum(w*v*v) = sum(w*d*d) + shift * (2 * sum(w*d) + shift * sum(w)) with d = v - shift.
    SumOfSquares = squares + MShift * (2 * shifted + MShift * N);
    Deviations = N > 0 ? squares - shifted * (shifted / N) : 0;
}

TSummaryStatistics TSummaryPass::Finish() const {
    TSummaryStatistics summary = MSummary;
    if (MWeighted) {
        summary.WeightedValid = MWeightedValid.Value();
        if (MHasMissingValues)
            summary.WeightedInvalid = MWeightedInvalid.Value();
    }
    if (MHasValues) {
        FinishSeries(MPlain, summary.Valid, summary.Sum, summary.SumOfSquares, summary.Deviations);
        if (MWeighted)
            FinishSeries(MWeightedSeries, summary.WeightedValid, summary.WeightedSum, summary.WeightedSumOfSquares,
                         summary.WeightedDeviations);
    }
    return summary;
}

} // namespace Statistics
