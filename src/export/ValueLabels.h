#pragma once

#include "kvtstat/variables/Categories.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// One value label of a string variable: the value as the file holds it,
// without the blanks that pad it, and the label (UTF-8).
struct TStringLabel {
    std::string Value;
    std::string Label;
};

// The value labels of a string variable as a file holds them, one per value
// it holds, in the order of each value's first category. Written gives the
// value a file holds for a category's value (converted and cut as the format
// writes values), or nothing where no case of the category can hold that
// value (the value is wider than every value of the variable): such a
// category labels nothing. Trailing blanks never count, as every format pads
// values with them; a category whose value the file cuts to blanks labels
// nothing either, as blank cases are no cases of it. Where several
// categories give one value ("a" and "a " in an 8-byte field), the value
// keeps the label the reader's data grid shows for the text a peer reads back
// ("a"): that of the category whose value is that text itself, else that of
// the first of them. Blanked, when given, receives the categories left out
// because the file writes their values as blanks (control characters, which a
// text file writes as blanks), each with its value as the study holds it.
std::vector<TStringLabel>
StringValueLabels(KVTstat::TCategories& categories,
                  const std::function<std::optional<std::string>(const std::string&)>& written,
                  std::vector<TStringLabel>* blanked = nullptr);

} // namespace KVTstatExport
