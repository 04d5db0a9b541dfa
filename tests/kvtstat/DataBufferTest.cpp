/*
 * Checks TDataBuffer, a byte buffer with typed little-endian reads and writes at explicit
 * positions. Every failure raises EDatasetError with a fixed message: bad positions, accesses
 * running past the end, sizes outside 1..2^31-1, and values out of range for the target width.
 * Value checks run before position checks, and a refused write stores nothing. Strings are
 * fixed-width zero-padded fields, and dates are a four-byte day, month, year layout.
 */
#include "Expect.h"
#include "foundation/FailedCheck.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/Errors.h"

#include <cstring>
#include <limits>

using namespace KVTstat;

namespace {

// Reads through GetData directly, bypassing the buffer's checks, so callers must stay within its
// size.
std::string Bytes(const TDataBuffer& buffer, int position, int n) {
    return std::string(buffer.GetData() + position, n);
}

} // namespace

TEST(KVTstatDataBuffer, PositionAndRangeChecks) {
    TDataBuffer one(1);
    EXPECT_EQ(one.Read_uint8(0), 0);
    // Position 1 is already outside a one-byte buffer. The exception info names the function
    // TDataBuffer::InvalidOp.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { one.Read_uint8(1); }), "Position(1) out of bounds.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TDataBuffer::InvalidOp");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { one.Read_uint8(-1); }), "Position(-1) out of bounds.");

    TDataBuffer buffer(10);
    // Four bytes at 6 fill positions 6..9 of the ten. At 8 the position itself is valid but the
    // read runs past the end, which gives a different message.
    EXPECT_NO_THROW(buffer.Read_int32(6));
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Read_int32(8); }), "Tried to go past end of data buffer.");
    // A position close to the int64 maximum is reported as it is, not wrapped by adding the read
    // width.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Read_uint48(std::numeric_limits<std::int64_t>::max() - 2); }),
              "Position(9223372036854775805) out of bounds.");
}

TEST(KVTstatDataBuffer, SizesBelowOneOrBeyondInt32AreRefused) {
    // Sizes below 1 and from 2^31 upward are refused, both at construction and by SetSize and
    // ReadString.
    EXPECT_EQ(RaisedMessage<EDatasetError>([] { TDataBuffer b(0); }), "Size(0) out of bounds.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([] { TDataBuffer b(std::int64_t(1) << 31); }),
              "Size(2147483648) out of bounds.");
    TDataBuffer buffer(4);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.SetSize(0); }), "Size(0) out of bounds.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.ReadString(0, 0); }), "Size(0) out of bounds.");
    // The two-argument constructor takes a position and then a size, and a negative position is
    // refused.
    EXPECT_EQ(RaisedMessage<EDatasetError>([] { TDataBuffer b(-1, 4); }), "Position(-1) out of bounds.");
}

TEST(KVTstatDataBuffer, ValueChecksComeFirstAndStoreNothing) {
    TDataBuffer buffer(8);
    buffer.Write_uint8(0, 7);
    // The refused 256 leaves the earlier 7 in place, and 255 is the largest byte accepted.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Write_uint8(0, 256); }),
              "Tried to write a value that is out of range for unsigned char.");
    EXPECT_EQ(buffer.Read_uint8(0), 7);
    buffer.Write_uint8(0, 255);
    EXPECT_EQ(Bytes(buffer, 0, 1), "\xFF");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Write_uint16(0, 65536); }),
              "Tried to write a value that is out of range for unsigned short.");
    TDataBuffer small(2);
    // The buffer is too small for four bytes, yet the value check raises first.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { small.Write_uint32(0, -1); }),
              "Tried to write a value that is out of range for unsigned int.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Write_uint32(0, std::int64_t(1) << 31); }),
              "Tried to write a value that is out of range for unsigned int.");
    // Write_uint48 accepts 0..2^48-1 only.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Write_uint48(0, std::int64_t(1) << 48); }),
              "Value is out of range for uint48.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.Write_uint48(0, -1); }),
              "Value is out of range for uint48.");
}

