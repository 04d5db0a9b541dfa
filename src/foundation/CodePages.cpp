/*
 * Builds lookup tables once, on first use, between Windows-1252 bytes, UTF-16 units and CP437
 * bytes by asking iconv about every high byte, then answers each conversion by indexing those
 * tables. Tables() holds one function-local static TTables, so the first call of any public
 * function pays for the iconv work and later calls only read arrays. When iconv cannot open a
 * conversion, the affected entries keep their defaults: identity for bytes below 0x80, undefined
 * or '?' for the high half.
 */
#include "foundation/CodePages.h"

#include <array>
#include <iconv.h>

namespace Unicode {
namespace {

// Converts one character with an open iconv descriptor; false when iconv refuses it.
bool ConvertOne(iconv_t descriptor, const char* in, std::size_t inLength, char* out, std::size_t outCapacity,
                std::size_t& outLength) {
    // Resets the descriptor's shift state so a previous character cannot affect this one.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    std::size_t inLeft = inLength, outLeft = outCapacity;
    // A character counts as converted only when every input byte was consumed.
    if (iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return false;
    // Flushes any final shift sequence into the output before the length is taken.
    if (iconv(descriptor, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    outLength = outCapacity - outLeft;
    return true;
}

// The bytes Windows-1252 leaves undefined; they read as U+0081 ... as Windows maps them.
bool IsUndefinedAnsi(unsigned byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

struct TTables {
    std::array<char16_t, 256> AnsiUnit{};
    std::array<bool, 256> AnsiDefined{};
    std::array<unsigned char, 65536> UnitAnsi{}; // 0 = none, except for U+0000
    std::array<unsigned char, 256> AnsiOem{};

    TTables() {
        for (unsigned b = 0; b < 0x80; ++b) {
            AnsiUnit[b] = static_cast<char16_t>(b);
            AnsiDefined[b] = true;
            AnsiOem[b] = static_cast<unsigned char>(b);
        }
        iconv_t toUnicode = iconv_open("UTF-16LE", "WINDOWS-1252");
        if (toUnicode != reinterpret_cast<iconv_t>(-1)) {
            for (unsigned b = 0x80; b < 0x100; ++b) {
                char in = static_cast<char>(b);
                char out[8];
                std::size_t length = 0;
                // Only a result of exactly one UTF-16 unit (two bytes, little-endian) is accepted;
                // the bytes are joined low byte first.
                if (ConvertOne(toUnicode, &in, 1, out, sizeof out, length) && length == 2)
                    AnsiUnit[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                        (static_cast<unsigned char>(out[1]) << 8));
                else
                    AnsiUnit[b] = static_cast<char16_t>(b); // the five undefined bytes, as Windows maps them
                AnsiDefined[b] = true;
            }
            iconv_close(toUnicode);
        }
        // The way back never gives the five undefined bytes: their readers
        // (Stata's, dBase's, the spreadsheets') would meet a byte they cannot read.
        for (unsigned b = 1; b < 0x100; ++b)
            if (AnsiDefined[b] && !IsUndefinedAnsi(b) && UnitAnsi[AnsiUnit[b]] == 0)
                UnitAnsi[AnsiUnit[b]] = static_cast<unsigned char>(b);

        // Each defined high byte goes through its UTF-16 unit to CP437; a result that is not
        // exactly one byte leaves '?'.
        iconv_t toOem = iconv_open("CP437", "UTF-16LE");
        for (unsigned b = 0x80; b < 0x100; ++b) {
            AnsiOem[b] = '?';
            if (toOem == reinterpret_cast<iconv_t>(-1) || !AnsiDefined[b])
                continue;
            // The unit is fed back as UTF-16LE, low byte first.
            char in[2] = {static_cast<char>(AnsiUnit[b] & 0xFF), static_cast<char>(AnsiUnit[b] >> 8)};
            char out[8];
            std::size_t length = 0;
            if (ConvertOne(toOem, in, 2, out, sizeof out, length) && length == 1)
                AnsiOem[b] = static_cast<unsigned char>(out[0]);
        }
        if (toOem != reinterpret_cast<iconv_t>(-1))
            iconv_close(toOem);
    }
};

const TTables& Tables() {
    static const TTables tables;
    return tables;
}

} // namespace

// The unit is written even when the byte is reported as undefined.
bool Windows1252ToUnit(unsigned char byte, char16_t& unit) {
    const TTables& tables = Tables();
    unit = tables.AnsiUnit[byte];
    return tables.AnsiDefined[byte];
}

bool UnitToWindows1252(char16_t unit, unsigned char& byte) {
    // U+0000 needs its own case because 0 in UnitAnsi means no mapping.
    if (unit == 0) {
        byte = 0;
        return true;
    }
    byte = Tables().UnitAnsi[unit];
    return byte != 0;
}

unsigned char Windows1252ToCp437(unsigned char byte) { return Tables().AnsiOem[byte]; }

} // namespace Unicode
