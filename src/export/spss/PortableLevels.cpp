#include "export/spss/PortableLevels.h"

#include "export/spss/PortableText.h"

#include <bit>
#include <cfloat>
#include <cmath>

namespace KVTstatExport {

namespace {

// A double of 0 up to 2^126 without its fraction; in 64 bits where it fits,
// a wider conversion taking a call.
TUint128 Whole(double value) {
    return value < 0x1p64 ? static_cast<std::uint64_t>(value) : static_cast<TUint128>(value);
}

} // namespace

TLevels::TLevels(double value) : MValue(value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t(1) << 52;
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    const bool even = (mantissa & 1) == 0;
    MValuePoint = {mantissa, exponent};
    // Below the lowest of a binade the doubles stand half as far apart.
    MLow = biased > 1 && fraction == 0 ? TBound{{4 * mantissa - 1, exponent - 2}, even}
                                       : TBound{{2 * mantissa - 1, exponent - 1}, even};
    // Above the largest double the next step is 2^1024, halfway at 2^1024 - 2^970.
    MHigh = {{2 * mantissa + 1, exponent - 1}, even};
    ShortLevels();
}

void TLevels::ShortLevels() {
    // floor(log30(Value)), or one off from it: log2 of Value's fraction
    // taken as the fraction less one is within 0.09 of it.
    int twos = 0;
    const double fraction = std::frexp(MValue, &twos);
    constexpr double Log30Of2 = 0.20379504709050617;
    MTop = static_cast<int>(std::floor((twos - 2 + 2 * fraction) * Log30Of2));
    // Level 13 with room for a digit more, where the guess was one too low.
    MAt = Scaled(MValuePoint, ExponentAt(MostDigitsIn64), ShortFraction);
    const bool above = MAt >= WholePowerOf30(MostDigitsIn64) << ShortFraction;
    if (above || MAt < WholePowerOf30(MostDigitsIn64 - 1) << ShortFraction) {
        MTop += above ? 1 : -1;
        MAt = Scaled(MValuePoint, ExponentAt(MostDigitsIn64), ShortFraction);
    }
    const int exponent = ExponentAt(MostDigitsIn64);
    std::uint64_t low =
        static_cast<std::uint64_t>(FirstAbove(Scaled(MLow.Point, exponent, ShortFraction), ShortFraction, exponent));
    std::uint64_t high =
        static_cast<std::uint64_t>(LastBelow(Scaled(MHigh.Point, exponent, ShortFraction), ShortFraction, exponent));
    // The nearest mantissa of a level is the value at level 13 over the
    // level's unit, Unit, rounded: Over and the Rest below it, taken down a
    // level at a time by the constant 30; half a unit or more above Over
    // rounds up (at level 13, half a unit from the fraction).
    std::uint64_t over = static_cast<std::uint64_t>(MAt >> ShortFraction), rest = 0, unit = 1;
    const bool half = (MAt >> (ShortFraction - 1) & 1) != 0;
    MFewest = MostDigitsIn64;
    for (int level = MostDigitsIn64; level >= 0 && low <= high; --level) {
        const auto at = static_cast<std::size_t>(level);
        MShortLow[at] = low;
        MShortHigh[at] = high;
        MShortNearest[at] = over + (unit == 1 ? half : rest >= unit - rest);
        MFewest = level;
        low = (low + 29) / 30;
        high /= 30;
        rest += over % 30 * unit;
        over /= 30;
        unit *= 30;
    }
}

TLevel TLevels::Short(int level) const {
    if (level < MFewest)
        return {1, 0, 0, ExponentAt(level)};
    const auto at = static_cast<std::size_t>(level);
    return {MShortLow[at], MShortHigh[at], MShortNearest[at], ExponentAt(level)};
}

TLevel TLevels::Long(int level) const {
    // 30^16 < 2^79: 49 bits of fraction fit.
    constexpr int Fraction = 49;
    const int exponent = ExponentAt(level);
    const TUint128 at = Scaled(MValuePoint, exponent, Fraction);
    return {FirstAbove(Scaled(MLow.Point, exponent, Fraction), Fraction, exponent),
            LastBelow(Scaled(MHigh.Point, exponent, Fraction), Fraction, exponent),
            (at + (TUint128(1) << (Fraction - 1))) >> Fraction, exponent};
}

// The first integer at or above the lower bound in units of 30^Exponent
// (above it where the bound itself rounds away), from Scaled, its fixed-
// point figure of Fraction bits: exactly only where that lies within
// ScaledMargin of a whole.
TUint128 TLevels::FirstAbove(TUint128 scaled, int fraction, int exponent) const {
    const TUint128 one = TUint128(1) << fraction;
    const TUint128 whole = scaled >> fraction, part = scaled & (one - 1);
    if (part != 0 && part < one - ScaledMargin)
        return whole + 1;
    const TUint128 candidate = part == 0 ? whole : whole + 1;
    const int side = Compare(candidate, exponent, MLow.Point);
    return side > 0 || (side == 0 && MLow.Inclusive) ? candidate : candidate + 1;
}

// The last integer at or below the upper bound, likewise.
TUint128 TLevels::LastBelow(TUint128 scaled, int fraction, int exponent) const {
    const TUint128 one = TUint128(1) << fraction;
    const TUint128 whole = scaled >> fraction, part = scaled & (one - 1);
    if (part != 0 && part < one - ScaledMargin)
        return whole;
    const TUint128 candidate = part == 0 ? whole : whole + 1;
    const int side = Compare(candidate, exponent, MHigh.Point);
    return side < 0 || (side == 0 && MHigh.Inclusive) ? candidate : candidate - 1;
}

TLengths TLevels::LengthsAt(int level) const {
    TLengths lengths{level, level > 0 ? WholePowerOf30(level - 1) : 0, WholePowerOf30(level), {}, {}};
    const int exponent = ExponentAt(level);
    for (std::size_t i = 0; i < 3; ++i) {
        const int count = level - 1 + static_cast<int>(i);
        lengths.Plain[i] = PlainLength(count, exponent);
        lengths.Point[i] = PointLength(count, exponent);
    }
    return lengths;
}

void TLevels::Narrow(double power, double scale, TUint128& low, TUint128& high) const {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(MValue);
    const double below = std::bit_cast<double>(bits - 1) / power * scale * (1 - 0x1p-47);
    const double above = std::bit_cast<double>(bits + 1) / power * scale * (1 + 0x1p-47);
    constexpr double Largest = 0x1p126;
    if (below > static_cast<double>(high))
        low = high + 1;
    else if (below > 0)
        low = std::max(low, Whole(below));
    if (above < Largest)
        high = std::min(high, Whole(above) + 1);
}

} // namespace KVTstatExport
