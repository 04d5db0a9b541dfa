#pragma once

#include "foundation/Unicode.h"

namespace Utils {
class TDate;
}

// The missing values of the study model: a number, an integer field, a text
// and a date that have no value.
double GetSysMissing();
bool IsSysMissing(double value);
int GetIntMissing();
bool IsIntMissing(int value);
bool IsStringMissing(const TUnicode& value);
bool IsDateMissing(const Utils::TDate& value);
