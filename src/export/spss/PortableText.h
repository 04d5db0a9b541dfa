#pragma once

// The characters of a .por number: its digits in base 30, a point and an
// exponent.

#include "export/spss/PortableReadings.h"

#include <cstddef>
#include <cstdint>

namespace KVTstatExport {

// The number of characters "+X" or "-X" takes after the digits.
inline int ExponentLength(int exponent) {
    // A double's exponents stay below 30^2.
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return magnitude == 0 ? 0 : magnitude < 30 ? 2 : 3;
}

// The length of the text of a mantissa of Count digits times 30^Exponent:
// its digits as they stand, then the exponent; or in the point form, one
// digit, the point where more follow, the others and the exponent moved by
// them.
inline int PlainLength(int count, int exponent) { return count + ExponentLength(exponent); }
inline int PointLength(int count, int exponent) { return count + (count > 1) + ExponentLength(exponent + count - 1); }

// Text written into a buffer of PortableNumberSize characters.
class TText {
public:
    explicit TText(char* begin) : MBegin(begin), MEnd(begin) {}

    void Put(char c) { *MEnd++ = c; }
    void PutDigits(const std::uint8_t* digits, int count);
    void Put(TUint128 value);
    // "+X" or "-X" after the digits, nothing for 30^0.
    void PutExponent(int exponent);

    std::size_t Size() const { return static_cast<std::size_t>(MEnd - MBegin); }

private:
    char* MBegin;
    char* MEnd;
};

// A text of Mantissa * 30^Exponent: its digits as they stand, then the
// exponent ("1RL0-2" for 57.7), or in the point form, one digit before the
// point and the others, trailing zeros too, after it ("D.O0" for 13.8).
// Length is that of the text, 0 where there is none.
struct TForm {
    TUint128 Mantissa = 0;
    int Exponent = 0;
    bool PointForm = false;
    int Length = 0;

    void Put(TText& text) const;
};

} // namespace KVTstatExport
