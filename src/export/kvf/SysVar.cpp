#include "export/kvf/SysVar.h"

#include "export/kvf/SysDataset.h"
#include "export/kvf/SysFormat.h"

namespace KVTstatExport {

SYSVAR::~SYSVAR() {
    try {
        if (MActive)
            Sync();
    } catch (...) {
        // The export that failed here removes the files.
    }
}

void SYSVAR::Open(SYSDATASET* set, std::uint32_t n, std::uint8_t type, std::int32_t total, std::int32_t capacity) {
    MSet = set;
    MNumber = n;
    MType = type;
    MSize = TypeSize(type);
    MTotal = total;
    MCapacity = std::max(1, std::min(capacity, total));
    MCurrent = -1;
    MWindowStart = 0;
    MStored = false;
    MActive = true;
    MBuffer.assign(std::size_t(MCapacity) * MSize, 0);
}

std::uint8_t* SYSVAR::Slot() { return MBuffer.data() + std::size_t(MCurrent - MWindowStart) * MSize; }

bool SYSVAR::Next() {
    if (!MActive || MCurrent == MTotal - 1)
        return false;
    if (MCurrent == MWindowStart + MCapacity - 1)
        Sync();
    ++MCurrent;
    MStored = false;
    // A value never put reads as the missing code.
    MissingCodeBytes(MType, Slot());
    return true;
}

void SYSVAR::PutValue(double value) {
    ConvertStorageValue(value, MType, Slot());
    MStored = true;
}

void SYSVAR::PutMissing() {
    MissingCodeBytes(MType, Slot());
    MStored = true;
}

void SYSVAR::Sync() {
    // The current slot holds a value or, since Next, the missing code.
    const std::int32_t pending = MCurrent - MWindowStart + 1;
    if (pending <= 0)
        return;
    MSet->WriteColumn(MNumber, static_cast<std::uint32_t>(MWindowStart), static_cast<std::uint32_t>(pending),
                      MBuffer.data());
    MWindowStart += pending;
}

} // namespace KVTstatExport
