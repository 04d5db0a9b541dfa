#include "export/NumericScan.h"

#include "foundation/TypeConversion.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/StoredRun.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace KVTstatExport {

namespace {

// The smallest and largest code of Count little-endian slots of Width bytes,
// the missing code left out of both; Low > High when every slot is missing.
template <int Width>
void CodeRange(const unsigned char* in, int count, std::int64_t missingCode, std::int64_t& low, std::int64_t& high) {
    for (int i = 0; i < count; ++i, in += Width) {
        std::uint32_t bits = in[0];
        if constexpr (Width >= 2)
            bits |= std::uint32_t(in[1]) << 8;
        if constexpr (Width == 4)
            bits |= std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
        const std::int64_t code = Width == 4 ? std::int64_t(static_cast<std::int32_t>(bits)) : std::int64_t(bits);
        if (code == missingCode)
            continue;
        low = std::min(low, code);
        high = std::max(high, code);
    }
}

// The scan of a variable stored as whole numbers of 1, 2 or 4 bytes, read as
// the file stores them: every value is whole, and the range is the range of
// the codes. False for other storage.
bool ScanStoredCodes(const KVTstat::TNumericVariable& variable, int caseCount, TNumericScan& scan) {
    const int type = variable.GetDataType();
    if (type != KVTstat::UINT8 && type != KVTstat::UINT16 && type != KVTstat::INT32)
        return false;
    std::int64_t low = std::numeric_limits<std::int64_t>::max();
    std::int64_t high = std::numeric_limits<std::int64_t>::min();
    std::int32_t base = 0;
    KVTstat::TStoredRun run;
    ForEachCaseRun(caseCount, [&](int first, int last) {
        variable.GetStoredRun(first, last, run);
        base = run.Base;
        const int count = last - first + 1;
        switch (type) {
        case KVTstat::UINT8: CodeRange<1>(run.Bytes.data(), count, 255, low, high); break;
        case KVTstat::UINT16: CodeRange<2>(run.Bytes.data(), count, 65535, low, high); break;
        default: CodeRange<4>(run.Bytes.data(), count, 2147483647, low, high); break;
        }
    });
    if (low <= high) {
        // Decoded as the dataset decodes them: INT32 codes have no base.
        const std::int64_t offset = type == KVTstat::INT32 ? 0 : base;
        scan.Min = static_cast<double>(low + offset);
        scan.Max = static_cast<double>(high + offset);
    }
    return true;
}

} // namespace

TNumericScan ScanNumericValues(const KVTstat::TNumericVariable& variable, int caseCount, bool skipUserMissing) {
    TNumericScan scan{KVTstat::SysMissValue, KVTstat::SysMissValue};
    bool found = false;
    // Without definitions only the system-missing value is missing: no per-value test.
    bool hasDefinitions = false;
    for (int slot = 0; slot < 3; ++slot)
        hasDefinitions = hasDefinitions || variable.GetMissing(slot).Kind != KVTstat::NONE;
    // Whole numbers have no fraction; their range needs no test per value unless user-missing ones stay out.
    if ((!hasDefinitions || !skipUserMissing) && ScanStoredCodes(variable, caseCount, scan))
        return scan;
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
