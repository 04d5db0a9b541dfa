#include "views/statistics/SummaryPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Statistics {
namespace {

// Two doubles that the same operations take at once.
using TPair = double __attribute__((vector_size(16)));

template <class T>
T Load(const double* At);

template <>
double Load<double>(const double* At) {
    return *At;
}

template <>
TPair Load<TPair>(const double* At) {
    TPair pair;
    std::memcpy(&pair, At, sizeof pair);
    return pair;
}

double Part(double Value, int) { return Value; }
double Part(TPair Value, int Lane) { return Value[Lane]; }

// A double as the sum of two halves of 26 bits each (Veltkamp's split), so
// that the product of any two halves is exact in double precision.
template <class T>
struct THalves {
    T Upper;
    T Lower;

    explicit THalves(T Value) {
        const T scaled = 134217729.0 * Value; // 2^27 + 1
        Upper = scaled - (scaled - Value);
        Lower = Value - Upper;
    }
};

// The exact product of two doubles of ordinary magnitude as Product + Error
// (Dekker's product).
template <class T>
struct TDoubleProduct {
    T Product;
    T Error;

    TDoubleProduct(T a, T b) : Product(a * b) {
        const THalves<T> x(a), y(b);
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

    template <class T>
    T Deviation(T Value) const {
        return (Value - High) - Low;
    }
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

// Step(Lane, i) over the cases of a chunk, two at a time in a lane of
// pairs, a last odd one alone in a lane of doubles; then Fold(Lane, k) with
// each lane's part k.
template <template <class> class TLane, class FStep, class FFold>
void InPairs(std::size_t Count, FStep Step, FFold Fold) {
    TLane<TPair> pairs;
    TLane<double> last;
    std::size_t i = 0;
    for (; i + 1 < Count; i += 2)
        Step(pairs, i);
    if (i < Count)
        Step(last, i);
    Fold(pairs, 0);
    Fold(pairs, 1);
    Fold(last, 0);
}

// The sum of the values of a chunk.
template <class T>
struct TValueLane {
    using TValue = T;
    TCompensatedSum<T> Values;
};

// The sums of the weights of a chunk and of their products with the values.
template <class T>
struct TProductLane {
    using TValue = T;
    TShortSum<T> Weights;
    TCompensatedSum<T> Products;
};

// The sums of the deviations of a chunk's values from a mean, each times
// its weight, and of their squares times the weight. The squares have one
// sign; the deviations only correct the squares for the rounding of the
// mean.
template <class T>
struct TSpreadLane {
    using TValue = T;
    TShortSum<T> Deviations;
    TShortSum<T> Squares;

    void Add(T Deviation, T Product) {
        Deviations.Add(Product);
        Squares.Add(Product * Deviation);
    }
};

template <class TLane>
using TValueOf = typename std::decay_t<TLane>::TValue;

// Adds lane k of a chunk's sum to a running total, its error terms after it.
template <class TTotal, class T>
void AddLane(TTotal& Total, const TCompensatedSum<T>& Sum, int k) {
    Total.Add(Part(Sum.Sum, k));
    Total.Add(Part(Sum.Error, k));
    Total.Add(Part(Sum.Residue, k));
}

template <class TTotal, class T>
void AddLane(TTotal& Total, const TShortSum<T>& Sum, int k) {
    Total.Add(Part(Sum.Sum, k));
    Total.Add(Part(Sum.Error, k));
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
        InPairs<TValueLane>(
            n, [&](auto& Lane, std::size_t i) { Lane.Values.Add(Load<TValueOf<decltype(Lane)>>(&values[i])); },
            [&](const auto& Lane, int k) { AddLane(MPlain.Sum, Lane.Values, k); });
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
        InPairs<TProductLane>(
            n,
            [&](auto& Lane, std::size_t i) {
                using T = TValueOf<decltype(Lane)>;
                const T w = Load<T>(&weights[i]);
                const TDoubleProduct<T> product(w, Load<T>(&values[i]));
                Lane.Weights.Add(w);
                Lane.Products.Add(product.Product);
                Lane.Products.AddError(product.Error);
            },
            [&](const auto& Lane, int k) {
                AddLane(MWeightedValid, Lane.Weights, k);
                AddLane(MWeightedSeries.Sum, Lane.Products, k);
            });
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
        auto fold = [](TSeries& Series) {
            return [&Series](const auto& Lane, int k) {
                AddLane(Series.Deviations, Lane.Deviations, k);
                AddLane(Series.Squares, Lane.Squares, k);
            };
        };
        InPairs<TSpreadLane>(
            n,
            [&](auto& Lane, std::size_t i) {
                const auto deviation = mean.Deviation(Load<TValueOf<decltype(Lane)>>(&values[i]));
                Lane.Add(deviation, deviation);
            },
            fold(MPlain));
        if (weighted)
            InPairs<TSpreadLane>(
                n,
                [&](auto& Lane, std::size_t i) {
                    using T = TValueOf<decltype(Lane)>;
                    const T deviation = weightedMean.Deviation(Load<T>(&values[i]));
                    Lane.Add(deviation, Load<T>(&weights[i]) * deviation);
                },
                fold(MWeightedSeries));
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
