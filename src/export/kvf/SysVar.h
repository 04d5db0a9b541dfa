#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KVTstatExport {

class SYSDATASET;

// A window of the case values of one column of a system-file set being
// written: values are put case by case and reach the data file a full window
// at a time, at their final place in the column.
class SYSVAR {
public:
    SYSVAR() = default;
    SYSVAR(const SYSVAR&) = delete;
    SYSVAR& operator=(const SYSVAR&) = delete;
    SYSVAR(SYSVAR&&) = default;
    SYSVAR& operator=(SYSVAR&&) = default;
    // Writes what is pending; errors are left to an explicit Sync.
    ~SYSVAR();

    // Binds variable N of the set (0 = the case-text column) with its type,
    // number of values and window capacity.
    void Open(SYSDATASET* set, std::uint32_t n, std::uint8_t type, std::int32_t total, std::int32_t capacity);
    bool IsActive() const { return MActive; }
    std::uint8_t Type() const { return MType; }
    // Moves to the next value; false past the last.
    bool Next();
    // Stores a value converted to the column's type.
    void PutValue(double value);
    void PutMissing();
    // Writes the values put since the last write.
    void Sync();

private:
    std::uint8_t* Slot();

    SYSDATASET* MSet = nullptr;
    std::uint32_t MNumber = 0;
    std::uint8_t MType = 0;
    std::uint32_t MSize = 0;
    std::int32_t MTotal = 0;
    std::int32_t MCapacity = 0;
    std::int32_t MCurrent = -1;
    std::int32_t MWindowStart = 0;
    bool MStored = false;
    bool MActive = false;
    std::vector<std::uint8_t> MBuffer;
};

} // namespace KVTstatExport
