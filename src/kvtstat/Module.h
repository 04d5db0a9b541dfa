#pragma once

#include "kvtstat/Date.h"

#include <cstdint>
#include <limits>
#include <string>

// Values and small functions that the classes of the dataset module share.
namespace KVTstat {

// The system-missing value of numeric variables: the largest double.
inline constexpr double SysMissValue = std::numeric_limits<double>::max();
inline constexpr std::int32_t IntMinValue = std::numeric_limits<std::int32_t>::min();

double SysMiss();
bool IsSysMiss(double value);

// The "not set" value of the dataset's integer fields.
int IntNotSet();
bool IsIntNotSet(int value);

bool IsEmptyText(const std::string& text);

// Today's local calendar date.
TDate Today();

// A new text in which every character went through the C library's toupper;
// variable names are compared in this form.
std::string UpperCase(const std::string& text);

// Returns when the name is a valid variable name; raises EDatasetError with
// the first rule that fails otherwise. Uniqueness is not part of the rule.
void CheckVarName(const std::string& name);

} // namespace KVTstat
