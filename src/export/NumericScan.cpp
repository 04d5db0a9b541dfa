#include "export/NumericScan.h"

#include "foundation/TypeConversion.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace KVTstatExport {

TNumericScan ScanNumericValues(const KVTstat::TNumericVariable& variable, int caseCount, bool skipUserMissing) {
    TNumericScan scan{KVTstat::SysMissValue, KVTstat::SysMissValue};
    bool found = false;
    // Without definitions only the system-missing value is missing: no per-value test.
    bool hasDefinitions = false;
    for (int slot = 0; slot < 3; ++slot)
        hasDefinitions = hasDefinitions || variable.GetMissing(slot).Kind != KVTstat::NONE;
    std::vector<double> values;
    ForEachValueRun(variable, caseCount, values, [&](const std::vector<double>& run) {
        for (double value : run) {
            if (value == KVTstat::SysMissValue || !std::isfinite(value))
                continue;
            const bool userMissing = hasDefinitions && variable.IsMissing(value);
            if (!TypeConversion::IsWhole(value)) {
                scan.FractionalAny = true;
                scan.FractionalValid = scan.FractionalValid || !userMissing;
            }
            if (userMissing && skipUserMissing)
                continue;
            if (!found) {
                scan.Min = scan.Max = value;
                found = true;
            } else {
                scan.Min = std::min(scan.Min, value);
                scan.Max = std::max(scan.Max, value);
            }
        }
        return true;
    });
    return scan;
}

} // namespace KVTstatExport
