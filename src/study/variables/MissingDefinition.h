#pragma once

#include "study/variables/Missing.h"

#include <string>

namespace Dravono {

// One missing-value definition of a numeric variable: its type and its value.
// Numeric and fixed-string variables hand out three each.
struct TMissing {
    enum TType { NONE = 0, DISCRETE = 1, INTERVAL = 2, GREATER_OR_EQUAL = 3, LESS_OR_EQUAL = 4 };

    TType Type = NONE;
    double Value = GetSysMissing();
};

// One missing-value definition of a fixed-string variable: NONE or DISCRETE
// and the text, as stored (at most 8 bytes).
struct TStringMissing {
    TMissing::TType Type = TMissing::NONE;
    std::string Value;
};

} // namespace Dravono
