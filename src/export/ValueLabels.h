#pragma once

#include "kvtstat/variables/Categories.h"

#include <string>

namespace KVTstatExport {

// The value labels of a numeric variable as the reader shows them, one per
// number, in the order of each number's first category:
// - a category whose value is not a number ("5+") labels no value and is left out,
//   and so is one of the system-missing, an infinite or a NaN value;
// - where several categories name the same number ("1" and "01"), the number
//   keeps the label the reader's data grid shows: that of the category written
//   as the number's own text ("1"), else that of the first of them.
// The categories keep their value texts, labels and texts; the hierarchy is not kept.
KVTstat::TCategories NumericValueLabels(KVTstat::TCategories categories);

// The label (UTF-8) of the category with the number Value, empty when none has it.
std::string NumericLabelOf(KVTstat::TCategories& categories, double value);

} // namespace KVTstatExport
