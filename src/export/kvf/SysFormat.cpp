/*
 * Turns values of the system-file set into little-endian file bytes. It gives each type's size and
 * missing code, converts doubles to integers by flooring and clamping, packs dates, and sizes the
 * column window. ConvertStorageValue builds on MissingCodeBytes, StoreLE and PackDate, while PutLE
 * and GetLE serve the record fields.
 */
#include "export/kvf/SysFormat.h"

#include "kvtstat/Module.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace KVTstatExport {

namespace {

// Writes the low Bytes bytes of Bits, least significant first; any higher bits are dropped.
void StoreLE(std::uint8_t* out, std::uint64_t bits, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The value rounded down, kept inside the range of the signed (or unsigned) width.
std::int64_t Floor(double value, double low, double high) {
    const double floored = std::floor(value);
    // Negated so that NaN, which fails every comparison, also takes the low bound; -3.5 floors to
    // -4 and, for SYS_UINT8, is clamped to 0.
    if (!(floored >= low))
        return static_cast<std::int64_t>(low);
    return static_cast<std::int64_t>(std::min(floored, high));
}

} // namespace

std::uint32_t TypeSize(std::uint8_t type) {
    switch (type) {
    case SYS_UINT8: return 1;
    case SYS_INT16:
    case SYS_DATE: return 2;
    case SYS_INT32:
    case SYS_FLOAT: return 4;
    case SYS_DOUBLE:
    case SYS_STRING8: return 8;
    default: return 0;
    }
}

bool MissingCodeBytes(std::uint8_t type, std::uint8_t* out) {
    switch (type) {
    case SYS_UINT8: out[0] = 0xFF; return true;
    case SYS_INT16:
    case SYS_DATE: StoreLE(out, 0x7FFF, 2); return true;
    case SYS_INT32: StoreLE(out, 0x7FFFFFFF, 4); return true;
    case SYS_FLOAT: StoreLE(out, 0x7F7FFFFF, 4); return true;
    case SYS_DOUBLE: StoreLE(out, 0x7FEFFFFFFFFFFFFFull, 8); return true;
    case SYS_STRING8: std::memset(out, ' ', 8); return true;
    default: return false;
    }
}

void ConvertStorageValue(double value, std::uint8_t type, std::uint8_t* out) {
    // Only the system-missing value of a type that has a missing code returns here. Other values
    // of SYS_STRING8 or SYS_TEXT reach the default case and leave Out untouched.
    if (value == KVTstat::SysMissValue && MissingCodeBytes(type, out))
        return;
    switch (type) {
    case SYS_UINT8: StoreLE(out, static_cast<std::uint64_t>(Floor(value, 0, 255)), 1); break;
    // The cast to uint64 keeps the two's-complement low bytes, so -1 is stored as FF FF.
    case SYS_INT16: StoreLE(out, static_cast<std::uint64_t>(Floor(value, -32768, 32767)), 2); break;
    case SYS_INT32: StoreLE(out, static_cast<std::uint64_t>(Floor(value, -2147483648.0, 2147483647.0)), 4); break;
    case SYS_FLOAT: StoreLE(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4); break;
    case SYS_DOUBLE: StoreLE(out, std::bit_cast<std::uint64_t>(value), 8); break;
    // Fractions are cut toward zero before packing.
    case SYS_DATE: StoreLE(out, PackDate(static_cast<std::int32_t>(std::trunc(value))), 2); break;
    default: break;
    }
}

std::uint16_t PackDate(std::int32_t v) {
    // The day takes bits 0 to 4, the month bits 5 to 8, and the years since 1980 the bits above.
    const std::int32_t year = v / 10000;
    const std::int32_t month = (v % 10000) / 100;
    const std::int32_t day = v % 100;
    return static_cast<std::uint16_t>(day + 32 * month + 256 * (year - 1980));
}

std::int32_t BufferCapacity(std::uint32_t recordLength, std::int32_t count) {
    // A record length of 0 falls back to the 8000 cap; a length of 2500 gives 4000, so 10000 cases
    // get a 4000-value window.
    const std::int64_t bySize = recordLength == 0 ? 8000 : 10000000 / recordLength;
    return static_cast<std::int32_t>(std::min<std::int64_t>({bySize, 8000, count}));
}

void PutLE(std::string& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint64_t GetLE(const unsigned char* in, std::size_t bytes) {
    std::uint64_t value = 0;
    // Reads from the highest byte down so each shift moves earlier bytes up, undoing PutLE.
    for (std::size_t i = bytes; i-- > 0;)
        value = value << 8 | in[i];
    return value;
}

} // namespace KVTstatExport
