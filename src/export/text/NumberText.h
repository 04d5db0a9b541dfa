#pragma once

#include <cstddef>
#include <string>

namespace KVTstatExport {

class VarDesc;

// Appends Value as the text writers write numbers: an integral value below
// 1e15 in magnitude as an integer without decimal point, any other value in
// the general format with as few significant digits as read back to the same
// double (at most 15 whenever 15 suffice, so 2.5 stays 2.5 and 0.1 stays 0.1).
void AppendNumber(std::string& out, double value);
// The same text written at Out, which has room for NumberTextMax characters;
// returns the end of what was written.
constexpr std::size_t NumberTextMax = 32;
char* PutNumber(char* out, double value);
std::string NumberText(double value);

// Value in as few characters as read back to it (NumberText), always with a
// point, so that implied decimals never apply to it: "1.0e+300", "12345.5", "7.0".
std::string PointedNumberText(double value);

// Whether Fixed, Value written with the decimals of Desc, is what the writer
// should write: always for decimals the variable sets (their rounding is
// meant), and for decimals found from the values when Fixed reads back as Value.
bool PrintsAsIs(const VarDesc& desc, const std::string& fixed, double value);

// Appends Value in fixed-point notation with Decimals decimals (0..16), as
// "%.*f" writes it.
void AppendFixed(std::string& out, double value, int decimals);

} // namespace KVTstatExport
