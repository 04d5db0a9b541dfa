#pragma once

// The text of a figure on the statistics page, in the DDI export and in
// study-dump.

#include "views/statistics/Figure.h"

#include <string>

namespace Statistics {

// TypeConversion::FormatDouble with three decimals of a figure that a
// double holds; a figure beyond the largest double (a total of large
// weights) is written, as FormatDouble writes every value from 1e15 on, with
// six significant digits, rounded half to even from its exact value.
std::string FigureText(const TFigure& Value);

// All the decimal digits of a figure beyond the largest double, which is a
// whole number, with a leading "-" when negative.
std::string WholeDigits(const TFigure& Value);

} // namespace Statistics
