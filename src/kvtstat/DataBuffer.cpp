/*
 * Holds a file region as a vector of bytes and gives typed access at byte offsets. Every typed
 * read or write first passes CheckRange, and writes check the value as well, before any byte
 * moves; Store and Load then copy through an 8-byte scratch that ToFileOrder reverses on
 * big-endian hosts. Multi-byte values are therefore little-endian in the buffer whatever the host.
 */
#include "kvtstat/DataBuffer.h"

#include "kvtstat/Errors.h"
#include "kvtstat/Format.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace KVTstat {

namespace {

// Capped at the int32 maximum because GetSize returns an int.
constexpr std::int64_t MaxBufferSize = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Uint48Limit = std::int64_t(1) << 48;

// Host order to file order (little-endian) and back: the same reversal.
void ToFileOrder(void* value, int width) {
    // On little-endian hosts the reversal is discarded at compile time; the void casts keep the
    // unused parameters from warning.
    if constexpr (HostIsBigEndian)
        std::reverse(static_cast<char*>(value), static_cast<char*>(value) + width);
    else
        (void)value, (void)width;
}

} // namespace

TDataBuffer::TDataBuffer(std::int64_t size) {
    CheckSize(size);
    MData.assign(static_cast<std::size_t>(size), 0);
}

TDataBuffer::TDataBuffer(std::int64_t position, std::int64_t size) : TDataBuffer(size) {
    SetPosition(position);
}

TDataBuffer::~TDataBuffer() = default;

void TDataBuffer::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDatasetError, "TDataBuffer::InvalidOp", message);
}

// A size of 0 is refused, so a buffer is never empty, and since CheckRange checks its width here,
// every access covers at least one byte.
void TDataBuffer::CheckSize(std::int64_t size) {
    if (size < 1 || size > MaxBufferSize)
        InvalidOp("Size(" + std::to_string(size) + ") out of bounds.");
}

void TDataBuffer::CheckRange(std::int64_t position, std::int64_t width) const {
    CheckSize(width);
    if (position < 0 || position >= GetSize())
        InvalidOp("Position(" + std::to_string(position) + ") out of bounds.");
    // With a 10-byte buffer, position 8 with width 4 passes the first check but fails here,
    // because 12 > 10.
    if (position + width > GetSize())
        InvalidOp("Tried to go past end of data buffer.");
}

void TDataBuffer::SetPosition(std::int64_t position) {
    if (position < 0)
        InvalidOp("Position(" + std::to_string(position) + ") out of bounds.");
    MPosition = position;
}

void TDataBuffer::SetSize(std::int64_t newSize) {
    CheckSize(newSize);
    MData.resize(static_cast<std::size_t>(newSize), 0);
}

// The width is at most 8, the scratch size, and the range is checked by the caller.
void TDataBuffer::Store(std::int64_t position, const void* value, int width) {
    char bytes[8];
    std::memcpy(bytes, value, width);
    ToFileOrder(bytes, width);
    std::memcpy(MData.data() + position, bytes, width);
}

void TDataBuffer::Load(std::int64_t position, void* value, int width) const {
    char bytes[8];
    std::memcpy(bytes, MData.data() + position, width);
    ToFileOrder(bytes, width);
    std::memcpy(value, bytes, width);
}

bool TDataBuffer::ReadBool(std::int64_t position) const {
    return Read_uint8(position) != 0;
}

int TDataBuffer::Read_uint8(std::int64_t position) const {
    CheckRange(position, 1);
    return static_cast<unsigned char>(MData[static_cast<std::size_t>(position)]);
}

int TDataBuffer::Read_uint16(std::int64_t position) const {
    CheckRange(position, 2);
    std::uint16_t value;
    Load(position, &value, 2);
    return value;
}

std::int32_t TDataBuffer::Read_int32(std::int64_t position) const {
    CheckRange(position, 4);
    std::int32_t value;
    Load(position, &value, 4);
    return value;
}

std::int64_t TDataBuffer::Read_uint48(std::int64_t position) const {
    CheckRange(position, 6);
    std::uint32_t low;
    std::uint16_t high;
    Load(position, &low, 4);
    Load(position + 4, &high, 2);
    // The low 4 bytes come first. If the high two bytes read 1 and the low four read 0, the result
    // is 4294967296.
    return (static_cast<std::int64_t>(high) << 32) | low;
}

