#pragma once

// The running figures of one variable's summary during its pass over the
// cases.

#include "views/statistics/ExactSum.h"
#include "views/statistics/Statistics.h"

#include <memory>
#include <vector>

namespace Statistics {

// A chunk of at most 2^16 cases whose numbers lie in few binades is summed
// per binade: the mantissas (below 2^53) of the numbers of one exponent, and
// the products of mantissas of one exponent sum, each in an __int128:
//
//   values, weights        mantissa < 2^53,   sum < 2^(53 + 16)
//   squares, weight x value  product < 2^106, sum < 2^(106 + 16)
//   weight x value^2       the product of weight and value (< 2^106) split
//                          into two halves below 2^53, each times the
//                          value: two products < 2^106, sums < 2^(106 + 16)
//
// all below 2^127. MaxBinades bounds the number of sums of a chunk.
inline constexpr int MaxBinades = 64;

struct TBinadeSums {
    __int128 Values[MaxBinades], Squares[MaxBinades], Weights[MaxBinades];
    __int128 WeightedValues[2 * MaxBinades];
    __int128 WeightedSquaresLow[3 * MaxBinades], WeightedSquaresHigh[3 * MaxBinades];
};

// The valid numbers of a run of cases, each with its weight in a weighted
// pass (0 for a case that weighs nothing), as the summary takes them.
struct TValueChunk {
    void Clear() {
        Values.clear();
        Weights.clear();
    }

    std::vector<double> Values;
    std::vector<double> Weights; // empty in an unweighted pass
};

// Counts the cases and sums values and weights as they come, in one pass,
// and gives the summary at the end. Every sum is exact (TExactSum): the
// counts, the weight totals, the values, their squares, and each value
// times its weight, and times its weight and itself, as exact products. Each
// figure is rounded once from those sums: the sums themselves and the means
// to the nearest double, the standard deviations within one rounding of
// their square root. A case that does not count (a weight of 0 or less)
// adds to no weighted sum, so it cannot move the weighted figures.
class TSummaryPass {
public:
    // Weighted: a weighted pass. HasMissingValues: the variable's kind has
    // missing values (numeric and fixed-string variables), so its weighted
    // invalid count starts at 0.
    TSummaryPass(bool Weighted, bool HasMissingValues) : MWeighted(Weighted), MHasMissingValues(HasMissingValues) {}

    // A case holding a missing value, with its weight (0 when it weighs nothing).
    void AddMissing(double W) {
        MSummary.Invalid += 1;
        if (W != 0)
            MWeightedInvalid.Add(W);
    }

    // A case holding a valid text.
    void AddValid(double W) {
        MSummary.Valid += 1;
        if (W != 0)
            MWeightedValid.Add(W);
    }

    // A case holding a valid date.
    void AddDate(const Utils::TDate& Date, double W);

    // Valid numbers.
    void AddValues(const TValueChunk& Chunk);

    // The exact weight total of the valid cases so far.
    TExactNumber WeightedValid() const { return MWeightedValid.Value(); }

    TSummaryStatistics Finish() const;

private:
    // The sums of a chunk whose values are whole numbers in units of
    // 2^ValueLow, and its weights in units of 2^WeightLow, small enough for
    // 128-bit sums.
    void AddWholeNumbers(const TValueChunk& Chunk, int ValueLow, int WeightLow);
    // The sums of a chunk whose values have ValueBinades exponents from
    // ValueExponent on, and its weights WeightBinades from WeightExponent,
    // few enough for 128-bit sums per exponent.
    void AddByBinade(const TValueChunk& Chunk, int ValueExponent, int ValueBinades, int WeightExponent,
                     int WeightBinades);

    TSummaryStatistics MSummary;
    bool MWeighted;
    bool MHasMissingValues;
    bool MHasNumbers = false;
    TValueSum MWeightedValid;
    TValueSum MWeightedInvalid;
    // Of the valid numbers: the plain sums of the values and their squares,
    // and the sums of weight times value and weight times value squared.
    TValueSum MSum;
    TProductSum MSquares;
    TProductSum MWeightedSum;
    TTripleProductSum MWeightedSquares;
    // The sums per exponent of AddByBinade, kept between chunks.
    std::unique_ptr<TBinadeSums> MBinadeSums;
};

} // namespace Statistics
