#pragma once

#include "foundation/DataBuffer.h"

#include <cstdint>
#include <string>

namespace DravonoImpl {

// One record of a dataset's variable index, read in place from the buffer
// that holds a run of records one after the other: a wide dataset keeps its
// records in a few large buffers instead of one allocation each. Offsets are
// relative to the record and checked against its size.
class TVarRecord {
public:
    TVarRecord(const FileUtils::TDataBuffer& Records, std::int32_t Base, std::int32_t Size)
        : MRecords(&Records), MBase(Base), MSize(Size) {}

    std::int32_t GetSize() const { return MSize; }

    bool ReadBool(std::int32_t Position) const { return MRecords->ReadBool(At(Position, 1)); }
    std::uint8_t Read_uint8(std::int32_t Position) const { return MRecords->Read_uint8(At(Position, 1)); }
    std::uint16_t Read_uint16(std::int32_t Position) const { return MRecords->Read_uint16(At(Position, 2)); }
    std::uint32_t Read_uint32(std::int32_t Position) const { return MRecords->Read_uint32(At(Position, 4)); }
    std::int64_t Read_int64(std::int32_t Position) const { return MRecords->Read_int64(At(Position, 8)); }
    double Read_float8(std::int32_t Position) const { return MRecords->Read_float8(At(Position, 8)); }
    std::string ReadCStr(std::int32_t Position, std::int32_t n) const {
        return MRecords->ReadCStr(At(Position, n), n);
    }
    std::u16string ReadWCStr(std::int32_t Position, std::int32_t n) const {
        return MRecords->ReadWCStr(At(Position, std::int64_t(2) * n), n);
    }

private:
    // The position in the shared buffer; a range beyond the record is a
    // broken precondition, as it is for a buffer of its own.
    std::int32_t At(std::int32_t Position, std::int64_t Width) const {
        FileUtils::DataBufferChecks::CheckAccess(MSize, Position, Width, "Position+Width<=RecordSize", "TVarRecord",
                                                 __LINE__);
        return MBase + Position;
    }

    const FileUtils::TDataBuffer* MRecords;
    std::int32_t MBase;
    std::int32_t MSize;
};

} // namespace DravonoImpl
