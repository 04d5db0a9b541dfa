/*
 * Tests a fixed-size little-endian byte buffer: it is zero filled on creation, and the tests cover
 * integer, double and string reads and writes, resizing, and loading and saving file regions.
 * TCatchFailedChecks turns a failed range or bounds check into an exception instead of ending the
 * program. Failure trims that report to its condition, message and function, and Report rebuilds
 * the same text for comparison. Filled builds a buffer byte by byte with Write_uint8 so other
 * tests start from known contents. Any test that expects a failed check must keep a
 * TCatchFailedChecks alive while the check runs.
 */
#include "foundation/DataBuffer.h"

#include "FailedCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace FileUtils;

// The condition, message and function of the InvariantTest report that f raises.
std::string Failure(const std::function<void()>& f) {
    // FailedCheckText returns an empty string when f raises nothing, so find then gives npos and
    // the empty text is returned unchanged.
    std::string text = FailedCheckText(f);
    // The file name and line come after " in file " and are dropped here, so comparisons do not
    // depend on source positions; EveryAccessIsBoundsChecked looks at that suffix separately.
    std::size_t in = text.find(" in file ");
    return in == std::string::npos ? text : text.substr(0, in);
}

// Builds the three-line form of a report. For example, Report("n>=1", "Size(0) out of bounds.",
// "ReadCStr") gives "Invariant test failed: n>=1\nSize(0) out of
// bounds.\nFunction=TDataBuffer::ReadCStr".
std::string Report(const std::string& condition, const std::string& message, const std::string& operation) {
    return "Invariant test failed: " + condition + "\n" + message + "\nFunction=TDataBuffer::" + operation;
}