double TDataBuffer::Read_float8(std::int64_t position) const {
    CheckRange(position, 8);
    double value;
    Load(position, &value, 8);
    return value;
}

void TDataBuffer::WriteBool(std::int64_t position, bool value) {
    Write_uint8(position, value ? 1 : 0);
}

void TDataBuffer::Write_uint8(std::int64_t position, std::int64_t value) {
    if (value < 0 || value > 255)
        InvalidOp("Tried to write a value that is out of range for unsigned char.");
    CheckRange(position, 1);
    MData[static_cast<std::size_t>(position)] = static_cast<char>(static_cast<unsigned char>(value));
}

void TDataBuffer::Write_uint16(std::int64_t position, std::int64_t value) {
    if (value < 0 || value > 65535)
        InvalidOp("Tried to write a value that is out of range for unsigned short.");
    CheckRange(position, 2);
    std::uint16_t stored = static_cast<std::uint16_t>(value);
    Store(position, &stored, 2);
}

void TDataBuffer::Write_int32(std::int64_t position, std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        InvalidOp("Tried to write a value that is out of range for int.");
    CheckRange(position, 4);
    std::int32_t stored = static_cast<std::int32_t>(value);
    Store(position, &stored, 4);
}

void TDataBuffer::Write_uint32(std::int64_t position, std::int64_t value) {
    // The limit stays at the int32 maximum because the value is stored as int32 and read back with
    // Read_int32, so it reads back non-negative.
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
        InvalidOp("Tried to write a value that is out of range for unsigned int.");
    CheckRange(position, 4);
    std::int32_t stored = static_cast<std::int32_t>(value);
    Store(position, &stored, 4);
}

void TDataBuffer::Write_uint48(std::int64_t position, std::int64_t value) {
    if (value < 0 || value >= Uint48Limit)
        InvalidOp("Value is out of range for uint48.");
    CheckRange(position, 6);
    // Split into 4 low and 2 high bytes, matching Read_uint48.
    std::uint32_t low = static_cast<std::uint32_t>(value & 0xFFFFFFFF);
    std::uint16_t high = static_cast<std::uint16_t>(value >> 32);
    Store(position, &low, 4);
    Store(position + 4, &high, 2);
}

void TDataBuffer::Write_float8(std::int64_t position, double value) {
    CheckRange(position, 8);
    Store(position, &value, 8);
}

std::string TDataBuffer::ReadString(std::int64_t position, std::int64_t length) const {
    CheckRange(position, length);
    const char* begin = MData.data() + position;
    // A field with no zero byte yields all Length bytes.
    const char* end = std::find(begin, begin + length, '\0');
    return std::string(begin, end);
}

int TDataBuffer::WriteString(std::int64_t position, std::int64_t length, std::string_view text) {
    CheckRange(position, length);
    char* field = MData.data() + position;
    // Text of Length bytes or more is cut at Length with no closing zero, which ReadString still
    // reads whole.
    std::memset(field, 0, static_cast<std::size_t>(length));
    std::size_t copied = std::min<std::size_t>(static_cast<std::size_t>(length), text.size());
    std::memcpy(field, text.data(), copied);
    return static_cast<int>(copied);
}

TDate TDataBuffer::ReadDate(std::int64_t position) const {
    // The whole 4-byte range is checked first, so a date that straddles the end fails before any
    // byte is read.
    CheckRange(position, 4);
    int day = Read_uint8(position);
    int month = Read_uint8(position + 1);
    int year = Read_uint16(position + 2);
    TDate date;
    // The sentinel values leave that part of the date unset.
    if (year != TDate::NoYear)
        date.SetYear(year);
    if (month != TDate::NoMonth)
        date.SetMonth(month);
    if (day != TDate::NoDay)
        date.SetDay(day);
    return date;
}

void TDataBuffer::WriteDate(std::int64_t position, const TDate& date) {
    // Checking the full range first keeps a date that straddles the end from having its day byte
    // written before the error.
    CheckRange(position, 4);
    Write_uint8(position, date.GetDay());
    Write_uint8(position + 1, date.GetMonth());
    Write_uint16(position + 2, date.GetYear());
}

} // namespace KVTstat
