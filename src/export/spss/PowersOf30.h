#pragma once

// Powers of 30 for the base-30 numbers of portable files, from 30^-240 to
// 30^240: more than a finite double needs at up to 17 digits either way.

namespace KVTstatExport {

using TUint128 = unsigned __int128;

constexpr int PowerOf30Reach = 240;

// 30^k as Mantissa * 2^Exponent, Mantissa in [2^127, 2^128): never above the
// power, and below it by less than 2^-126 of it.
struct TBinaryPower {
    TUint128 Mantissa;
    int Exponent;
};

const TBinaryPower& BinaryPowerOf30(int exponent);

// 30^Exponent as double pow gives it: what readers that compute in doubles
// multiply digits by.
double PowerOf30(int exponent);

// 30^Count exactly, for Count from 0 to 17.
TUint128 WholePowerOf30(int count);

} // namespace KVTstatExport
