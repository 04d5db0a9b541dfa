#include "views/statistics/SummaryPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Statistics {
namespace {

// A double as the sum of two halves of 26 bits each (Veltkamp's split), so
// that the product of any two halves is exact in double precision.
struct THalves {
    double Upper;
    double Lower;

    explicit THalves(double Value) {
        const double scaled = 134217729.0 * Value; // 2^27 + 1
        Upper = scaled - (scaled - Value);
        Lower = Value - Upper;
    }
};

// The exact product of two doubles of ordinary magnitude as Product + Error
// (Dekker's product).
struct TDoubleProduct {
    double Product;
    double Error;

    TDoubleProduct(double a, double b) : Product(a * b) {
        const THalves x(a), y(b);
        Error = ((x.Upper * y.Upper - Product) + x.Upper * y.Lower + x.Lower * y.Upper) + x.Lower * y.Lower;
    }
};

// Below this magnitude the means allow the second pass in double precision.
constexpr TExtended OrdinaryMean = 0x1p200L;

// A mean as two doubles, exactly.
struct TDoubleMean {
    double High;
    double Low;

    explicit TDoubleMean(TExtended Mean)
        : High(static_cast<double>(Mean)), Low(static_cast<double>(Mean - static_cast<TExtended>(High))) {}

    double Deviation(double Value) const { return (Value - High) - Low; }
};

// Whether every value is 0 or of a magnitude from 2^-200 to 2^200, where
// the sums of a chunk can run in double precision: no product, square or
// sum leaves the range of a double, and none that matters falls below it.
bool Ordinary(const std::vector<double>& Values) {
    std::uint64_t unusual = 0;
    for (double value : Values) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const std::uint64_t exponent = (bits >> 52) & 0x7FF;
        unusual |= static_cast<std::uint64_t>((bits << 1) != 0) & static_cast<std::uint64_t>(exponent - 823 > 400);
    }
    return unusual == 0;
}

bool Ordinary(const TValueChunk& Chunk) { return Ordinary(Chunk.Values) && Ordinary(Chunk.Weights); }

// Step(Lane, i) for every i below Count, with a lane of sums for the even
// and one for the odd i, that run side by side.
template <class TLane, class FStep>
void TwoLanes(std::size_t Count, TLane& Even, TLane& Odd, FStep Step) {
    std::size_t i = 0;
    for (; i + 1 < Count; i += 2) {
        Step(Even, i);
        Step(Odd, i + 1);
    }
    if (i < Count)
        Step(Even, i);
}

// The sums of a chunk of ordinary weights and of their products with the
// values.
struct TProductLane {
    TShortSum Weights;
    TDoubleSum Products;
};

// The sums of the deviations of a chunk of ordinary values from a mean,
// each times its weight, and of their squares times the weight.
// The squares have one sign; the deviations only correct the squares for
// the rounding of the mean.
struct TSpreadLane {
    TShortSum Deviations;
    TShortSum Squares;

    void Add(double Deviation, double Product) {
        Deviations.Add(Product);
        Squares.Add(Product * Deviation);
    }

    void AddTo(TExtendedSum& DeviationTotal, TExtendedSum& SquareTotal) const {
        Deviations.AddTo(DeviationTotal);
        Squares.AddTo(SquareTotal);
    }
};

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
    MSummary.Valid += static_cast<double>(n);
    if (n > 0) {
        double min = values[0], max = values[0];
        for (double value : values) {
            min = value < min ? value : min;
            max = value > max ? value : max;
        }
        MPlain.Note(min);
        MPlain.Note(max);
    }
    const bool ordinary = Ordinary(Chunk);
    if (ordinary) {
        TDoubleSum even, odd;
        TwoLanes(n, even, odd, [&](TDoubleSum& Lane, std::size_t i) { Lane.Add(values[i]); });
        even.AddTo(MPlain.Sum);
        odd.AddTo(MPlain.Sum);
    } else {
        for (double value : values)
            MPlain.Sum.Add(value);
    }
    if (!MWeighted)
        return;
    // The range of the values that weigh; a weight of 0 adds 0 to every sum.
    double min = HUGE_VAL, max = -HUGE_VAL;
    for (std::size_t i = 0; i < n; ++i)
        if (weights[i] != 0) {
            min = values[i] < min ? values[i] : min;
            max = values[i] > max ? values[i] : max;
        }
    if (min <= max) {
        MWeightedSeries.Note(min);
        MWeightedSeries.Note(max);
    }
    if (ordinary) {
        TProductLane even, odd;
        TwoLanes(n, even, odd, [&](TProductLane& Lane, std::size_t i) {
            const TDoubleProduct product(weights[i], values[i]);
            Lane.Weights.Add(weights[i]);
            Lane.Products.Add(product.Product);
            Lane.Products.AddError(product.Error);
        });
        for (const TProductLane& lane : {even, odd}) {
            MWeightedValid.Add(lane.Weights.Sum);
            MWeightedValid.Add(lane.Weights.Error);
            lane.Products.AddTo(MWeightedSeries.Sum);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (weights[i] != 0) {
                MWeightedValid.Add(weights[i]);
                MWeightedSeries.Sum.Add(ExactProduct(TSplitDouble(weights[i]), TSplitDouble(values[i])));
            }
    }
}

