#pragma once

// How programs that read portable files compute a base-30 number in doubles.
// They take the digits in one by one, each step rounded: all the digits as
// one number, then times 30 to the exponent less the digits after the point
// from pow (PSPP); or the digits before the point as one number, each digit
// after it over its power of 30 added to a fraction, then times 30 to the
// exponent (haven). Both read a text without a point alike.

#include "export/spss/PowersOf30.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace KVTstatExport {

// Room for the digits of any mantissa DigitsOf takes (30^17 > 2^79).
constexpr int PortableDigitsRoom = 18;

// The base-30 digits of Mantissa, most significant first; their count.
int DigitsOf(TUint128 mantissa, std::uint8_t* digits);

// The digits of Mantissa as one number, added up in doubles digit after digit.
double AddedUp(TUint128 mantissa);

// What the readers that add up the fraction read from a point form they took
// in as Read (its first digit and the fraction after it): times 30 to the
// form's exponent from pow.
inline double Times30To(double read, int exponent) { return exponent == 0 ? read : read * PowerOf30(exponent); }

// The doubles Low to High (none where Low > High) whose products with Power
// (above 0), rounded, are Value (above 0): the products never fall as the
// double grows, so they are found by a few steps from Value over Power.
// Known is false where that takes more steps, as by a power of very few bits.
struct TProductRange {
    bool Known = false;
    double Low = 1, High = 0;
};
TProductRange ProductRange(double value, double power);

// Whether the readers that take the digits as one number get Value (above 0)
// from digits they added up, Exponent the exponent less the digits after the
// point: times 30 to it from pow. One such reader takes a product past the
// largest double as the largest double.
class TDigitsReading {
public:
    TDigitsReading(int exponent, double value);

    // What such a reader gets from Digits, or an infinity where it takes the
    // product for the largest double and the value is another: never falls
    // as Digits grows.
    double Reading(double digits) const {
        if (digits > MLargest && MValue != DBL_MAX)
            return HUGE_VAL;
        return MExponent == 0 ? digits : digits * MPower;
    }

    bool ReadsBack(double digits) const { return Reading(digits) == MValue; }

private:
    int MExponent;
    double MValue, MPower;
    // Digits past which the product is taken as the largest double.
    double MLargest;
};

// Both readings of the mantissas near one (Nearest), drawn from those of the
// mantissa over 30, which 30 neighbours share: each takes a step or two in
// doubles.
class TNeighbourReadings {
public:
    explicit TNeighbourReadings(TUint128 nearest);

    // Mantissas are named by their group, the mantissa over 30 counted from
    // Nearest's (0 its own, -1 the one below), and their last digit.
    int LastDigit() const { return MLastDigit; }

    // The digits of a mantissa added up as one number.
    double AddedUp(int group, int last) {
        TPrefix& prefix = PrefixOf(group);
        if (!prefix.Summed) {
            prefix.TimesThirty = KVTstatExport::AddedUp(prefix.Value) * 30;
            prefix.Summed = true;
        }
        return prefix.TimesThirty + last;
    }

    // The point form of a mantissa as the readers that add up the fraction
    // take it before its power of 30: its first digit and the fraction after
    // it.
    double PointForm(int group, int last) {
        TPrefix& prefix = PrefixOf(group);
        if (prefix.Value == 0)
            return last;
        if (!prefix.Pointed)
            Point(prefix);
        return prefix.Leading + (prefix.Fraction + last / prefix.Divisor);
    }

private:
    struct TPrefix {
        int Group = 0;
        TUint128 Value = 0;
        bool Summed = false, Pointed = false;
        double TimesThirty = 0;
        // Its first digit, the fraction of the others, 30 to their count.
        double Leading = 0, Fraction = 0, Divisor = 0;
    };

    // Groups are asked for outward on either side of Nearest's, so one is
    // kept for each side.
    TPrefix& PrefixOf(int group) {
        TPrefix& prefix = MSides[group < 0 ? 0 : 1];
        if (prefix.Group != group)
            prefix = {group, Over30(group)};
        return prefix;
    }

    // The mantissa over 30 of Group; 0 below the lowest.
    TUint128 Over30(int group) const {
        return group >= 0                                 ? MOver30 + static_cast<TUint128>(group)
               : MOver30 >= static_cast<TUint128>(-group) ? MOver30 - static_cast<TUint128>(-group)
                                                          : 0;
    }

    // A point form's first digit, the fraction of the digits after it added
    // up in turn and 30 to their count, of a mantissa over 30 and over 900.
    struct TPointed {
        TUint128 Value = 0;
        bool Made = false;
        double Leading = 0, Fraction = 0, Divisor = 0;
    };

    void Point(TPrefix& prefix);

    TUint128 MOver30 = 0;
    int MLastDigit = 0;
    std::array<TPrefix, 2> MSides;
    // The 30 groups under one mantissa over 900 share all their digits after
    // the point but the last, so a group's fraction takes one step from it.
    TPointed MOver900;
};

} // namespace KVTstatExport
