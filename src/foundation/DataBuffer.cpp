/*
 * Implements the checked byte buffer's construction, resizing, file writes, integer writes and
 * text reads; the fixed-width reads are inline in the header. Each operation first checks size,
 * offset and value through local helpers, which pass a condition text, a message and a
 * "TDataBuffer::" operation name to InvariantTest. Only then does it touch the bytes. Store lays
 * values out little-endian, the same layout the header's Load reads back.
 */
#include "foundation/DataBuffer.h"

#include "foundation/Shell.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace FileUtils {

namespace {

// 2^48 - 1 = 281474976710655, the largest value Write_uint48 accepts.
constexpr int64_t MaxUint48 = (int64_t(1) << 48) - 1;

[[noreturn, gnu::cold, gnu::noinline]] void Broken(const char* condition, const std::string& message, const char* operation, int line) {
    InvariantTest(condition, message, std::string("TDataBuffer::") + operation, __FILE__, line);
}

// Zero is rejected as well as negatives, so a buffer always has at least one byte.
void CheckSize(int64_t size, const char* operation, int line) {
    if (size < 1)
        Broken("Size>=1", "Size(" + std::to_string(size) + ") out of bounds.", operation, line);
}

// A start outside 0..size-1 reports the position; a start inside whose width runs past the end
// reports the end condition. Example: size 10, position 8, width 4 gives 12 > 10, so PastEnd is
// called.
void CheckAccess(int32_t size, int32_t position, int64_t width, const char* endCondition, const char* operation,
                 int line) {
    if (position < 0 || position >= size)
        DataBufferChecks::PositionOutOfBounds(position, operation, __FILE__, line);
    if (position + width > size)
        DataBufferChecks::PastEnd(endCondition, operation, __FILE__, line);
}

void CheckValue(bool inRange, const char* condition, int64_t value, const char* typeWord, const char* operation,
                int line) {
    if (!inRange)
        Broken(condition,
               "Tried to write a value(" + std::to_string(value) + ") that is out of range for " + typeWord + ".",
               operation, line);
}

// Little-endian whatever the host: a big-endian host swaps the bytes.
template <int Width>
void Store(uint8_t* bytes, uint64_t value) {
    // A little-endian host already holds the low Width bytes in order: Store<6> of 0x010203040506
    // writes 06 05 04 03 02 01.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &value, Width);
    } else {
        for (int i = 0; i < Width; ++i) {
            bytes[i] = static_cast<uint8_t>(value & 0xFF);
            value >>= 8;
        }
    }
}

} // namespace

namespace DataBufferChecks {

void PositionOutOfBounds(int32_t Position, const char* operation, const char* file, int line) {
    InvariantTest("Position<MImpl->Size", "Position(" + std::to_string(Position) + ") out of bounds.",
                  std::string("TDataBuffer::") + operation, file, line);
}

void PastEnd(const char* endCondition, const char* operation, const char* file, int line) {
    InvariantTest(endCondition, "Tried to go past end of data buffer.", std::string("TDataBuffer::") + operation, file,
                  line);
}

} // namespace DataBufferChecks

TDataBuffer::TDataBuffer(TFile& File, int64_t Position, int32_t Size, TReading Reading)
    : MImpl(std::make_unique<TDataBufferImpl>()) {
    // Size is checked before the file's region check and the allocation, so a zero or negative
    // size reaches neither.
    CheckSize(Size, "TDataBuffer", __LINE__);
    File.CheckReadable(Position, Size);
    // Left uninitialised because the read below fills all Size bytes.
    MImpl->Data = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(Size));
    MImpl->Size = Size;
    if (Reading == RUN)
        File.ReadRun(Position, MImpl->Data.get(), Size);
    else
        File.Read(Position, MImpl->Data.get(), Size);
}

TDataBuffer::TDataBuffer(int32_t Size) : MImpl(std::make_unique<TDataBufferImpl>()) {
    CheckSize(Size, "TDataBuffer", __LINE__);
    // make_unique value-initialises the array, so the buffer starts all zero.
    MImpl->Data = std::make_unique<uint8_t[]>(static_cast<std::size_t>(Size));
    MImpl->Size = Size;
}

TDataBuffer::~TDataBuffer() = default;

int32_t TDataBuffer::GetSize() const { return MImpl->Size; }

