/*
 * Fills TCaseBatch runs. The constructor lays out one slot per column and groups neighbouring
 * slots of the same storage type. It then decides whether runs are held as doubles or as stored
 * bytes, and sizes the run from RunBytes. Load reads the run starting at a case, column by column,
 * and interleaves the values case by case; MoveTo in the header calls it whenever a case falls
 * outside the current run.
 */
#include "export/CaseBatch.h"

#include "foundation/StopRequest.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>

namespace KVTstatExport {

TCaseBatch::TCaseBatch(std::vector<KVTstat::TNumericVariable*> columns, int caseCount)
    : MColumns(std::move(columns)), MCaseCount(caseCount) {
    MSlots.reserve(MColumns.size());
    for (const KVTstat::TNumericVariable* column : MColumns) {
        Shell::CheckStop();
        const int type = column->GetDataType();
        // Each slot's offset is the case's byte count so far, so slots lie back to back in the
        // order of the columns.
        MSlots.push_back({type, 0, MCaseBytes});
        // A new type run starts only where the storage type changes from the previous column's.
        if (MTypeRuns.empty() || MTypeRuns.back().DataType != type)
            MTypeRuns.push_back({0, type, MCaseBytes});
        MTypeRuns.back().End = MSlots.size();
        MCaseBytes += static_cast<std::size_t>(KVTstat::TStoredRun::SlotBytes(type));
    }
    const auto numbers = static_cast<std::int64_t>(MColumns.size() * sizeof(double));
    // Doubles are used only if a full run of 4096 cases fits in RunBytes. That allows at most 256
    // columns, because 256 × 8 × 4096 is exactly 8 MiB.
    MDecoded = numbers * MaxRunLength <= RunBytes;
    if (!MDecoded) {
        MStored.reserve(MColumns.size());
        for (const KVTstat::TNumericVariable* column : MColumns) {
            Shell::CheckStop();
            MStored.push_back(column->GetStoredColumn());
        }
        // Stored mode reads through the stored columns from here on, so the variable handles are
        // dropped.
        MColumns.clear();
        MColumns.shrink_to_fit();
        MBases.assign(MSlots.size(), 0);
    }
    // The width is at least 1, avoiding a division by zero for a batch with no columns.
    const auto width = std::max<std::int64_t>(MDecoded ? numbers : static_cast<std::int64_t>(MCaseBytes), 1);
    // For example, 256 decoded columns take 2048 bytes per case, and 8 MiB / 2048 gives 4096
    // cases; wider cases get shorter runs, never fewer than 1.
    MRunLength = static_cast<int>(std::clamp<std::int64_t>(RunBytes / width, 1, MaxRunLength));
}

void TCaseBatch::Load(int first) {
    MFirst = first;
    // The last run is shorter, holding only the cases left before MCaseCount.
    MCount = std::min(MRunLength, MCaseCount - first);
    if (MDecoded) {
        const std::size_t width = MColumns.size();
        MValues.resize(static_cast<std::size_t>(MCount) * width);
        for (std::size_t c = 0; c < width; ++c) {
            MColumns[c]->GetValues(first, first + MCount - 1, MColumnValues);
            double* out = MValues.data() + c;
            // Column c of case k lands at k × width + c. With 3 columns, case 2's column 1 is at
            // index 7.
            for (int k = 0; k < MCount; ++k, out += width)
                *out = MColumnValues[static_cast<std::size_t>(k)];
        }
        return;
    }
    MBytes.resize(static_cast<std::size_t>(MCount) * MCaseBytes);
    for (std::size_t c = 0; c < MSlots.size(); ++c) {
        TSlot& slot = MSlots[c];
        MStored[c].Read(first, first + MCount - 1, MRun);
        // The base is kept both in the slot, for Value, and in MBases, for ForEachValue's tight
        // loop.
        slot.Base = MRun.Base;
        MBases[c] = MRun.Base;
        // The column's stored bytes go to its slot offset in each case, stepping MCaseBytes from
        // case to case.
        MRun.CopySlots(first, MCount, MBytes.data() + slot.Offset, MCaseBytes);
    }
}

} // namespace KVTstatExport
