#pragma once

#include <cstddef>
#include <string>

namespace KVTstatExport {

// Base-30 text of a finite number as a portable file holds it, without the
// closing "/", in enough digits that its exact value rounds to the number.
// Whole numbers up to 2^53 digit for digit. Others in 11 significant digits
// where these hold them (57.7 as "1.RL+1"), a whole number only where readers
// that compute in doubles also take it back from them; else in the digits (up
// to 13) and power of 30 near the nearest that such readers take back; where
// none do, in the 11 or 12 digits that hold it: such digits and power of 30
// where any of these digits are taken back, else the point form of ones that
// readers adding up the digits after the point take back where one is.
std::string PortableNumber(double value);

// Room for the longest such text: a sign, 14 digits, a point and an exponent.
constexpr std::size_t PortableNumberSize = 24;

// The same text into Text, which has room for PortableNumberSize characters;
// returns its length.
std::size_t PortableNumber(double value, char* text);

} // namespace KVTstatExport
