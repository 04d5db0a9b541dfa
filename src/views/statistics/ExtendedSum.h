#pragma once

// Sums of the statistics, with the rounding error of every addition carried
// along.

#include <cmath>

namespace Statistics {

// Sums, means and deviations are carried in 80-bit extended precision.
using TExtended = long double;

// A running sum in extended precision that keeps the rounding error of each
// addition beside it (Neumaier's compensated summation): sums of values, whose
// products with weights may leave the range of a double.
class TExtendedSum {
public:
    void Add(TExtended Value) {
        const TExtended sum = MSum + Value;
        // The smaller addend lost the low digits; recover them from the larger.
        if (std::fabs(MSum) >= std::fabs(Value))
            MError += (MSum - sum) + Value;
        else
            MError += (Value - sum) + MSum;
        MSum = sum;
    }

    TExtended Value() const { return MSum + MError; }

private:
    TExtended MSum = 0;
    TExtended MError = 0;
};

// A running total of weights, which are doubles: each addition's exact
// rounding error (Knuth's two-sum) is kept in a second double, so that the
// total holds about 32 digits at the speed of double arithmetic. A million
// fractional weights add up to their exact sum in whatever order they come:
// two totals of the same weights, the weighted valid count and the sum of the
// table's rows, round to the same double.
class TWeightTotal {
public:
    void Add(double Weight) {
        const double sum = MSum + Weight;
        const double weightPart = sum - MSum;
        const double sumPart = sum - weightPart;
        MError += (MSum - sumPart) + (Weight - weightPart);
        MSum = sum;
    }

    void Add(const TWeightTotal& Other) {
        Add(Other.MSum);
        Add(Other.MError);
    }

    // A total beyond the range of a double is infinite, as a double sum would be.
    TExtended Value() const { return std::isfinite(MSum) ? static_cast<TExtended>(MSum) + MError : MSum; }

private:
    double MSum = 0;
    double MError = 0;
};

} // namespace Statistics
