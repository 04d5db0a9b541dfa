#pragma once

#include <cstddef>
#include <string>

namespace KVTstatExport {

// Base-30 text of a finite number as a portable file holds it, without the
// closing "/", in enough digits that its exact value rounds to the number.
// Readers compute in doubles in two ways: they take all the digits as one
// number times 30 to the exponent, or add each digit after the point over its
// power of 30. Whole numbers up to 2^53 digit for digit. Others in the fewest
// digits (11 to 13) near the nearest that both ways take back, the shortest
// text of them, with a point or without ("1RL0-2" for 57.7, whose shorter
// "1RL-1" both read as 57.699999999999996; "2.OGIHNHA69L4" where that is
// shorter than "2OGIHNHA69L4-B"); where none are, in the 11 or
// 12 digits that hold it: digits without a point that both ways take back
// where any of these digits are, else the point form of ones that readers
// adding up the digits after the point take back where one is. Throws
// std::invalid_argument for an infinite value or NaN.
std::string PortableNumber(double value);

// Room for the longest such text: a sign, 14 digits, a point and an exponent.
constexpr std::size_t PortableNumberSize = 24;

// The same text into Text, which has room for PortableNumberSize characters;
// returns its length.
std::size_t PortableNumber(double value, char* text);

// Whether both ways of reading in doubles take PortableNumber(Value) back as
// Value: false for the few numbers whose every text near them either way of
// reading takes for a neighbouring double.
bool PortableNumberReadAlike(double value);

} // namespace KVTstatExport
