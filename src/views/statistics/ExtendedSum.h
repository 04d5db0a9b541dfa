#pragma once

// Sums of the statistics, with the rounding error of every addition carried
// along, and exact products of two doubles.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Statistics {

// Sums, means and deviations are carried in 80-bit extended precision: a
// 64-bit mantissa, and an exponent range in which no product or sum of
// doubles overflows (a weight total of 1.5e308 + 1.5e308 is 3e308).
using TExtended = long double;

// The exact product of two doubles as High + Low, each extended.
struct TExactProduct {
    TExtended High;
    TExtended Low;
};

// A double cut into its upper 26 mantissa bits and the rest (at most 27
// bits, same sign): the product of two upper or lower parts has at most 54
// bits and is exact in extended precision.
struct TSplitDouble {
    double Upper;
    double Lower;

    explicit TSplitDouble(double Value) {
        std::uint64_t bits;
        std::memcpy(&bits, &Value, sizeof bits);
        bits &= ~((std::uint64_t(1) << 27) - 1);
        std::memcpy(&Upper, &bits, sizeof bits);
        Lower = Value - Upper;
    }
};

// a * b exactly (Dekker's product in extended precision): the two middle
// products add up exactly, High is the rounded sum of the upper three and
// Low what that rounding lost plus the product of the two lower parts.
inline TExactProduct ExactProduct(const TSplitDouble& a, const TSplitDouble& b) {
    const TExtended upper = static_cast<TExtended>(a.Upper) * b.Upper;
    const TExtended middle = static_cast<TExtended>(a.Upper) * b.Lower + static_cast<TExtended>(a.Lower) * b.Upper;
    const TExtended high = upper + middle;
    const TExtended lost = (upper - high) + middle;
    return {high, lost + static_cast<TExtended>(a.Lower) * b.Lower};
}

// What the rounding of Sum = a + b lost (Knuth's two-sum), exactly.
template <class T>
T RoundingError(T a, T b, T Sum) {
    const T bPart = Sum - a;
    return (a - (Sum - bPart)) + (b - bPart);
}

// A running sum that keeps the rounding error of each addition beside it, and
// the rounding errors of adding up those errors beside them: what it gives is
// the exact sum of its addends up to a rounding of the second errors, so that
// values far from zero whose sum is small (1e18 + 128 and -1e18, times 0.7,
// fifty thousand times) keep every digit of it, whatever order they come in.
template <class T>
struct TCompensatedSum {
    T Sum{};
    T Error{};
    T Residue{};

    void Add(T Value) {
        const T sum = Sum + Value;
        AddError(RoundingError(Sum, Value, sum));
        Sum = sum;
    }

    // An addend known to be far smaller than the sum: the low part of an
    // exact product.
    void AddError(T Value) {
        const T error = Error + Value;
        Residue += RoundingError(Error, Value, error);
        Error = error;
    }

    T Value() const { return Sum + (Error + Residue); }
};

// A sum in extended precision.
class TExtendedSum {
public:
    void Add(TExtended Value) { MSum.Add(Value); }

    void Add(const TExactProduct& Value) {
        MSum.Add(Value.High);
        MSum.AddError(Value.Low);
    }

    void Add(const TExtendedSum& Other) {
        MSum.Add(Other.MSum.Sum);
        MSum.AddError(Other.MSum.Error);
        MSum.AddError(Other.MSum.Residue);
    }

    TExtended Value() const { return MSum.Value(); }

private:
    TCompensatedSum<TExtended> MSum;
};

// A running sum that keeps only the rounding error of each addition, for
// sums that need about twice the digits of T and no more: of terms of one
// sign, or of terms whose sum matters only next to a larger one.
template <class T>
struct TShortSum {
    T Sum{};
    T Error{};

    void Add(T Value) {
        const T sum = Sum + Value;
        Error += RoundingError(Sum, Value, sum);
        Sum = sum;
    }
};

// A total of weights, which are doubles above 0: compensated, so that two
// totals of the same weights, the weighted valid count and the sum of the
// table's rows, round to the same double in whatever order their weights
// came. It runs in double precision while it stays far below the largest
// double; what would take it further goes to an extended sum, so that no
// total overflows (1.5e308 + 1.5e308 is 3e308).
class TWeightTotal {
public:
    void Add(double Weight) {
        if (MSmall.Sum + Weight < Large)
            MSmall.Add(Weight);
        else
            MLarge.Add(Weight);
    }

    void Add(const TWeightTotal& Other) {
        Add(Other.MSmall.Sum);
        Add(Other.MSmall.Error);
        MLarge.Add(Other.MLarge);
    }

    TExtended Value() const {
        TExtendedSum total = MLarge;
        total.Add(MSmall.Sum);
        total.Add(MSmall.Error);
        return total.Value();
    }

private:
    static constexpr double Large = 0x1p1000;
    TShortSum<double> MSmall; // terms of one sign need no more
    TExtendedSum MLarge;
};

} // namespace Statistics
