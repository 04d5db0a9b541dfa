#pragma once

#include <cstdint>
#include <string>

// Value types and conversions of the older KVTstat system-file set
// (.kvf/.ind/.dkm). Every number in the set is little-endian.
namespace KVTstatExport {

inline constexpr std::uint16_t VERSION96_FORMATNR = 9600;

enum TSysType : std::uint8_t {
    SYS_UINT8 = 1,
    SYS_INT16 = 2,
    SYS_INT32 = 3,
    SYS_FLOAT = 4,
    SYS_DOUBLE = 8,
    SYS_DATE = 128,
    SYS_STRING8 = 129,
    SYS_TEXT = 130,
};

// Bytes of one value of the type; 0 for a code that is no type (and for 130,
// whose values have no fixed size).
std::uint32_t TypeSize(std::uint8_t type);
// The type's missing code in file bytes; false for a type without one.
bool MissingCodeBytes(std::uint8_t type, std::uint8_t* out);
// A double in file bytes of the type: integer types the value rounded down and
// cut to their width, 4 a single, 8 the double, 128 the packed date of the
// value; the system-missing value becomes the type's missing code.
void ConvertStorageValue(double value, std::uint8_t type, std::uint8_t* out);
// A yyyymmdd date packed into 16 bits: day + 32 x month + 256 x (year - 1980).
std::uint16_t PackDate(std::int32_t yyyymmdd);
// Values per column window: the smallest of 10,000,000 / RecordLength, 8000 and Count.
std::int32_t BufferCapacity(std::uint32_t recordLength, std::int32_t count);

// Little-endian fields of the set's records.
void PutLE(std::string& out, std::uint64_t value, std::size_t bytes);
std::uint64_t GetLE(const unsigned char* in, std::size_t bytes);

} // namespace KVTstatExport
