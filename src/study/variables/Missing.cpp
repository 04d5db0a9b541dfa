/*
 * Defines the model's no-value markers: the largest double, the largest 32-bit int, the empty text
 * and a default-constructed date. Each test is an exact equality.
 */
#include "study/variables/Missing.h"

#include "foundation/Date.h"

#include <limits>

namespace {
constexpr double SysMissing = std::numeric_limits<double>::max();
constexpr int IntMissing = 2147483647;
} // namespace

double GetSysMissing() { return SysMissing; }
bool IsSysMissing(double value) { return value == SysMissing; }
int GetIntMissing() { return IntMissing; }
bool IsIntMissing(int value) { return value == IntMissing; }
bool IsStringMissing(const TUnicode& value) { return value.IsEmpty(); }

bool IsDateMissing(const Utils::TDate& value) { return value == Utils::TDate(); }
