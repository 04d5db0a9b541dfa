#pragma once

#include "kvtstat/variables/Missing.h"

#include <vector>

namespace KVTstatExport {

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
};

} // namespace KVTstatExport
