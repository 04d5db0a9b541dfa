#pragma once

// How programs that read portable files compute a base-30 number in doubles.
// They take the digits in one by one, each step rounded: all the digits as
// one number, then times 30 to the exponent less the digits after the point
// from pow (PSPP); or the digits before the point as one number, each digit
// after it over its power of 30 added to a fraction, then times 30 to the
// exponent (haven). Both read a text without a point alike.

#include "export/spss/PowersOf30.h"

#include <array>
#include <cstdint>

namespace KVTstatExport {

// Room for the digits of any mantissa DigitsOf takes (30^17 > 2^79).
constexpr int PortableDigitsRoom = 18;

// The base-30 digits of Mantissa, most significant first; their count.
int DigitsOf(TUint128 mantissa, std::uint8_t* digits);

// The digits of Mantissa as one number, added up in doubles digit after digit.
double AddedUp(TUint128 mantissa);

// Whether the readers that take the digits as one number get Value (above 0)
// from digits they added up to Digits, Exponent the exponent less the digits
// after the point. One such reader takes a product past the largest double as
// the largest double.
bool DigitsReadBack(double digits, int exponent, double value);

// What the readers that add up the fraction read from a point form they took
// in as Read (its first digit and the fraction after it): times 30 to the
// form's exponent from pow.
inline double Times30To(double read, int exponent) { return exponent == 0 ? read : read * PowerOf30(exponent); }

// Both readings of the mantissas next to one (Nearest + Offset, Offset from
// -32 to 32), drawn from those of the mantissa over 30, which up to 30
// neighbours share: each takes a step or two in doubles.
class TNeighbourReadings {
public:
    explicit TNeighbourReadings(TUint128 nearest);

    // The digits of Nearest + Offset added up as one number.
    double AddedUp(int offset) {
        int last = 0;
        TPrefix& prefix = PrefixOf(offset, last);
        if (!prefix.Summed) {
            prefix.TimesThirty = KVTstatExport::AddedUp(prefix.Value) * 30;
            prefix.Summed = true;
        }
        return prefix.TimesThirty + last;
    }

    // The point form of Nearest + Offset as the readers that add up the
    // fraction take it before its power of 30: its first digit and the
    // fraction after it.
    double PointForm(int offset) {
        int last = 0;
        TPrefix& prefix = PrefixOf(offset, last);
        if (prefix.Value == 0)
            return last;
        if (!prefix.Pointed)
            Point(prefix);
        return prefix.Leading + (prefix.Fraction + last / prefix.Divisor);
    }

private:
    struct TPrefix {
        TUint128 Value = 0;
        bool Summed = false, Pointed = false;
        double TimesThirty = 0;
        // Its first digit, the fraction of the others, 30 to their count.
        double Leading = 0, Fraction = 0, Divisor = 0;
    };

    TPrefix& PrefixOf(int offset, int& last) {
        const int position = MLastDigit + offset;
        const int group = position >= 0 ? position / 30 : -((29 - position) / 30);
        last = position - 30 * group;
        return MPrefixes[static_cast<std::size_t>(group + 2)];
    }

    static void Point(TPrefix& prefix);

    int MLastDigit = 0;
    // The mantissas over 30 of Nearest - 32 to Nearest + 32.
    std::array<TPrefix, 5> MPrefixes;
};

} // namespace KVTstatExport
