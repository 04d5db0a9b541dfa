/*
 * Writes the base-30 text of a portable number into a TText buffer. TForm::Put chooses between
 * plain digits followed by an exponent and the point form, DigitsOf supplies the digits, and
 * PutExponent appends a signed base-30 exponent only when the exponent is not zero.
 */
#include "export/spss/PortableText.h"

#include <cstdlib>

namespace KVTstatExport {

namespace {

// The index is a digit value, so each digit passed in must be below 30.
const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRST";

} // namespace

void TText::PutDigits(const std::uint8_t* digits, int count) {
    for (int i = 0; i < count; ++i)
        Put(Digits[digits[i]]);
}

void TText::Put(TUint128 value) {
    std::uint8_t digits[PortableDigitsRoom];
    PutDigits(digits, DigitsOf(value, digits));
}

void TText::PutExponent(int exponent) {
    if (exponent == 0)
        return;
    Put(exponent < 0 ? '-' : '+');
    // The exponent's magnitude is also written in base 30, so -31 comes out as "-11".
    Put(static_cast<TUint128>(std::abs(exponent)));
}

void TForm::Put(TText& text) const {
    if (!PointForm) {
        text.Put(Mantissa);
        text.PutExponent(Exponent);
        return;
    }
    std::uint8_t digits[PortableDigitsRoom];
    const int count = DigitsOf(Mantissa, digits);
    text.PutDigits(digits, 1);
    if (count > 1) {
        text.Put('.');
        text.PutDigits(digits + 1, count - 1);
    }
    // Putting the point after the first of Count digits divides by 30^(Count-1), so the exponent
    // grows by that much. For "D.O0" (13.8), the exponent is -2 + 3 - 1 = 0, and no exponent text
    // is written.
    text.PutExponent(Exponent + count - 1);
}

} // namespace KVTstatExport
