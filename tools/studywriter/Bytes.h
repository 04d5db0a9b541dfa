#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace StudyWriter {

// A byte string laid out field by field, little-endian, at explicit offsets.
// Writing past the end grows the string with zero bytes.
class TBytes {
public:
    TBytes() = default;
    explicit TBytes(std::size_t size) : MData(size, '\0') {}

    void U8(std::size_t offset, std::uint64_t value) { Put(offset, value, 1); }
    void U16(std::size_t offset, std::uint64_t value) { Put(offset, value, 2); }
    void U24(std::size_t offset, std::uint64_t value) { Put(offset, value, 3); }
    void U32(std::size_t offset, std::uint64_t value) { Put(offset, value, 4); }
    void U40(std::size_t offset, std::uint64_t value) { Put(offset, value, 5); }
    void U48(std::size_t offset, std::uint64_t value) { Put(offset, value, 6); }
    void I32(std::size_t offset, std::int32_t value) { Put(offset, static_cast<std::uint32_t>(value), 4); }
    void I64(std::size_t offset, std::int64_t value) { Put(offset, static_cast<std::uint64_t>(value), 8); }
    void F64(std::size_t offset, double value);
    // An 8-bit text field of width bytes: the text, cut to width, zero-filled behind.
    void Text(std::size_t offset, const std::string& text, std::size_t width);
    // A 16-bit text field of width units, UTF-16 little-endian, zero-filled behind.
    void Text16(std::size_t offset, const std::u16string& text, std::size_t width);
    // Raw bytes at an offset.
    void Raw(std::size_t offset, const std::string& bytes);

    const std::string& Data() const { return MData; }
    std::size_t Size() const { return MData.size(); }
    void Resize(std::size_t size) { MData.resize(size, '\0'); }

private:
    void Put(std::size_t offset, std::uint64_t value, int width);
    void Reserve(std::size_t end);

    std::string MData;
};

} // namespace StudyWriter
