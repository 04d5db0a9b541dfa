#pragma once

// Exact binary numbers for the last steps of the statistics: the sums of a
// pass, their products and differences, and quotients rounded once.

#include "views/statistics/Figure.h"

#include <cstdint>
#include <vector>

namespace Statistics {

// A binary number of any size: Sign x Magnitude x 2^Exponent, the magnitude
// an integer in 32-bit limbs, least significant first, without zero limbs
// at either end (zero has none).
class TExactNumber {
public:
    TExactNumber() = default;
    // A whole number.
    explicit TExactNumber(std::uint64_t Value);

    // From signed limbs: the sum of Limbs[i] x 2^(Exponent + 32 i).
    static TExactNumber FromLimbs(const std::int64_t* Limbs, int Count, int Exponent);

    bool IsZero() const { return MLimbs.empty(); }
    bool IsNegative() const { return MNegative; }

    friend TExactNumber operator*(const TExactNumber& a, const TExactNumber& b);
    friend TExactNumber operator-(const TExactNumber& a, const TExactNumber& b);
    friend TExactNumber operator+(const TExactNumber& a, const TExactNumber& b);
    TExactNumber Times(std::uint64_t Factor) const;

    // The sign of a - b.
    friend int Compare(const TExactNumber& a, const TExactNumber& b);

    // This / Divisor rounded to 53 bits, ties to even, on a grid no finer
    // than 2^MinExponent (-1074: the subnormal doubles), as Mantissa x
    // 2^Exponent. The divisor must be above 0 (a failed check otherwise).
    struct TRounded {
        std::int64_t Mantissa = 0; // at most 2^53 in magnitude
        int Exponent = 0;
    };
    TRounded Divided(const TExactNumber& Divisor, int MinExponent) const;

    // The figure of this / Divisor, rounded once; the divisor is above 0.
    TFigure Ratio(const TExactNumber& Divisor) const;
    // This, rounded once.
    TFigure Rounded() const { return Ratio(TExactNumber(1)); }

private:
    // The magnitude's bits from Top - 64 to Top as a double, and Top (the
    // bit length plus the exponent): a first guess.
    double Leading(int& Top) const;
    void Trim();
    int BitLength() const;

    bool MNegative = false;
    std::vector<std::uint32_t> MLimbs;
    int MExponent = 0;
};

// The square root of Square / Divisor (both from 0 on, the divisor above 0)
// within one rounding of the root of the rounded quotient.
TFigure RootOfRatio(const TExactNumber& Square, const TExactNumber& Divisor);

} // namespace Statistics
