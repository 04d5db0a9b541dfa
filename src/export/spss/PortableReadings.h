#pragma once

// How programs that read portable files compute a base-30 number in doubles.
// They take the digits in one by one, each step rounded: all the digits as
// one number, then times 30 to the exponent less the digits after the point
// from pow (PSPP); or the digits before the point as one number, each digit
// after it over its power of 30 added to a fraction, then times 30 to the
// exponent (haven). Both read a text without a point alike.

#include "export/spss/PowersOf30.h"

#include <cstdint>

namespace KVTstatExport {

// Room for the digits of any mantissa DigitsOf takes (30^17 > 2^79).
constexpr int PortableDigitsRoom = 18;

// The base-30 digits of Mantissa, most significant first; their count.
int DigitsOf(TUint128 mantissa, std::uint8_t* digits);

// The digits of Mantissa as one number, added up in doubles digit after digit.
double AddedUp(TUint128 mantissa);

// Whether the readers that take the digits as one number get Value (above 0)
// from digits they added up to Digits, Exponent the exponent less the digits
// after the point. One such reader takes a product past the largest double as
// the largest double.
bool DigitsReadBack(double digits, int exponent, double value);

// What the readers that add up the fraction read from the point form of
// Mantissa (one digit before the point), Exponent the form's exponent.
// Trailing zeros add nothing.
double FractionReading(TUint128 mantissa, int exponent);

} // namespace KVTstatExport
