#pragma once

// A base-30 number of a portable file as its readers take it: exactly, in GMP
// rationals, and as the two ways of readers that compute in doubles
// (PortableNumbersPeersTest holds these to PSPP and haven).

#include <gmpxx.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace PortableReaders {

// "-1.RL+1" as its sign, the digits before and after the point and the
// exponent.
struct TParts {
    bool Negative = false;
    std::string Whole, Fraction;
    int Exponent = 0;
};

inline int DigitValue(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

inline TParts Parts(const std::string& text) {
    TParts parts;
    std::size_t i = 0;
    parts.Negative = text[0] == '-';
    i += parts.Negative;
    bool point = false;
    for (; i < text.size() && text[i] != '+' && text[i] != '-'; ++i)
        if (text[i] == '.')
            point = true;
        else
            (point ? parts.Fraction : parts.Whole) += text[i];
    if (i < text.size()) {
        const bool down = text[i++] == '-';
        for (; i < text.size(); ++i)
            parts.Exponent = parts.Exponent * 30 + DigitValue(text[i]);
        parts.Exponent = down ? -parts.Exponent : parts.Exponent;
    }
    return parts;
}

inline mpq_class Exact(const std::string& text) {
    const TParts parts = Parts(text);
    mpz_class digits = 0, power;
    for (char c : parts.Whole + parts.Fraction)
        digits = digits * 30 + DigitValue(c);
    const int exponent = parts.Exponent - static_cast<int>(parts.Fraction.size());
    mpz_ui_pow_ui(power.get_mpz_t(), 30, static_cast<unsigned long>(std::abs(exponent)));
    mpq_class value = exponent >= 0 ? mpq_class(digits * power) : mpq_class(digits, power);
    value.canonicalize();
    return parts.Negative ? mpq_class(-value) : value;
}

// Whether Exact, rounded to nearest (ties to even), is Value.
inline bool RoundsTo(mpq_class exact, double value) {
    if (std::signbit(value)) {
        exact = -exact;
        value = -value;
    }
    const mpq_class at(value), below(std::nextafter(value, 0.0));
    const mpq_class above =
        value == DBL_MAX ? mpq_class(mpz_class(1) << 1024) : mpq_class(std::nextafter(value, HUGE_VAL));
    const mpq_class low = (below + at) / 2, high = (at + above) / 2;
    const bool even = (std::bit_cast<std::uint64_t>(value) & 1) == 0;
    const int lowSide = cmp(exact, low), highSide = cmp(exact, high);
    return (lowSide > 0 || (lowSide == 0 && even)) && (highSide < 0 || (highSide == 0 && even));
}

// Whether Text, read exactly and rounded to nearest (ties to even), is Value.
inline bool RoundsTo(const std::string& text, double value) { return RoundsTo(Exact(text), value); }

// The digits as one number, digit after digit in doubles, times 30 to the
// exponent less the digits after the point, from pow.
inline double DigitsReading(const std::string& text) {
    const TParts parts = Parts(text);
    double digits = 0;
    for (char c : parts.Whole + parts.Fraction)
        digits = digits * 30 + DigitValue(c);
    const int exponent = parts.Exponent - static_cast<int>(parts.Fraction.size());
    const double value = exponent == 0 ? digits : digits * std::pow(30.0, exponent);
    return parts.Negative ? -value : value;
}

// The digits before the point as one number, each digit after it over its
// power of 30 added to that, times 30 to the exponent from pow.
inline double FractionReading(const std::string& text) {
    const TParts parts = Parts(text);
    double whole = 0, fraction = 0, divisor = 30;
    for (char c : parts.Whole)
        whole = whole * 30 + DigitValue(c);
    for (char c : parts.Fraction) {
        fraction += DigitValue(c) / divisor;
        divisor *= 30;
    }
    double value = whole + fraction;
    if (parts.Exponent != 0)
        value *= std::pow(30.0, parts.Exponent);
    return parts.Negative ? -value : value;
}

} // namespace PortableReaders
