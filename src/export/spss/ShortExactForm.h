#pragma once

#include "export/spss/PortableText.h"

namespace KVTstatExport {

// The text of a value of few base-30 places (two decimals are exact in two,
// 30^2 being 9 x 100), from 2^-20 to below 2^50, found with no search: the
// mantissa of at most six places that rounds to the value, where the doubles
// beside it lie closer than such a unit, so that it and its multiples by 30
// are the only mantissas of their levels. The first of them, fewest digits
// first, that the readers that take the digits as one number read back is
// the shortest text both read back (the point form where that is shorter and
// the readers that add up the fraction take it back too), as the search of
// every level would find it. False where there is none.
bool ShortExactForm(double value, TForm& form);

} // namespace KVTstatExport
