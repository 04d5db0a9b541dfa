#include "views/statistics/SummaryPass.h"

namespace Statistics {
namespace {

// The sample standard deviation of values of total weight N with the exact
// sums Sum (of weight times value) and Squares (of weight times value
// squared): the root of (N Squares - Sum^2) / (N (N - 1)), whose numerator
// is the exact N times the sum of the squared deviations from the mean.
TFigure StdDev(const TExactNumber& N, const TExactNumber& Sum, const TExactNumber& Squares) {
    const TExactNumber spread = N * Squares - Sum * Sum;
    if (spread.IsZero() || spread.IsNegative())
        return 0.0;
    return RootOfRatio(spread, N * (N - TExactNumber(1)));
}

} // namespace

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

void TSummaryPass::AddValues(const TValueChunk& Chunk) {
    const std::vector<double>& values = Chunk.Values;
    const std::vector<double>& weights = Chunk.Weights;
    const std::size_t n = values.size();
    if (n == 0)
        return;
    double min = values[0], max = values[0];
    for (double value : values) {
        min = value < min ? value : min;
        max = value > max ? value : max;
    }
    if (!MHasNumbers || MSummary.Min >= min)
        MSummary.Min = min;
    if (!MHasNumbers || max >= MSummary.Max)
        MSummary.Max = max;
    MHasNumbers = true;
    MSummary.Valid += static_cast<double>(n);
    for (double value : values) {
        MSum.Add(value);
        MSquares.AddProduct(value, value);
    }
    if (!MWeighted)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = weights[i], value = values[i];
        if (w == 0)
            continue;
        MWeightedValid.Add(w);
        MWeightedSum.AddProduct(w, value);
        MWeightedSquares.AddProduct(w, value, value);
    }
}

TSummaryStatistics TSummaryPass::Finish() const {
    TSummaryStatistics summary = MSummary;
    if (MWeighted) {
        summary.WeightedValid = MWeightedValid.Value().Rounded();
        if (MHasMissingValues)
            summary.WeightedInvalid = MWeightedInvalid.Value().Rounded();
    }
    if (!MHasNumbers)
        return summary;
    const TExactNumber n(static_cast<std::uint64_t>(summary.Valid));
    const TExactNumber sum = MSum.Value(), squares = MSquares.Value();
    summary.Sum = sum.Rounded();
    summary.SumOfSquares = squares.Rounded();
    summary.Mean = sum.Ratio(n);
    if (summary.Valid >= 2)
        summary.StdDev = StdDev(n, sum, squares);
    if (!MWeighted)
        return summary;
    const TExactNumber weightTotal = MWeightedValid.Value();
    const TExactNumber weightedSum = MWeightedSum.Value(), weightedSquares = MWeightedSquares.Value();
    summary.WeightedSum = weightedSum.Rounded();
    summary.WeightedSumOfSquares = weightedSquares.Rounded();
    // Values that weigh nothing have no weighted mean.
    if (!weightTotal.IsZero())
        summary.WeightedMean = weightedSum.Ratio(weightTotal);
    if (Compare(weightTotal, TExactNumber(2)) >= 0)
        summary.WeightedStdDev = StdDev(weightTotal, weightedSum, weightedSquares);
    return summary;
}

} // namespace Statistics
