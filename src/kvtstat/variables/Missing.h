#pragma once

#include "kvtstat/Codes.h"
#include "kvtstat/Module.h"

#include <string>

namespace KVTstat {

// One numeric missing-value definition. INTERVAL takes the first two slots of
// a variable together: the first holds the lower, the second the upper bound;
// a bound that is system-missing is open.
struct TMissing {
    TMissing() = default;
    TMissing(int kind, double value) : Kind(kind), Value(value) {}

    int Kind = NONE; // TMissingKind
    double Value = SysMissValue;

    friend bool operator==(const TMissing& a, const TMissing& b) { return a.Kind == b.Kind && a.Value == b.Value; }
    friend bool operator!=(const TMissing& a, const TMissing& b) { return !(a == b); }
};

// One string missing value: kind 1 (DISCRETE) defines it, 0 leaves the slot
// empty. The variable record keeps at most 8 bytes of the text.
struct TStringMissing {
    TStringMissing() = default;
    TStringMissing(int kind, std::string value) : Kind(kind), Value(std::move(value)) {}

    int Kind = NONE;
    std::string Value;

    friend bool operator==(const TStringMissing& a, const TStringMissing& b) {
        return a.Kind == b.Kind && a.Value == b.Value;
    }
    friend bool operator!=(const TStringMissing& a, const TStringMissing& b) { return !(a == b); }
};

} // namespace KVTstat
