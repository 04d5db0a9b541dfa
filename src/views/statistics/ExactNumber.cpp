/*
 * Exact binary arithmetic for statistics: a TExactNumber is a sign, a magnitude of 32-bit limbs
 * stored least significant first, and a power-of-two exponent, so its value is ±limbs ×
 * 2^MExponent. Trim keeps the form unique: no zero limb at either end, and zero as no limbs,
 * positive, exponent 0. Sums align exponents by shifting limbs up, products multiply limbs
 * schoolbook-style, and Compare reads the sign of a difference. Divided rounds a quotient to
 * nearest, ties to even, on a 53-bit grid, starting from a double guess and correcting it exactly.
 */
#include "views/statistics/ExactNumber.h"

#include "foundation/Shell.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace Statistics {
namespace {

using TLimbs = std::vector<std::uint32_t>;

// CompareLimbs compares by size first, so every limb vector leaving a helper must have its top
// zeros removed.
void TrimTop(TLimbs& Limbs) {
    while (!Limbs.empty() && Limbs.back() == 0)
        Limbs.pop_back();
}

// The limbs shifted up by Bits (from 0 on).
TLimbs ShiftedUp(const TLimbs& Limbs, int Bits) {
    // Bits 40: one whole zero limb, then each limb shifted up 8 bits, its top 8 bits carried into
    // the next limb.
    const int whole = Bits / 32, part = Bits % 32;
    TLimbs result(static_cast<std::size_t>(whole), 0);
    result.reserve(Limbs.size() + static_cast<std::size_t>(whole) + 1);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : Limbs) {
        // part 0 is handled apart, since a shift of a 32-bit value by 32 is undefined.
        result.push_back(part ? (limb << part) | carry : limb);
        carry = part ? limb >> (32 - part) : 0;
    }
    result.push_back(carry);
    TrimTop(result);
    return result;
}

