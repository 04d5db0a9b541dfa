#pragma once

#include "kvtstat/Module.h"
#include "kvtstat/variables/Missing.h"

#include <cmath>
#include <vector>

namespace KVTstatExport {

// The system-missing value, NaN or an infinite value: a numeric value no file
// keeps as a number. Inline: writers test every value.
inline bool IsSystemMissing(double value) { return value == KVTstat::SysMissValue || !std::isfinite(value); }

// The missing values of one variable. Values holds numeric definitions
// (DISCRETE; INTERVAL, whose upper bound is the next entry; GREATER_EQUAL;
// LESS_EQUAL), Strings the discrete string values. Entries of kind NONE are
// never stored.
struct VarMissInfo {
    std::vector<KVTstat::TMissing> Values;
    std::vector<KVTstat::TStringMissing> Strings;

    // The number of Strings when there are any, else the number of Values.
    int Count() const { return static_cast<int>(Strings.empty() ? Values.size() : Strings.size()); }
    const KVTstat::TMissing& GetMissing(int index) const { return Values.at(static_cast<std::size_t>(index)); }
    const KVTstat::TStringMissing& GetStringMissing(int index) const {
        return Strings.at(static_cast<std::size_t>(index));
    }

    // Whether the numeric definitions From..To cover Value; an INTERVAL entry
    // without an upper bound is ignored. Inline: writers test every value.
    static bool Covers(const KVTstat::TMissing* from, const KVTstat::TMissing* to, double value) {
        for (const KVTstat::TMissing* definition = from; definition != to; ++definition) {
            const double bound = definition->Value;
            switch (definition->Kind) {
            case KVTstat::DISCRETE:
                if (value == bound)
                    return true;
                break;
            case KVTstat::INTERVAL:
                if (definition + 1 != to) {
                    if (bound <= value && value <= definition[1].Value)
                        return true;
                    ++definition; // the upper bound is not a definition of its own
                }
                break;
            case KVTstat::GREATER_EQUAL:
                if (value >= bound)
                    return true;
                break;
            case KVTstat::LESS_EQUAL:
                if (value <= bound)
                    return true;
                break;
            default: break;
            }
        }
        return false;
    }
};

} // namespace KVTstatExport
