#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/File.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace FileUtils {

// A copy of a byte range with typed little-endian access at byte offsets, loaded
// from a file region or created zero-filled, written back to a file on request.
// Every offset, width, count and value is checked; a failed check is a broken
// precondition (InvariantTest). Errors of the file come from the file.
class TDataBuffer : public TCopyProtected {
public:
    enum TReading { BUFFERED, RUN };
    // Loads Size bytes at Position. A region that the file does not hold raises the
    // file's error before any room is taken for it. A RUN is read as TFile::ReadRun
    // reads: regions read one after the other are then read ahead.
    TDataBuffer(TFile& File, int64_t Position, int32_t Size, TReading Reading = BUFFERED);
    // Size bytes, all 0.
    explicit TDataBuffer(int32_t Size);
    ~TDataBuffer() override;

    int32_t GetSize() const;
    // Keeps the first bytes; new bytes are 0.
    void SetSize(int32_t Size);

    bool WriteToFile(TFile& File, int64_t Position) const;
    // Writes the first Size bytes only.
    bool WriteToFile(TFile& File, int64_t Position, int64_t Size) const;

    void WriteBool(int32_t Position, bool Value);
    void Write_uint8(int32_t Position, int64_t Value);
    void Write_uint32(int32_t Position, int64_t Value);
    void Write_uint48(int32_t Position, int64_t Value);

    bool ReadBool(int32_t Position) const;
    uint8_t Read_uint8(int32_t Position) const;
    uint16_t Read_uint16(int32_t Position) const;
    uint32_t Read_uint24(int32_t Position) const;
    uint32_t Read_uint32(int32_t Position) const;
    int64_t Read_uint40(int32_t Position) const;
    int64_t Read_uint48(int32_t Position) const;
    int64_t Read_int64(int32_t Position) const;
    double Read_float8(int32_t Position) const;
    // The n bytes at Position up to the first 0 among them.
    std::string ReadCStr(int32_t Position, int32_t n) const;
    // The n 16-bit units at Position up to the first 0 unit among them.
    std::u16string ReadWCStr(int32_t Position, int32_t n) const;

private:
    struct TDataBufferImpl {
        int32_t Size = 0;
        std::unique_ptr<uint8_t[]> Data;
    };
    std::unique_ptr<TDataBufferImpl> MImpl;

    template <int Width>
    uint64_t Load(int32_t Position, const char* endCondition, const char* operation, int line) const;
};

namespace DataBufferChecks {
// Report a failed check through InvariantTest; kept out of line so that a passing
// check costs two comparisons.
[[noreturn, gnu::cold]] void PositionOutOfBounds(int32_t Position, const char* operation, const char* file, int line);
[[noreturn, gnu::cold]] void PastEnd(const char* endCondition, const char* operation, const char* file, int line);

inline void CheckAccess(int32_t size, int32_t position, int64_t width, const char* endCondition,
                        const char* operation, int line) {
    if (position < 0 || position >= size) [[unlikely]]
        PositionOutOfBounds(position, operation, __FILE__, line);
    if (position + width > size) [[unlikely]]
        PastEnd(endCondition, operation, __FILE__, line);
}
} // namespace DataBufferChecks

// Little-endian whatever the host: a big-endian host swaps the bytes.
template <int Width>
inline uint64_t TDataBuffer::Load(int32_t Position, const char* endCondition, const char* operation, int line) const {
    DataBufferChecks::CheckAccess(MImpl->Size, Position, Width, endCondition, operation, line);
    const uint8_t* bytes = MImpl->Data.get() + Position;
    uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, Width);
    } else {
        for (int i = Width - 1; i >= 0; --i)
            value = (value << 8) | bytes[i];
    }
    return value;
}

inline bool TDataBuffer::ReadBool(int32_t Position) const {
    return Load<1>(Position, "Position+(int)sizeof(int8)<=MImpl->Size", "ReadBool", __LINE__) != 0;
}

inline uint8_t TDataBuffer::Read_uint8(int32_t Position) const {
    return static_cast<uint8_t>(Load<1>(Position, "Position+(int)sizeof(uint8)<=MImpl->Size", "Read_uint8", __LINE__));
}

inline uint16_t TDataBuffer::Read_uint16(int32_t Position) const {
    return static_cast<uint16_t>(
        Load<2>(Position, "Position+(int)sizeof(uint16)<=MImpl->Size", "Read_uint16", __LINE__));
}

inline uint32_t TDataBuffer::Read_uint24(int32_t Position) const {
    return static_cast<uint32_t>(Load<3>(Position, "Position+3<=MImpl->Size", "Read_uint24", __LINE__));
}

inline uint32_t TDataBuffer::Read_uint32(int32_t Position) const {
    return static_cast<uint32_t>(
        Load<4>(Position, "Position+(int)sizeof(uint32)<=MImpl->Size", "Read_uint32", __LINE__));
}

inline int64_t TDataBuffer::Read_uint40(int32_t Position) const {
    return static_cast<int64_t>(Load<5>(Position, "Position+5<=MImpl->Size", "Read_uint40", __LINE__));
}

inline int64_t TDataBuffer::Read_uint48(int32_t Position) const {
    return static_cast<int64_t>(Load<6>(Position, "Position+6<=MImpl->Size", "Read_uint48", __LINE__));
}

inline int64_t TDataBuffer::Read_int64(int32_t Position) const {
    return static_cast<int64_t>(
        Load<8>(Position, "Position+(int)sizeof(int64)<=MImpl->Size", "Read_int64", __LINE__));
}

inline double TDataBuffer::Read_float8(int32_t Position) const {
    return std::bit_cast<double>(
        Load<8>(Position, "Position+(int)sizeof(double)<=MImpl->Size", "Read_float8", __LINE__));
}

} // namespace FileUtils
