#pragma once

// A double, or a point between two doubles, in units of a power of 30: as a
// fixed-point figure from 128-bit powers, or compared exactly with a base-30
// number.

#include "export/spss/PowersOf30.h"

#include <cstdint>

namespace KVTstatExport {

// Mantissa * 2^Exponent.
struct TDyadic {
    std::uint64_t Mantissa;
    int Exponent;
};

// Below zero, zero or above zero as Mantissa * 30^Exponent (up to 17 digits,
// Exponent within PowerOf30Reach) is below, at or above Point.
int Compare(TUint128 mantissa, int exponent, const TDyadic& point);

// Point * 30^-Exponent as a fixed-point number of Fraction bits after the
// point, which must fit 128 bits: below the exact figure by less than
// ScaledMargin units in its last place, never above it.
TUint128 Scaled(const TDyadic& point, int exponent, int fraction);
constexpr TUint128 ScaledMargin = 8;

} // namespace KVTstatExport
