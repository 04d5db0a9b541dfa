/*
 * Implements the field writers of TBytes: each write first grows the buffer with zeros to cover
 * its field, then stores the value byte by byte, least significant first.
 */
#include "studywriter/Bytes.h"

#include <cstring>

namespace StudyWriter {

void TBytes::Reserve(std::size_t end) {
    if (MData.size() < end)
        MData.resize(end, '\0');
}

void TBytes::Put(std::size_t offset, std::uint64_t value, int width) {
    Reserve(offset + width);
    // U16(4, 0x1234) stores 0x34 at byte 4 and 0x12 at byte 5; bits above width bytes are dropped.
    for (int i = 0; i < width; ++i)
        MData[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void TBytes::F64(std::size_t offset, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put(offset, bits, 8);
}

void TBytes::Text(std::size_t offset, const std::string& text, std::size_t width) {
    Reserve(offset + width);
    for (std::size_t i = 0; i < width; ++i)
        MData[offset + i] = i < text.size() ? text[i] : '\0';
}

void TBytes::Text16(std::size_t offset, const std::u16string& text, std::size_t width) {
    // Put reserves room for each unit, so "ab" at width 3 gives 61 00 62 00 00 00.
    for (std::size_t i = 0; i < width; ++i)
        Put(offset + 2 * i, i < text.size() ? text[i] : 0, 2);
}

void TBytes::Raw(std::size_t offset, const std::string& bytes) {
    Reserve(offset + bytes.size());
    std::memcpy(MData.data() + offset, bytes.data(), bytes.size());
}

} // namespace StudyWriter