void TDataBuffer::SetSize(int32_t Size) {
    CheckSize(Size, "SetSize", __LINE__);
    if (Size == MImpl->Size)
        return;
    // A fresh zeroed block receives min(old, new) bytes: resizing 10 to 4 keeps bytes 0..3, and 4
    // to 10 keeps 0..3 and leaves 4..9 zero.
    auto data = std::make_unique<uint8_t[]>(static_cast<std::size_t>(Size));
    std::memcpy(data.get(), MImpl->Data.get(), static_cast<std::size_t>(std::min(Size, MImpl->Size)));
    MImpl->Data = std::move(data);
    MImpl->Size = Size;
}

bool TDataBuffer::WriteToFile(TFile& File, int64_t Position) const {
    return File.Write(Position, MImpl->Data.get(), MImpl->Size);
}

// Bytes are taken from offset 0; only a Size above the buffer's own is rejected.
bool TDataBuffer::WriteToFile(TFile& File, int64_t Position, int64_t Size) const {
    if (Size > MImpl->Size)
        Broken("Size<=MImpl->Size", "", "WriteToFile", __LINE__);
    return File.Write(Position, MImpl->Data.get(), Size);
}

void TDataBuffer::WriteBool(int32_t Position, bool Value) {
    CheckAccess(MImpl->Size, Position, 1, "Position+(int)sizeof(int8)<=MImpl->Size", "WriteBool", __LINE__);
    MImpl->Data[Position] = Value ? 1 : 0;
}

void TDataBuffer::Write_uint8(int32_t Position, int64_t Value) {
    // The value is checked before the offset, so a bad value at a bad offset is reported as a bad
    // value.
    CheckValue(Value >= 0 && Value <= 255, "CanAssign(uint8(),Value)", Value, "uint8", "Write_uint8", __LINE__);
    CheckAccess(MImpl->Size, Position, 1, "Position+(int)sizeof(uint8)<=MImpl->Size", "Write_uint8", __LINE__);
    MImpl->Data[Position] = static_cast<uint8_t>(Value);
}

void TDataBuffer::Write_uint32(int32_t Position, int64_t Value) {
    CheckValue(Value >= 0 && Value <= 4294967295LL, "Value>=0&&Value<=Max<uint32>()", Value, "uint32", "Write_uint32",
               __LINE__);
    CheckAccess(MImpl->Size, Position, 4, "Position+(int)sizeof(uint32)<=MImpl->Size", "Write_uint32", __LINE__);
    Store<4>(MImpl->Data.get() + Position, static_cast<uint64_t>(Value));
}

void TDataBuffer::Write_uint48(int32_t Position, int64_t Value) {
    CheckValue(Value >= 0 && Value <= MaxUint48, "Value>=0&&Value<=Max<uint48>()", Value, "uint48", "Write_uint48",
               __LINE__);
    CheckAccess(MImpl->Size, Position, 6, "Position+6<=MImpl->Size", "Write_uint48", __LINE__);
    // The range check makes the two high bytes of the 64-bit value 0, so the six stored bytes hold
    // it whole.
    Store<6>(MImpl->Data.get() + Position, static_cast<uint64_t>(Value));
}

std::string TDataBuffer::ReadCStr(int32_t Position, int32_t n) const {
    if (n < 1)
        Broken("n>=1", "Size(" + std::to_string(n) + ") out of bounds.", "ReadCStr", __LINE__);
    CheckAccess(MImpl->Size, Position, n, "Position+n<=MImpl->Size", "ReadCStr", __LINE__);
    const char* begin = reinterpret_cast<const char*>(MImpl->Data.get()) + Position;
    // Ends at the first NUL among the n bytes, or takes all n: 'a','b',0,'c' with n 4 gives "ab".
    return std::string(begin, std::find(begin, begin + n, '\0'));
}

std::u16string TDataBuffer::ReadWCStr(int32_t Position, int32_t n) const {
    if (n < 1)
        Broken("n>=1", "Size(" + std::to_string(n) + ") out of bounds.", "ReadWCStr", __LINE__);
    // n is widened before doubling, so n*2 cannot overflow in 32 bits.
    CheckAccess(MImpl->Size, Position, int64_t(n) * 2, "Position+n*2<=MImpl->Size", "ReadWCStr", __LINE__);
    // The units are copied as they are stored, without reordering.
    std::u16string text(static_cast<std::size_t>(n), u'\0');
    std::memcpy(text.data(), MImpl->Data.get() + Position, static_cast<std::size_t>(n) * 2);
    text.resize(std::find(text.begin(), text.end(), u'\0') - text.begin());
    return text;
}

} // namespace FileUtils