// Magnitudes only, both trimmed, so the one with more limbs is larger.
int CompareLimbs(const TLimbs& a, const TLimbs& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

TLimbs AddLimbs(const TLimbs& a, const TLimbs& b) {
    const TLimbs& longer = a.size() >= b.size() ? a : b;
    const TLimbs& shorter = a.size() >= b.size() ? b : a;
    // One limb more than the longer input for the final carry; Trim drops it when zero.
    TLimbs result(longer.size() + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        carry += std::uint64_t(longer[i]) + (i < shorter.size() ? shorter[i] : 0);
        result[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    result.back() = static_cast<std::uint32_t>(carry);
    TrimTop(result);
    return result;
}

// a - b for a >= b.
TLimbs SubtractLimbs(const TLimbs& a, const TLimbs& b) {
    TLimbs result(a.size());
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t limb = std::int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = limb < 0;
        // A negative difference borrows one from the next limb; adding 2^32 back brings this limb
        // into range.
        result[i] = static_cast<std::uint32_t>(limb + (borrow << 32));
    }
    TrimTop(result);
    return result;
}

} // namespace

TExactNumber::TExactNumber(std::uint64_t Value) {
    // Low limb first; Trim drops a zero high limb, and Value 0 ends in the zero form.
    MLimbs = {static_cast<std::uint32_t>(Value), static_cast<std::uint32_t>(Value >> 32)};
    Trim();
}

// The input limbs are signed and may exceed 32 bits; carry() moves each limb's part above 32 bits,
// floored by the arithmetic shift, into the next, so all but the top end in [0, 2^32): {2^32 + 5,
// 0} becomes {5, 1}.
TExactNumber TExactNumber::FromLimbs(const std::int64_t* Limbs, int Count, int Exponent) {
    std::vector<std::int64_t> limbs(Limbs, Limbs + Count);
    auto carry = [&limbs] {
        for (std::size_t i = 0; i + 1 < limbs.size(); ++i) {
            const std::int64_t high = limbs[i] >> 32;
            limbs[i] -= high * (std::int64_t(1) << 32);
            limbs[i + 1] += high;
        }
    };
    carry();
    TExactNumber number;
    // A negative top means a negative value: negate every limb and carry again to get the
    // magnitude.
    if (!limbs.empty() && limbs.back() < 0) {
        number.MNegative = true;
        for (std::int64_t& limb : limbs)
            limb = -limb;
        carry();
    }
    // The top limb may still exceed 32 bits; split it into new limbs.
    while (!limbs.empty() && limbs.back() >> 32) {
        const std::int64_t high = limbs.back() >> 32;
        limbs.back() &= 0xFFFFFFFF;
        limbs.push_back(high);
    }
    number.MLimbs.assign(limbs.begin(), limbs.end());
    number.MExponent = Exponent;
    number.Trim();
    return number;
}

void TExactNumber::Trim() {
    TrimTop(MLimbs);
    const auto low = std::find_if(MLimbs.begin(), MLimbs.end(), [](std::uint32_t limb) { return limb != 0; });
    // Each dropped low zero limb moves 32 into the exponent, so the value is unchanged.
    MExponent += 32 * static_cast<int>(low - MLimbs.begin());
    MLimbs.erase(MLimbs.begin(), low);
    if (MLimbs.empty()) {
        MNegative = false;
        MExponent = 0;
    }
}

int TExactNumber::BitLength() const {
    if (MLimbs.empty())
        return 0;
    return 32 * static_cast<int>(MLimbs.size()) - std::countl_zero(MLimbs.back());
}

// Returns a value in [0.5, 1) with |this| close to it × 2^Top: 3 (limbs {3}, exponent 0) gives
// 0.75 and Top 2. Bits below the top three limbs are dropped and the double rounds, so it only
// serves as a guess.
double TExactNumber::Leading(int& Top) const {
    const int length = BitLength();
    Top = length + MExponent;
    // The top three limbs hold the leading 64 bits at least; the value is
    // their integer times 2^(32 x the limbs below them).
    double value = 0;
    int used = 0;
    for (std::size_t i = MLimbs.size(); i-- > 0 && used < 96; used += 32)
        value = value * 4294967296.0 + MLimbs[i];
    return std::ldexp(value, 32 * static_cast<int>(MLimbs.size()) - used - length);
}

TExactNumber operator*(const TExactNumber& a, const TExactNumber& b) {
    TExactNumber product;
    if (a.IsZero() || b.IsZero())
        return product;
    product.MLimbs.assign(a.MLimbs.size() + b.MLimbs.size(), 0);
    for (std::size_t i = 0; i < a.MLimbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.MLimbs.size(); ++j) {
            // (2^32 - 1)^2 plus two 32-bit terms stays below 2^64, so carry never overflows.
            carry += std::uint64_t(a.MLimbs[i]) * b.MLimbs[j] + product.MLimbs[i + j];
            product.MLimbs[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product.MLimbs[i + b.MLimbs.size()] = static_cast<std::uint32_t>(carry);
    }
    product.MNegative = a.MNegative != b.MNegative;
    product.MExponent = a.MExponent + b.MExponent;
    product.Trim();
    return product;
}

TExactNumber TExactNumber::Times(std::uint64_t Factor) const { return *this * TExactNumber(Factor); }

TExactNumber operator+(const TExactNumber& a, const TExactNumber& b) {
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;
    // Both are shifted up to the smaller exponent, so no bits are lost; a gap of 100 lengthens one
    // operand by 100 bits.
    const int exponent = std::min(a.MExponent, b.MExponent);
    const TLimbs x = ShiftedUp(a.MLimbs, a.MExponent - exponent), y = ShiftedUp(b.MLimbs, b.MExponent - exponent);
    TExactNumber sum;
    sum.MExponent = exponent;
    if (a.MNegative == b.MNegative) {
        sum.MLimbs = AddLimbs(x, y);
        sum.MNegative = a.MNegative;
    } else if (CompareLimbs(x, y) >= 0) {
        sum.MLimbs = SubtractLimbs(x, y);
        sum.MNegative = a.MNegative;
    } else {
        sum.MLimbs = SubtractLimbs(y, x);
        sum.MNegative = b.MNegative;
    }
    sum.Trim();
    return sum;
}

TExactNumber operator-(const TExactNumber& a, const TExactNumber& b) {
    TExactNumber negative = b;
    // Zero must stay non-negative, since a + negative returns it unchanged when a is zero.
    negative.MNegative = !b.MNegative && !b.IsZero();
    return a + negative;
}

int Compare(const TExactNumber& a, const TExactNumber& b) {
    // Exact whatever the exponents, because the difference is.
    const TExactNumber difference = a - b;
    return difference.IsZero() ? 0 : (difference.IsNegative() ? -1 : 1);
}

TExactNumber::TRounded TExactNumber::Divided(const TExactNumber& Divisor, int MinExponent) const {
    INVARIANT(!Divisor.IsZero() && !Divisor.IsNegative(), "The divisor of an exact quotient is not above 0.",
              "Statistics::TExactNumber::Divided");
    if (IsZero())
        return {};
    TExactNumber magnitude = *this;
    magnitude.MNegative = false;
    int top = 0, divisorTop = 0;
    const double guess = Leading(top) / Divisor.Leading(divisorTop); // 0.5 to 2
    // Divisor x 2^Exponent, against which |this| is compared.
    auto scaled = [&Divisor](int Exponent) {
        TExactNumber divisor = Divisor;
        divisor.MExponent += Exponent;
        return divisor;
    };
    // The binade of the quotient, from the exact numbers: 2^binade <=
    // |this| / Divisor < 2^(binade + 1). The guess is a few units of its
    // last place off at most, so that its binade is the one or a neighbour.
    int binade = std::ilogb(guess) + top - divisorTop;
    // The guess can land one binade off near a border; one exact comparison each way moves binade
    // to the right one.
    if (Compare(magnitude, scaled(binade)) < 0)
        --binade;
    else if (Compare(magnitude, scaled(binade + 1)) >= 0)
        ++binade;
    INVARIANT(Compare(magnitude, scaled(binade)) >= 0 && Compare(magnitude, scaled(binade + 1)) < 0,
              "The binade of an exact quotient is not where its first guess puts it.",
              "Statistics::TExactNumber::Divided");
    // k steps of the grid of the binade, 2^52 to 2^53 of them above the
    // subnormal grid; 2^53 when the quotient rounds up to the next binade.
    const int grid = std::max(binade - 52, MinExponent);
    constexpr std::int64_t Limit = std::int64_t(1) << 53;
    auto k = static_cast<std::int64_t>(
        std::nearbyint(std::clamp(std::ldexp(guess, top - divisorTop - grid), 0.0, static_cast<double>(Limit))));
    // |this| against (2 k + 1) x 2^(grid - 1) x Divisor: above, at or below
    // the midpoint between k and k + 1 steps of the grid.
    auto side = [&](std::int64_t Twice) {
        return Compare(magnitude, scaled(grid - 1).Times(static_cast<std::uint64_t>(Twice)));
    };
    // The guess is a few steps off at most; more steps than that are a
    // broken assumption, not a reason to go on.
    constexpr int MaxSteps = 64;
    for (int step = 0;; ++step) {
        INVARIANT(step < MaxSteps, "An exact quotient is far from its first guess.", "Statistics::TExactNumber::Divided");
        const int up = side(2 * k + 1);
        // Above the midpoint of k and k + 1, or on it with k odd: ties go to the even step.
        if (up > 0 || (up == 0 && (k & 1))) {
            ++k;
            continue;
        }
        if (k > 0) {
            const int down = side(2 * k - 1);
            // The same rule downward against the midpoint of k - 1 and k; k never drops below 0.
            if (down < 0 || (down == 0 && (k & 1))) {
                --k;
                continue;
            }
        }
        break;
    }
    // The sign comes back only here; the loop works on the magnitude.
    return {MNegative ? -k : k, grid};
}

TFigure TExactNumber::Ratio(const TExactNumber& Divisor) const {
    // -1074 is the exponent of the smallest subnormal double step; k is at most 2^53, exact as a
    // double.
    const TRounded rounded = Divided(Divisor, -1074);
    return TFigure::Scaled(static_cast<double>(rounded.Mantissa), rounded.Exponent);
}

TFigure RootOfRatio(const TExactNumber& Square, const TExactNumber& Divisor) {
    // INT_MIN / 2 leaves the grid at binade - 52 for any reachable binade, so the root keeps all
    // 53 bits.
    TExactNumber::TRounded ratio = Square.Divided(Divisor, INT_MIN / 2);
    // An even exponent halves exactly under the root: k × 2^-53 becomes 2k × 2^-54, giving
    // sqrt(2k) × 2^-27; 2k, at most 2^54 and even, stays exact as a double.
    if (ratio.Exponent % 2) {
        ratio.Mantissa *= 2;
        --ratio.Exponent;
    }
    return TFigure::Scaled(std::sqrt(static_cast<double>(ratio.Mantissa)), ratio.Exponent / 2);
}

} // namespace Statistics
