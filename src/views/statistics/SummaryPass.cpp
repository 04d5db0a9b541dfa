#include "views/statistics/SummaryPass.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <memory>

namespace Statistics {
namespace {

// The bits that the nonzero numbers of a chunk hold: from 2^Low to below
// 2^High; MinExponent and MaxExponent: the least and the greatest exponent
// of their mantissas (TBinaryDouble).
struct TBitRange {
    int Low = INT_MAX;
    int High = INT_MIN;
    int MinExponent = INT_MAX;
    int MaxExponent = INT_MIN;

    explicit TBitRange(const std::vector<double>& Values) {
        for (double value : Values) {
            const TBinaryDouble x(value);
            if (x.Mantissa == 0)
                continue;
            Low = std::min(Low, x.Exponent + std::countr_zero(x.Mantissa));
            High = std::max(High, x.Exponent + 64 - std::countl_zero(x.Mantissa));
            MinExponent = std::min(MinExponent, x.Exponent);
            MaxExponent = std::max(MaxExponent, x.Exponent);
        }
    }

    bool Empty() const { return Low > High; }
    int Bits() const { return Empty() ? 0 : High - Low; }
    // The exponents the mantissas take, one binade each (subnormals share
    // the lowest): 0 for none.
    int Binades() const { return Empty() ? 0 : MaxExponent - MinExponent + 1; }
};

// A number of a chunk as the whole number it is in units of 2^Low; it spans
// at most 63 bits from there (FitsWholeNumbers).
std::int64_t Whole(double Value, int Low) {
    // The bits below 2^Low are zeros; a zero holds no bits at all, and its
    // exponent may lie any distance below Low.
    const TBinaryDouble x(Value);
    if (x.Mantissa == 0)
        return 0;
    const int shift = x.Exponent - Low;
    const auto whole = static_cast<std::int64_t>(shift >= 0 ? x.Mantissa << shift : x.Mantissa >> -shift);
    return (whole ^ x.SignMask) - x.SignMask;
}

// A chunk of at most 2^16 cases whose numbers span few enough bits is summed
// in whole numbers, in units of the lowest bit its values (and weights)
// hold. Values that span xb bits are below 2^xb in magnitude, weights that
// span wb bits below 2^wb, and a sum of at most 2^16 terms stays below 2^16
// times its largest term:
//
//   each value and each weight, an int64_t    xb <= 63, wb <= 63
//   sum of the values          < 2^(xb + 16)
//   sum of the squares         < 2^(2 xb + 16)        <= 2^127: 2 xb <= 111
//   weight total               < 2^(wb + 16)
//   sum of weight x value      < 2^(wb + xb + 16)
//   sum of weight x value^2    < 2^(wb + 2 xb + 16)   <= 2^127: wb + 2 xb <= 111
//
// so that every sum, and every product on the way, fits an __int128. Every
// other chunk takes the general accumulators.
constexpr std::size_t WholeChunk = std::size_t(1) << 16;
constexpr int WholeWordBits = 63;
constexpr int WholeBits = 127 - 16;

bool FitsWholeNumbers(std::size_t Cases, int ValueBits, int WeightBits) {
    return Cases <= WholeChunk && ValueBits <= WholeWordBits && WeightBits <= WholeWordBits &&
           2 * ValueBits <= WholeBits && WeightBits + 2 * ValueBits <= WholeBits;
}

bool FitsBinades(std::size_t Cases, const TBitRange& Values, const TBitRange& Weights) {
    return Cases <= WholeChunk && Values.Binades() <= MaxBinades && Weights.Binades() <= MaxBinades;
}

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
    const TBitRange x(values);
    const TBitRange w(weights); // empty in an unweighted pass
    if (FitsWholeNumbers(n, x.Bits(), w.Bits())) {
        AddWholeNumbers(Chunk, x.Empty() ? 0 : x.Low, w.Empty() ? 0 : w.Low);
        return;
    }
    if (FitsBinades(n, x, w)) {
        AddByBinade(Chunk, x.Empty() ? 0 : x.MinExponent, x.Binades(), w.Empty() ? 0 : w.MinExponent,
                    w.Binades());
        return;
    }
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

void TSummaryPass::AddWholeNumbers(const TValueChunk& Chunk, int ValueLow, int WeightLow) {
    const std::vector<double>& values = Chunk.Values;
    __int128 sum = 0, squares = 0;
    if (!MWeighted) {
        for (double value : values) {
            const std::int64_t x = Whole(value, ValueLow);
            sum += x;
            squares += static_cast<__int128>(x) * x;
        }
        MSum.AddWhole(sum, ValueLow);
        MSquares.AddWhole(squares, 2 * ValueLow);
        return;
    }
    const std::vector<double>& weights = Chunk.Weights;
    __int128 weightTotal = 0, weightedSum = 0, weightedSquares = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int64_t x = Whole(values[i], ValueLow), w = Whole(weights[i], WeightLow);
        const __int128 square = static_cast<__int128>(x) * x;
        sum += x;
        squares += square;
        weightTotal += w;
        weightedSum += static_cast<__int128>(w) * x;
        weightedSquares += square * w;
    }
    MSum.AddWhole(sum, ValueLow);
    MSquares.AddWhole(squares, 2 * ValueLow);
    MWeightedValid.AddWhole(weightTotal, WeightLow);
    MWeightedSum.AddWhole(weightedSum, WeightLow + ValueLow);
    MWeightedSquares.AddWhole(weightedSquares, WeightLow + 2 * ValueLow);
}

void TSummaryPass::AddByBinade(const TValueChunk& Chunk, int ValueExponent, int ValueBinades, int WeightExponent,
                               int WeightBinades) {
    if (!MBinadeSums)
        MBinadeSums = std::make_unique<TBinadeSums>();
    TBinadeSums& sums = *MBinadeSums;
    const auto valueSums = static_cast<std::size_t>(ValueBinades);
    std::fill_n(sums.Values, valueSums, 0);
    std::fill_n(sums.Squares, valueSums, 0);
    const std::vector<double>& values = Chunk.Values;
    for (double value : values) {
        const TBinaryDouble x(value);
        if (x.Mantissa == 0)
            continue;
        const int at = x.Exponent - ValueExponent;
        sums.Values[at] += (static_cast<std::int64_t>(x.Mantissa) ^ x.SignMask) - x.SignMask;
        sums.Squares[at] += static_cast<__int128>(x.Mantissa * static_cast<unsigned __int128>(x.Mantissa));
    }
    for (int i = 0; i < ValueBinades; ++i) {
        const int exponent = ValueExponent + i;
        if (sums.Values[i] != 0)
            MSum.AddWhole(sums.Values[i], exponent);
        if (sums.Squares[i] != 0)
            MSquares.AddWhole(sums.Squares[i], 2 * exponent);
    }
    if (!MWeighted || WeightBinades == 0)
        return;
    const auto weightSums = static_cast<std::size_t>(WeightBinades);
    const std::size_t productSums = weightSums + valueSums - 1, tripleSums = weightSums + 2 * valueSums - 2;
    std::fill_n(sums.Weights, weightSums, 0);
    std::fill_n(sums.WeightedValues, productSums, 0);
    std::fill_n(sums.WeightedSquaresLow, tripleSums, 0);
    std::fill_n(sums.WeightedSquaresHigh, tripleSums, 0);
    constexpr std::uint64_t Half = (std::uint64_t(1) << 53) - 1;
    const std::vector<double>& weights = Chunk.Weights;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TBinaryDouble w(weights[i]); // from 0 on
        if (w.Mantissa == 0)
            continue;
        const int wAt = w.Exponent - WeightExponent;
        sums.Weights[wAt] += static_cast<std::int64_t>(w.Mantissa);
        const TBinaryDouble x(values[i]);
        if (x.Mantissa == 0)
            continue;
        const int xAt = x.Exponent - ValueExponent;
        const unsigned __int128 product = w.Mantissa * static_cast<unsigned __int128>(x.Mantissa);
        const __int128 signedProduct = static_cast<__int128>(product);
        sums.WeightedValues[wAt + xAt] += x.SignMask ? -signedProduct : signedProduct;
        const auto low = static_cast<std::uint64_t>(product) & Half;
        const auto high = static_cast<std::uint64_t>(product >> 53);
        sums.WeightedSquaresLow[wAt + 2 * xAt] += static_cast<__int128>(low * static_cast<unsigned __int128>(x.Mantissa));
        sums.WeightedSquaresHigh[wAt + 2 * xAt] +=
            static_cast<__int128>(high * static_cast<unsigned __int128>(x.Mantissa));
    }
    for (std::size_t i = 0; i < weightSums; ++i)
        if (sums.Weights[i] != 0)
            MWeightedValid.AddWhole(sums.Weights[i], WeightExponent + static_cast<int>(i));
    for (std::size_t i = 0; i < productSums; ++i)
        if (sums.WeightedValues[i] != 0)
            MWeightedSum.AddWhole(sums.WeightedValues[i], WeightExponent + ValueExponent + static_cast<int>(i));
    for (std::size_t i = 0; i < tripleSums; ++i) {
        const int exponent = WeightExponent + 2 * ValueExponent + static_cast<int>(i);
        if (sums.WeightedSquaresLow[i] != 0)
            MWeightedSquares.AddWhole(sums.WeightedSquaresLow[i], exponent);
        if (sums.WeightedSquaresHigh[i] != 0)
            MWeightedSquares.AddWhole(sums.WeightedSquaresHigh[i], exponent + 53);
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
