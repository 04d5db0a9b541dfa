#pragma once

#include <string>

namespace KVTstatExport {

// Base-30 text of a finite number as a portable file holds it, without the
// closing "/". Whole numbers up to 2^53 are written digit for digit. Every
// other number is written so that its exact value rounds to the number: in
// 11 significant digits where these hold it and it is not whole (57.7 as
// "1.RL+1"); otherwise as digits and a power of 30 that also give the number
// where readers compute it in doubles (the digits as one number, times the
// power from pow), as they do; and where no such form of up to 13 digits
// exists, in 11 or 12 digits that hold it.
std::string PortableNumber(double value);

} // namespace KVTstatExport
