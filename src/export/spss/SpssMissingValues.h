#pragma once

#include "export/VarMissInfo.h"

#include <string>
#include <vector>

namespace KVTstatExport {

// The missing values of a variable as SPSS can hold them: up to three discrete
// values, or one range and one discrete value. A range may be open at one end
// (LO THRU x, x THRU HI). Every SPSS output (system file, portable file,
// command file) writes its missing values from this one reduction.
struct TSpssMissingValues {
    enum TRange { NO_RANGE, CLOSED, LOWEST_THRU, THRU_HIGHEST };
    TRange Range = NO_RANGE;
    double Low = 0;  // not used for LOWEST_THRU
    double High = 0; // not used for THRU_HIGHEST
    std::vector<double> Values;
    // Discrete string values (at most three).
    std::vector<std::string> Strings;

    bool IsEmpty() const { return Range == NO_RANGE && Values.empty() && Strings.empty(); }
};

// Keeps, in definition order, the first range and then at most one discrete
// value, or up to three discrete values when there is no range; an interval
// without its upper bound is not a definition. Every definition left out is
// recorded in the trace with the variable's name.
TSpssMissingValues ReduceMissingForSpss(const VarMissInfo& missing, const std::string& variableName);

} // namespace KVTstatExport
