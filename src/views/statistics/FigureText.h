#pragma once

// The text of a figure on the statistics page and in the DDI export.

#include "views/statistics/ExtendedSum.h"

#include <string>

namespace Statistics {

// TypeConversion::FormatDouble with three decimals of the figure as a
// double; a figure beyond the largest double (a total of large weights) is
// written, as FormatDouble writes every value from 1e15 on, with six
// significant digits.
std::string FigureText(TExtended Value);

} // namespace Statistics
