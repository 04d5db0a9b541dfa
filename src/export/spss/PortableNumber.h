#pragma once

#include <cstddef>
#include <string>

namespace KVTstatExport {

// Base-30 text of a finite number as a portable file holds it, without the
// closing "/", in digits whose exact value rounds to the number. Readers
// compute in doubles in two ways: they take all the digits as one number
// times 30 to the exponent, or add each digit after the point over its power
// of 30. Whole numbers up to 2^53 digit for digit. Others in the shortest text
// that both ways take back, of the 65 mantissas nearest the number at each
// count of digits from 14 to 16 (the 1,025 nearest of up to 13 digits),
// written as their digits stand ("1RL0-2" for 57.7, whose shorter "1RL-1"
// both read as 57.699999999999996) or with one digit before the point ("D.O0"
// for 13.8, "2.OGIHNHA69L4"), the nearest first among texts as short; a value
// of up to six base-30 places (two decimals have two) from its exact mantissa
// and its multiples by 30, the only ones of their counts of digits. Where no
// such text exists, the point form of the fewest digits, up to 13, that
// readers adding up the digits after the point take back (of the 65 nearest
// at each count), else of the mantissa of the fewest digits nearest the
// number.
// Throws std::invalid_argument for an infinite value or NaN.
std::string PortableNumber(double value);

// Room for the longest such text: a sign, 16 digits, a point and an exponent.
constexpr std::size_t PortableNumberSize = 24;

// The same text into Text, which has room for PortableNumberSize characters;
// returns its length.
std::size_t PortableNumber(double value, char* text);

// Whether both ways of reading in doubles take PortableNumber(Value) back as
// Value: false for the numbers whose every text near them either way of
// reading takes for another double.
bool PortableNumberReadAlike(double value);

} // namespace KVTstatExport