// The buffer size equals the vector length, so an empty vector would ask for size 0, which the
// constructor rejects with the Size>=1 check.
std::unique_ptr<TDataBuffer> Filled(const std::vector<uint8_t>& bytes) {
    auto buffer = std::make_unique<TDataBuffer>(static_cast<int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        buffer->Write_uint8(static_cast<int32_t>(i), bytes[i]);
    return buffer;
}

// A fresh buffer reads as zeros everywhere: the last eight bytes of a 64-byte buffer give int64 0,
// and a C string at byte 0 ends at once on a zero byte.
TEST(DataBuffer, NewBufferIsZeroFilled) {
    TDataBuffer one(1);
    EXPECT_EQ(one.GetSize(), 1);
    EXPECT_FALSE(one.ReadBool(0));
    TDataBuffer buffer(64);
    EXPECT_EQ(buffer.Read_int64(56), 0);
    EXPECT_EQ(buffer.ReadCStr(0, 64), "");
}

TEST(DataBuffer, ReadsAreLittleEndian) {
    // Bytes 8..15 hold the IEEE double 1.5 (0x3FF8000000000000 stored lowest byte first), and
    // bytes 16..23 are all 0xFF.
    auto owner = Filled({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8,
                            0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const TDataBuffer& b = *owner;
    EXPECT_EQ(b.Read_uint8(7), 0x88);
    EXPECT_EQ(b.Read_uint16(0), 0x0201);
    EXPECT_EQ(b.Read_uint24(0), 0x030201u);
    EXPECT_EQ(b.Read_uint32(4), 0x88070605u);
    // Read_uint40 at 3 takes bytes 04 05 06 07 88, lowest first, giving 0x8807060504; the 0x88 top
    // byte does not make the result negative.
    EXPECT_EQ(b.Read_uint40(3), 0x8807060504LL);
    EXPECT_EQ(b.Read_uint40(0), 0x0504030201LL);
    EXPECT_EQ(b.Read_uint48(2), 0x880706050403LL);
    // Six 0xFF bytes give 2^48-1 as an unsigned value, while Read_int64 on eight 0xFF bytes gives
    // -1.
    EXPECT_EQ(b.Read_uint48(16), (int64_t(1) << 48) - 1);
    // The high bit of byte 7 makes the signed 64-bit value negative, which is why the expectation
    // casts the unsigned literal.
    EXPECT_EQ(b.Read_int64(0), static_cast<int64_t>(0x8807060504030201ULL));
    EXPECT_EQ(b.Read_int64(16), -1);
    EXPECT_EQ(b.Read_float8(8), 1.5);
    // Byte 1 holds 2 and reads as true, so any non-zero byte counts as true, not only 1.
    EXPECT_TRUE(b.ReadBool(1));
}

TEST(DataBuffer, WritesAreLittleEndianAndRangeChecked) {
    TDataBuffer b(12);
    b.WriteBool(0, true);
    EXPECT_EQ(b.Read_uint8(0), 1);
    b.WriteBool(0, false);
    EXPECT_EQ(b.Read_uint8(0), 0);
    b.Write_uint8(1, 255);
    // 4294967295 is written as a 64-bit literal because it does not fit int32; Write_uint32
    // accepts the full uint32 range.
    b.Write_uint32(2, 4294967295LL);
    EXPECT_EQ(b.Read_uint32(2), 4294967295u);
    b.Write_uint32(2, 0x01020304);
    EXPECT_EQ(b.Read_uint8(2), 0x04);
    EXPECT_EQ(b.Read_uint8(5), 0x01);
    // Bytes 6..11 receive 06 05 04 03 02 01, so the two bytes at 10 read back as 0x0102.
    b.Write_uint48(6, 0x010203040506LL);
    EXPECT_EQ(b.Read_uint8(6), 0x06);
    EXPECT_EQ(b.Read_uint16(10), 0x0102);
    EXPECT_EQ(b.Read_uint48(6), 0x010203040506LL);

    TDataBuffer six(6);
    six.Write_uint48(0, (int64_t(1) << 48) - 1);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(six.Read_uint8(i), 0xFF);

    // From here on, failed checks throw instead of ending the program, and the guard puts back the
    // previous handler at the end of the test.
    TCatchFailedChecks checks;
    // Every out-of-range report starts with this text, followed by the rejected value in decimal
    // and the type name.
    const std::string Range = "Tried to write a value(";
    // 2^48 = 281474976710656 is one past the uint48 maximum, and -1 is below the minimum; both are
    // refused.
    EXPECT_EQ(Failure([&] { six.Write_uint48(0, int64_t(1) << 48); }),
              Report("Value>=0&&Value<=Max<uint48>()", Range + "281474976710656) that is out of range for uint48.",
                     "Write_uint48"));
    EXPECT_EQ(Failure([&] { six.Write_uint48(0, -1); }),
              Report("Value>=0&&Value<=Max<uint48>()", Range + "-1) that is out of range for uint48.", "Write_uint48"));
    // uint8 writes fail on a CanAssign condition, while the wider writes compare against
    // Max<...>(), so their report texts differ.
    EXPECT_EQ(Failure([&] { b.Write_uint8(0, 300); }),
              Report("CanAssign(uint8(),Value)", Range + "300) that is out of range for uint8.", "Write_uint8"));
    EXPECT_EQ(Failure([&] { b.Write_uint8(0, -1); }),
              Report("CanAssign(uint8(),Value)", Range + "-1) that is out of range for uint8.", "Write_uint8"));
    EXPECT_EQ(Failure([&] { b.Write_uint32(0, 4294967296LL); }),
              Report("Value>=0&&Value<=Max<uint32>()", Range + "4294967296) that is out of range for uint32.",
                     "Write_uint32"));
    // The value is checked before the position.
    EXPECT_EQ(Failure([&] { b.Write_uint8(99, 256); }),
              Report("CanAssign(uint8(),Value)", Range + "256) that is out of range for uint8.", "Write_uint8"));
    // The refused writes left the earlier all-ones value in place.
    EXPECT_EQ(six.Read_uint48(0), (int64_t(1) << 48) - 1);
}

TEST(DataBuffer, EveryAccessIsBoundsChecked) {
    TCatchFailedChecks checks;
    TDataBuffer four(4);
    const std::string Past = "Tried to go past end of data buffer.";
    // A four-byte write at 1 starts inside the buffer but ends past it, so it fails the length
    // check and gets the generic past-end message.
    EXPECT_EQ(Failure([&] { four.Write_uint32(1, 7); }),
              Report("Position+(int)sizeof(uint32)<=MImpl->Size", Past, "Write_uint32"));
    // A start at the size fails the start-position check instead, whose message names the
    // position; -1 fails the same condition.
    EXPECT_EQ(Failure([&] { four.Write_uint32(4, 7); }),
              Report("Position<MImpl->Size", "Position(4) out of bounds.", "Write_uint32"));
    EXPECT_EQ(Failure([&] { four.Read_uint8(-1); }),
              Report("Position<MImpl->Size", "Position(-1) out of bounds.", "Read_uint8"));

    // Each case pairs an access with the condition it should fail on. Start-position failures
    // carry a "Position(6)" message and the others carry the past-end message.
    struct TCase {
        std::function<void()> Access;
        std::string Condition, Operation;
    };
    TDataBuffer six(6);
    // Every case overruns the 6-byte buffer by one byte or more. For example, Read_uint24(4) needs
    // bytes 4..6, and ReadWCStr counts two bytes per character, so (2,3) needs bytes 2..7. Even
    // INT_MAX characters must be reported as past end.
    const TCase cases[] = {
        {[&] { six.ReadBool(6); }, "Position<MImpl->Size", "ReadBool"},
        {[&] { six.WriteBool(6, true); }, "Position<MImpl->Size", "WriteBool"},
        {[&] { six.Read_uint16(5); }, "Position+(int)sizeof(uint16)<=MImpl->Size", "Read_uint16"},
        {[&] { six.Read_uint24(4); }, "Position+3<=MImpl->Size", "Read_uint24"},
        {[&] { six.Read_uint32(3); }, "Position+(int)sizeof(uint32)<=MImpl->Size", "Read_uint32"},
        {[&] { six.Read_uint40(2); }, "Position+5<=MImpl->Size", "Read_uint40"},
        {[&] { six.Read_uint48(1); }, "Position+6<=MImpl->Size", "Read_uint48"},
        {[&] { six.Write_uint48(1, 0); }, "Position+6<=MImpl->Size", "Write_uint48"},
        {[&] { six.Read_int64(0); }, "Position+(int)sizeof(int64)<=MImpl->Size", "Read_int64"},
        {[&] { six.Read_float8(0); }, "Position+(int)sizeof(double)<=MImpl->Size", "Read_float8"},
        {[&] { six.ReadCStr(2, 5); }, "Position+n<=MImpl->Size", "ReadCStr"},
        {[&] { six.ReadWCStr(2, 3); }, "Position+n*2<=MImpl->Size", "ReadWCStr"},
        {[&] { six.ReadWCStr(0, INT_MAX); }, "Position+n*2<=MImpl->Size", "ReadWCStr"},
    };
    for (const auto& c : cases) {
        // Adds the operation name to any failing expectation in this iteration, so the failing
        // case can be identified.
        SCOPED_TRACE(c.Operation);
        std::string failure = Failure(c.Access);
        if (c.Condition == "Position<MImpl->Size")
            EXPECT_EQ(failure, Report(c.Condition, "Position(6) out of bounds.", c.Operation));
        else
            EXPECT_EQ(failure, Report(c.Condition, Past, c.Operation));
    }
    // Lengths and sizes below 1 fail their own n>=1 or Size>=1 check, with a Size(...) message.
    EXPECT_EQ(Failure([&] { six.ReadCStr(0, 0); }), Report("n>=1", "Size(0) out of bounds.", "ReadCStr"));
    EXPECT_EQ(Failure([&] { six.ReadWCStr(0, -2); }), Report("n>=1", "Size(-2) out of bounds.", "ReadWCStr"));
    EXPECT_EQ(Failure([] { TDataBuffer empty(0); }), Report("Size>=1", "Size(0) out of bounds.", "TDataBuffer"));
    EXPECT_EQ(Failure([&] { six.SetSize(-5); }), Report("Size>=1", "Size(-5) out of bounds.", "SetSize"));
    // Only here is the location kept: the read check reports DataBuffer.h and the write check
    // reports DataBuffer.cpp.
    EXPECT_NE(FailedCheckText([&] { six.Read_uint8(9); }).find(" in file DataBuffer.h at line "), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { six.Write_uint8(9, 0); }).find(" in file DataBuffer.cpp at line "),
              std::string::npos);
}

TEST(DataBuffer, Strings) {
    // Bytes 0..7 are "ab", a zero, "c", then "abcd" with no terminator. Bytes 8..15 are UTF-16
    // little-endian characters: x at 8, y at 10, zero at 12, z at 14.
    auto owner = Filled({'a', 'b', 0, 'c', 'a', 'b', 'c', 'd', 'x', 0, 'y', 0, 0, 0, 'z', 0});
    const TDataBuffer& b = *owner;
    // ReadCStr stops at the first zero byte within its n bytes, and with no zero inside the range
    // all n bytes become the string.
    EXPECT_EQ(b.ReadCStr(0, 4), "ab");
    EXPECT_EQ(b.ReadCStr(4, 4), "abcd");
    EXPECT_EQ(b.ReadCStr(2, 1), "");
    // ReadWCStr counts characters: 4 from byte 8 cover x, y and the zero at 12, which ends the
    // string.
    EXPECT_EQ(b.ReadWCStr(8, 4), u"xy");
    EXPECT_EQ(b.ReadWCStr(14, 1), u"z");
    EXPECT_EQ(b.ReadWCStr(12, 2), u"");
}

TEST(DataBuffer, SetSizeKeepsTheFirstBytes) {
    auto buffer = Filled({1, 2, 3, 4});
    TDataBuffer& b = *buffer;
    b.SetSize(4);
    EXPECT_EQ(b.Read_uint32(0), 0x04030201u);
    // Growing keeps the old bytes, and the new bytes 4..9 read as zero.
    b.SetSize(10);
    EXPECT_EQ(b.GetSize(), 10);
    EXPECT_EQ(b.Read_uint32(0), 0x04030201u);
    EXPECT_EQ(b.Read_uint48(4), 0);
    // Shrinking to 2 keeps bytes 0 and 1, and byte 2 is out of bounds afterwards.
    b.SetSize(2);
    EXPECT_EQ(b.Read_uint16(0), 0x0201);
    TCatchFailedChecks checks;
    EXPECT_NE(FailedCheckText([&] { b.Read_uint8(2); }), "");
}

TEST(DataBuffer, LoadsAndWritesFileRegions) {
    TTempFolder folder;
    // The file is 14 bytes: HEAD, a six-byte record at offset 4 (42 as uint32, then 01 02), and
    // TAIL.
    std::string path = folder.Write("record.dat", std::string("HEAD") + std::string("\x2A\0\0\0\x01\x02", 6) + "TAIL");
    TFile file(path, READ_WRITE, SHARE_NONE);
    // Loads the 6 bytes at file offset 4 into a buffer of exactly that size.
    TDataBuffer record(file, 4, 6);
    EXPECT_EQ(record.Read_uint32(0), 42u);
    EXPECT_EQ(record.Read_uint16(4), 0x0201);
    // 0x41424344 stored little-endian is the bytes D C B A.
    record.Write_uint32(0, 0x41424344);
    // Writing at 4 overwrites the record in place, and writing at 14 (the file end) appends it.
    // The third argument writes only the first 2 bytes, so offset 0 becomes DC while the rest of
    // HEAD stays.
    EXPECT_TRUE(record.WriteToFile(file, 4));
    EXPECT_TRUE(record.WriteToFile(file, 14));
    EXPECT_TRUE(record.WriteToFile(file, 0, 2));
    file.Flush();
    EXPECT_EQ(TTempFolder::Read(path), std::string("DCAD") + "DCBA\x01\x02" + "TAIL" + "DCBA\x01\x02");

    TCatchFailedChecks checks;
    // Asking to write more bytes than the buffer holds fails a check with an empty message.
    EXPECT_EQ(Failure([&] { record.WriteToFile(file, 0, 7); }), Report("Size<=MImpl->Size", "", "WriteToFile"));
}

TEST(DataBuffer, RegionsOutsideTheFileRaiseTheFilesError) {
    TTempFolder folder;
    std::string path = folder.Write("record.dat", std::string(100, 'r'));
    TFile file(path, READ, SHARE_READ);
    // The error text embeds the full path in quotes.
    const std::string pastEnd = "Error occured using the file \"" + path + "\". Tried to read past end of file.";
    auto message = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const EFileError& e) {
            return e.what();
        }
        return "";
    };
    // 95+6 = 101 overruns the 100-byte file by one byte, while 94+6 ends exactly at the end and is
    // accepted.
    EXPECT_EQ(message([&] { TDataBuffer b(file, 95, 6); }), pastEnd);
    // A size read from damaged data is refused before room is taken for it.
    EXPECT_EQ(message([&] { TDataBuffer b(file, 0, INT_MAX); }), pastEnd);
    EXPECT_NO_THROW(TDataBuffer(file, 94, 6));
    // While the file is locked, loading raises the file's locked error; the key from Lock is what
    // unlocks it.
    int key = file.Lock();
    EXPECT_EQ(message([&] { TDataBuffer b(file, 0, 4); }),
              "Error occured using the file \"" + path + "\". The file object cannot be read from because it is locked.");
    file.Unlock(key);
    TDataBuffer b(4);
    // The file was opened for READ, and WriteToFile to it raises EFileError rather than returning
    // false.
    EXPECT_THROW(b.WriteToFile(file, 0), EFileError);
}

} // namespace