TEST(KVTstatDataBuffer, LittleEndianLayout) {
    TDataBuffer buffer(16);
    // Lowest byte first: 0x0122B5A9 is stored as A9 B5 22 01.
    buffer.Write_int32(4, 0x0122B5A9);
    EXPECT_EQ(Bytes(buffer, 4, 4), "\xA9\xB5\x22\x01");
    EXPECT_EQ(buffer.Read_int32(4), 0x0122B5A9);

    buffer.Write_uint48(0, (std::int64_t(1) << 48) - 1);
    // 2^48-1 fills all six bytes with FF.
    EXPECT_EQ(Bytes(buffer, 0, 6), std::string(6, '\xFF'));
    buffer.Write_uint48(0, 0x123456789ABCLL);
    EXPECT_EQ(Bytes(buffer, 0, 6), "\xBC\x9A\x78\x56\x34\x12");
    EXPECT_EQ(buffer.Read_uint48(0), 0x123456789ABCLL);

    buffer.Write_uint16(6, 0x1234);
    EXPECT_EQ(Bytes(buffer, 6, 2), "\x34\x12");
    buffer.Write_float8(8, 1.0);
    // 1.0 is stored as an IEEE double: six zero bytes, then F0 3F.
    EXPECT_EQ(Bytes(buffer, 8, 8), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
    EXPECT_EQ(buffer.Read_float8(8), 1.0);
    buffer.Write_int32(0, -2);
    EXPECT_EQ(buffer.Read_int32(0), -2);
    buffer.WriteBool(0, true);
    EXPECT_EQ(buffer.Read_uint8(0), 1);
    buffer.Write_uint8(0, 9);
    // Any non-zero byte reads as true, not just the 1 WriteBool stores.
    EXPECT_TRUE(buffer.ReadBool(0));
}

TEST(KVTstatDataBuffer, StringFields) {
    TDataBuffer buffer(8);
    std::memset(buffer.GetData(), 'x', 8);
    // WriteString returns the bytes it wrote and zero-fills the rest of the field: "AB" into 4
    // gives A B 0 0. A longer string is cut to the field width with no terminator, and the bytes
    // after the field stay "xx".
    EXPECT_EQ(buffer.WriteString(0, 4, "AB"), 2);
    EXPECT_EQ(Bytes(buffer, 0, 4), std::string("AB\0\0", 4));
    EXPECT_EQ(buffer.WriteString(4, 2, "ABCD"), 2);
    EXPECT_EQ(Bytes(buffer, 4, 2), "AB");
    EXPECT_EQ(Bytes(buffer, 6, 2), "xx");
    buffer.GetData()[0] = 'A';
    buffer.GetData()[1] = 0;
    buffer.GetData()[2] = 'B';
    // ReadString stops at the first zero byte, and reads the whole width when there is none.
    EXPECT_EQ(buffer.ReadString(0, 3), "A");
    EXPECT_EQ(buffer.ReadString(4, 4), "ABxx");
}

TEST(KVTstatDataBuffer, Dates) {
    TDataBuffer buffer(8);
    buffer.WriteDate(0, TDate());
    // An empty date is written as four FF bytes and reads back as empty.
    EXPECT_EQ(Bytes(buffer, 0, 4), "\xFF\xFF\xFF\xFF");
    EXPECT_TRUE(buffer.ReadDate(0).IsEmpty());
    TDate date;
    date.SetYear(2004);
    date.SetMonth(5);
    buffer.WriteDate(4, date);
    // Byte 0 is the day (FF when absent), byte 1 the month, and bytes 2..3 the year: 2004 = 0x07D4
    // gives D4 07.
    EXPECT_EQ(Bytes(buffer, 4, 4), "\xFF\x05\xD4\x07");
    EXPECT_EQ(buffer.ReadDate(4), date);
    // A day without a month is refused by the date.
    buffer.Write_uint8(4, 3);
    buffer.Write_uint8(5, 255);
    // Day 3 with month byte FF means a day with no month, which the date itself refuses while
    // being read.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { buffer.ReadDate(4); }), "Cannot set day when has no month.");
}

TEST(KVTstatDataBuffer, Resizing) {
    TDataBuffer buffer(5, 2);
    buffer.Write_uint16(0, 0x0102);
    buffer.SetSize(4);
    // Growing from 2 to 4 keeps the bytes and zero-fills the new ones. The position 5 given at
    // construction is unchanged.
    EXPECT_EQ(Bytes(buffer, 0, 4), std::string("\x02\x01\0\0", 4));
    EXPECT_EQ(buffer.GetPosition(), 5);
    buffer.SetSize(1);
    EXPECT_EQ(buffer.GetSize(), 1);
    EXPECT_EQ(buffer.Read_uint8(0), 2);
    // Setting the current size again leaves the buffer as it is.
    buffer.SetSize(1);
    EXPECT_EQ(buffer.GetSize(), 1);
}
