#pragma once

#include <algorithm>
#include <vector>

namespace KVTstat {
class TNumericVariable;
}

namespace KVTstatExport {

// One pass over a numeric variable's values for the writers that choose a
// storage type: the range and whether any value has a fraction.
struct TNumericScan {
    double Min;    // system-missing when no value counts
    double Max;
    bool FractionalValid = false; // a value that is not missing has a fraction
    bool FractionalAny = false;   // any value but the system-missing value has a fraction
};

// Reads cases [0, caseCount) of a variable in runs of at most ScanChunk
// values and hands each run to use; stops early when use returns false.
// The bounds are computed without passing INT_MAX, whatever the count.
constexpr int ScanChunk = 65536;

template <typename TVariable, typename TUse>
void ForEachValueRun(const TVariable& variable, int caseCount, std::vector<double>& values, TUse use) {
    for (int first = 0; first < caseCount;) {
        const int run = std::min(ScanChunk, caseCount - first);
        variable.GetValues(first, first + run - 1, values);
        if (!use(values) || run < ScanChunk)
            return;
        first += run;
    }
}

// System-missing, NaN and infinite values never count; user-missing values
// count towards the range unless SkipUserMissing.
TNumericScan ScanNumericValues(const KVTstat::TNumericVariable& variable, int caseCount, bool skipUserMissing);

} // namespace KVTstatExport
