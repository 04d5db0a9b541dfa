#pragma once

#include "export/CaseRuns.h"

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

// System-missing, NaN and infinite values never count; user-missing values
// count towards the range unless SkipUserMissing.
TNumericScan ScanNumericValues(const KVTstat::TNumericVariable& variable, int caseCount, bool skipUserMissing);

} // namespace KVTstatExport
