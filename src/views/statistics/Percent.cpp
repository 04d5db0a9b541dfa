#include "views/statistics/Percent.h"

#include "foundation/TypeConversion.h"

#include <bit>
#include <cstdint>

namespace Statistics {
namespace {

using TWide = unsigned __int128;

int BitLength(TWide Value) {
    const auto high = static_cast<std::uint64_t>(Value >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(Value));
}

// A finite extended value from 0 on as Mantissa * 2^Exponent, exactly.
struct TBinary {
    std::uint64_t Mantissa;
    int Exponent;
};

TBinary Decompose(TExtended Value) {
    int exponent = 0;
    const TExtended fraction = std::frexp(Value, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

// The sign of a * A - b * B, exactly, for finite A and B from 0 on.
int CompareScaled(std::uint32_t a, TExtended A, std::uint32_t b, TExtended B) {
    const TBinary x = Decompose(A), y = Decompose(B);
    TWide left = TWide(a) * x.Mantissa, right = TWide(b) * y.Mantissa;
    if (left == 0 || right == 0)
        return (left != 0) - (right != 0);
    const int leftTop = BitLength(left) + x.Exponent, rightTop = BitLength(right) + y.Exponent;
    if (leftTop != rightTop)
        return leftTop < rightTop ? -1 : 1;
    // The same top bit: the one with the larger exponent moves up to the
    // other's bit length, at most 96 bits.
    if (x.Exponent > y.Exponent)
        left <<= x.Exponent - y.Exponent;
    else
        right <<= y.Exponent - x.Exponent;
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace

double PercentOf(TExtended Part, TExtended Whole) {
    // Tenths of a percent: k is right when (2k - 1) / 2000 <= Part / Whole < (2k + 1) / 2000.
    const TExtended tenths = Part / Whole * 1000;
    if (!(Part >= 0 && Whole > 0 && tenths < 1e9) || !std::isfinite(Whole))
        return TypeConversion::RoundToDecimals(static_cast<double>(Part / Whole * 100), 1);
    // The binary quotient is off by a tenth at most.
    auto k = static_cast<std::uint32_t>(std::floor(tenths + TExtended(0.5)));
    while (CompareScaled(2000, Part, 2 * k + 1, Whole) >= 0)
        ++k;
    while (k > 0 && CompareScaled(2000, Part, 2 * k - 1, Whole) < 0)
        --k;
    return k / 10.0;
}

} // namespace Statistics
