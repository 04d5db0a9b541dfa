#include "export/NumericScan.h"

#include "foundation/TypeConversion.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/StoredRun.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <array>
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

// The scan of a variable stored as whole numbers, read as the file stores
// them: every value is whole, and the range is the range of the codes. With
// SkipDefined, the values its missing-value definitions cover stay out: each
// distinct code is tested once, which only codes of a byte allow. False
// when the storage does not allow the scan.
bool ScanStoredCodes(const KVTstat::TNumericVariable& variable, int caseCount, bool skipDefined, TNumericScan& scan) {
    const int type = variable.GetDataType();
    const bool byteCodes = type == KVTstat::UINT4 || type == KVTstat::UINT8;
    if (!byteCodes && (skipDefined || (type != KVTstat::UINT16 && type != KVTstat::INT32)))
        return false;
    const std::int64_t missingCode = type == KVTstat::UINT4 ? 15 : 255;
    std::int64_t low = std::numeric_limits<std::int64_t>::max();
    std::int64_t high = std::numeric_limits<std::int64_t>::min();
    std::int32_t base = 0;
    std::array<bool, 256> present{};
    KVTstat::TStoredRun run;
    std::vector<unsigned char> nibbles;
    ForEachCaseRun(caseCount, [&](int first, int last) {
        variable.GetStoredRun(first, last, run);
        base = run.Base;
        const int count = last - first + 1;
        const unsigned char* codes = run.Bytes.data();
        if (type == KVTstat::UINT4) {
            nibbles.resize(static_cast<std::size_t>(count));
            run.CopySlots(first, count, nibbles.data(), 1);
            codes = nibbles.data();
        }
        if (skipDefined) {
            for (int i = 0; i < count; ++i)
                present[codes[i]] = true;
            return;
        }
        switch (type) {
        case KVTstat::UINT16: CodeRange<2>(codes, count, 65535, low, high); break;
        case KVTstat::INT32: CodeRange<4>(codes, count, 2147483647, low, high); break;
        default: CodeRange<1>(codes, count, missingCode, low, high); break;
        }
    });
    if (skipDefined)
        for (std::int64_t code = 0; code < 256; ++code)
            if (present[code] && code != missingCode && !variable.IsMissing(static_cast<double>(code + base))) {
                low = std::min(low, code);
                high = std::max(high, code);
            }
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
    // Whole numbers have no fraction, and their range needs no test per value.
    if (ScanStoredCodes(variable, caseCount, hasDefinitions && skipUserMissing, scan))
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
