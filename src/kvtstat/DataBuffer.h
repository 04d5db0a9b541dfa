#pragma once

#include "foundation/CopyProtected.h"
#include "kvtstat/Date.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace FileUtils {
class TFile;
}

namespace KVTstat {

// An in-memory copy of one region of a dataset file with range-checked,
// little-endian typed reads and writes, written back on request. Positions
// inside the buffer are byte offsets; one buffer holds at most 2^31-1 bytes.
// Every refusal raises EDatasetError through TDataBuffer::InvalidOp and leaves
// the buffer as it was.
class TDataBuffer : public TCopyProtected {
public:
    enum TReading { BUFFERED, RUN };
    // Loads Size bytes of the file at Position; a RUN, read once, is read
    // straight from the file past its read buffer.
    TDataBuffer(FileUtils::TFile& file, std::int64_t position, std::int64_t size, TReading reading = BUFFERED);
    // Size zero bytes, meant for no particular region.
    explicit TDataBuffer(std::int64_t size);
    // Size zero bytes for the region at Position, which WriteToFile(file) writes.
    TDataBuffer(std::int64_t position, std::int64_t size);
    ~TDataBuffer() override;

    int GetSize() const { return static_cast<int>(MData.size()); }
    std::int64_t GetPosition() const { return MPosition; }
    void SetPosition(std::int64_t position);
    // Resizes; new bytes are zero, the position stays.
    void SetSize(std::int64_t newSize);

    // Write the buffer (or its first n bytes) back; false when the disk took fewer bytes.
    bool WriteToFile(FileUtils::TFile& file) const;
    bool WriteToFile(FileUtils::TFile& file, std::int64_t position) const;
    bool WriteToFile(FileUtils::TFile& file, std::int64_t position, std::int64_t n) const;

    bool ReadBool(std::int64_t position) const;
    int Read_uint8(std::int64_t position) const;
    int Read_uint16(std::int64_t position) const;
    std::int32_t Read_int32(std::int64_t position) const;
    std::int64_t Read_uint48(std::int64_t position) const;
    double Read_float8(std::int64_t position) const;

    void WriteBool(std::int64_t position, bool value);
    void Write_uint8(std::int64_t position, std::int64_t value);
    void Write_uint16(std::int64_t position, std::int64_t value);
    void Write_int32(std::int64_t position, std::int64_t value);
    // A block ID, count or size: 0 to 2147483647.
    void Write_uint32(std::int64_t position, std::int64_t value);
    // A file position: 0 to 2^48 - 1.
    void Write_uint48(std::int64_t position, std::int64_t value);
    void Write_float8(std::int64_t position, double value);

    // The bytes of a Length-byte field up to its first zero byte.
    std::string ReadString(std::int64_t position, std::int64_t length) const;
    // Zero-fills the field and copies at most Length bytes of the text; returns the bytes copied.
    int WriteString(std::int64_t position, std::int64_t length, std::string_view text);

    // Dates take 4 bytes: day, month (255 when not set), year as u16 (65535 when not set).
    TDate ReadDate(std::int64_t position) const;
    void WriteDate(std::int64_t position, const TDate& date);

    // The raw bytes, for copying whole ranges.
    const char* GetData() const { return MData.data(); }
    char* GetData() { return MData.data(); }

    // The checks of the operations above, raising the buffer's error.
    void CheckRange(std::int64_t position, std::int64_t width) const;
    static void CheckSize(std::int64_t size);

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Store(std::int64_t position, const void* value, int width);
    void Load(std::int64_t position, void* value, int width) const;

    std::int64_t MPosition = 0;
    std::vector<char> MData;
};

} // namespace KVTstat