void TSummaryPass::TSeries::SetMean(TExtended N) {
    if (HasValues && N > 0)
        Mean = std::clamp<TExtended>(Sum.Value() / N, Min, Max);
}

bool TSummaryPass::SpreadPass() {
    MPlain.SetMean(MSummary.Valid);
    if (MWeighted)
        MWeightedSeries.SetMean(MWeightedValid.Value());
    // Equal values deviate by nothing from their mean, which is their value.
    return MSummary.Valid >= 2 && MPlain.Min < MPlain.Max;
}

void TSummaryPass::AddSpread(const TValueChunk& Chunk) {
    const std::vector<double>& values = Chunk.Values;
    const std::vector<double>& weights = Chunk.Weights;
    const std::size_t n = values.size();
    const bool weighted = MWeighted && MWeightedSeries.HasValues;
    if (Ordinary(Chunk) && std::fabs(MPlain.Mean) < OrdinaryMean && std::fabs(MWeightedSeries.Mean) < OrdinaryMean) {
        const TDoubleMean mean(MPlain.Mean), weightedMean(MWeightedSeries.Mean);
        TSpreadLane even, odd;
        TwoLanes(n, even, odd, [&](TSpreadLane& Lane, std::size_t i) {
            const double deviation = mean.Deviation(values[i]);
            Lane.Add(deviation, deviation);
        });
        even.AddTo(MPlain.Deviations, MPlain.Squares);
        odd.AddTo(MPlain.Deviations, MPlain.Squares);
        if (weighted) {
            TSpreadLane weightedEven, weightedOdd;
            TwoLanes(n, weightedEven, weightedOdd, [&](TSpreadLane& Lane, std::size_t i) {
                const double deviation = weightedMean.Deviation(values[i]);
                Lane.Add(deviation, weights[i] * deviation);
            });
            weightedEven.AddTo(MWeightedSeries.Deviations, MWeightedSeries.Squares);
            weightedOdd.AddTo(MWeightedSeries.Deviations, MWeightedSeries.Squares);
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const TExtended deviation = values[i] - MPlain.Mean;
        MPlain.Deviations.Add(deviation);
        MPlain.Squares.Add(deviation * deviation);
        if (weighted && weights[i] != 0) {
            const TExtended weightedDeviation = values[i] - MWeightedSeries.Mean;
            const TExtended product = weights[i] * weightedDeviation;
            MWeightedSeries.Deviations.Add(product);
            MWeightedSeries.Squares.Add(product * weightedDeviation);
        }
    }
}

void TSummaryPass::TSeries::Finish(TExtended N, TExtended& SumField, TExtended& SumOfSquares, TExtended& MeanField,
                                   TExtended& DeviationsField) const {
    SumField = Sum.Value();
    if (!HasValues || !(N > 0)) {
        // Values that weigh nothing: sums of nothing, and no mean.
        SumOfSquares = DeviationsField = 0;
        return;
    }
    const TExtended deviations = Deviations.Value();
    DeviationsField = std::max<TExtended>(Squares.Value() - deviations * (deviations / N), 0);
    MeanField = Mean;
    // sum(w*v*v) = sum(w*(v - mean)^2) + sum(w*v)^2 / sum(w).
    SumOfSquares = DeviationsField + SumField * (SumField / N);
}

TSummaryStatistics TSummaryPass::Finish() const {
    TSummaryStatistics summary = MSummary;
    if (MWeighted) {
        summary.WeightedValid = MWeightedValid.Value();
        if (MHasMissingValues)
            summary.WeightedInvalid = MWeightedInvalid.Value();
    }
    if (MPlain.HasValues) {
        summary.Min = MPlain.Min;
        summary.Max = MPlain.Max;
        MPlain.Finish(summary.Valid, summary.Sum, summary.SumOfSquares, summary.Mean, summary.Deviations);
        if (MWeighted)
            MWeightedSeries.Finish(summary.WeightedValid, summary.WeightedSum, summary.WeightedSumOfSquares,
                                   summary.WeightedMean, summary.WeightedDeviations);
    }
    return summary;
}

} // namespace Statistics
