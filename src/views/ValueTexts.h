#pragma once

// The texts under which pages show coded values of the study model. A code
// outside its table is a broken invariant: the study model admits no other.

#include <string>

namespace Dravono {
class TDate;
}

namespace Views {

// "Yes" or "No".
std::string BoolToString(bool value);
// "*" for the system-missing value, else the program's usual number text.
std::string ValueToString(double value);
// 0 "Numeric", 1 "Fixed String", 2 "Dynamic String", 3 "Date".
std::string VarTypeToString(int code);
// 0 "Undefined", 1 "Nominal", 2 "Ordinal", 3 "Scale".
std::string MeasureToString(int code);
// The operator written before a missing value: "" (none, discrete), "..",
// ">=", "<=".
std::string MissingTypeToText(int code);
// The variable group types as the study file names them, with
// "multipleResp" spelt with a capital R.
std::string VarGroupTypeToString(int code);
// A resource-description date as YYYY-MM-DD, an unset month or day as 01,
// and "THH:MM" when the time is set. A date without a year gives "".
std::string DateToString(const Dravono::TDate& date);

} // namespace Views
