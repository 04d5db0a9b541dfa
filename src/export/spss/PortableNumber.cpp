#include "export/spss/PortableNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace KVTstatExport {

namespace {

constexpr int Precision = 11; // base-30 digits that carry 15 decimal digits
// 13 digits still fit in 64 bits, and 12 hold every double.
constexpr int MostDigits = 13;
// Mantissas tried on either side of the nearest one, for readers' rounding.
constexpr int Spread = 8;
constexpr double TwoTo53 = 9007199254740992.0;
const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRST";

std::string Base30(std::uint64_t value) {
    std::string text;
    do {
        text.insert(text.begin(), Digits[value % 30]);
        value /= 30;
    } while (value > 0);
    return text;
}

// Mantissa * 30^Exponent.
struct TBase30 {
    std::uint64_t Mantissa;
    int Exponent;
};

// Mantissa * 2^Exponent.
struct TDyadic {
    std::uint64_t Mantissa;
    int Exponent;
};

// An unsigned integer as long as needed to compare a base-30 number of up to
// 13 digits near a double with the point between two doubles exactly: some
// 1,000 bits at most, the subnormal doubles needing the most.
class TWide {
public:
    explicit TWide(std::uint64_t value) {
        for (; value != 0; value >>= 32)
            MLimbs[MSize++] = static_cast<std::uint32_t>(value);
    }

    void MultiplyByPowerOf15(int count) {
        for (; count >= 8; count -= 8)
            MultiplyBy(2562890625u); // 15^8
        std::uint32_t rest = 1;
        while (count-- > 0)
            rest *= 15;
        MultiplyBy(rest);
    }

    void ShiftLeft(int bits) {
        if (MSize == 0)
            return;
        const std::size_t whole = static_cast<std::size_t>(bits / 32);
        const int shift = bits % 32;
        std::uint32_t carry = 0;
        for (std::size_t i = MSize; i-- > 0;) {
            const std::uint64_t moved = std::uint64_t(MLimbs[i]) << shift;
            if (i == MSize - 1)
                carry = static_cast<std::uint32_t>(moved >> 32);
            MLimbs[i + whole] =
                static_cast<std::uint32_t>(moved) | (i > 0 && shift != 0 ? MLimbs[i - 1] >> (32 - shift) : 0);
        }
        std::fill_n(MLimbs.begin(), whole, 0);
        MSize += whole;
        if (carry != 0)
            MLimbs[MSize++] = carry;
    }

    // Below zero, zero or above zero as A is below, at or above B.
    friend int Compare(const TWide& a, const TWide& b) {
        if (a.MSize != b.MSize)
            return a.MSize < b.MSize ? -1 : 1;
        for (std::size_t i = a.MSize; i-- > 0;)
            if (a.MLimbs[i] != b.MLimbs[i])
                return a.MLimbs[i] < b.MLimbs[i] ? -1 : 1;
        return 0;
    }

private:
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < MSize; ++i) {
            carry += std::uint64_t(MLimbs[i]) * factor;
            MLimbs[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            MLimbs[MSize++] = static_cast<std::uint32_t>(carry);
    }

    std::array<std::uint32_t, 64> MLimbs; // least significant first, MSize of them
    std::size_t MSize = 0;                // limbs in use, none zero on top
};

// A double of 0 or more as an integer mantissa and a power of 2.
TDyadic Split(double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

// The point halfway between two neighbouring doubles, A below B.
TDyadic Halfway(TDyadic a, const TDyadic& b) {
    if (a.Mantissa == 0)
        a.Exponent = b.Exponent;
    const int low = std::min(a.Exponent, b.Exponent) - 1;
    return {(a.Mantissa << (a.Exponent - low - 1)) + (b.Mantissa << (b.Exponent - low - 1)), low};
}

int Compare(const TBase30& number, const TDyadic& point) {
    // Both sides times 30 to the number's exponent where that is negative,
    // then both as integers times a power of 2.
    TWide left(number.Mantissa), right(point.Mantissa);
    left.MultiplyByPowerOf15(std::max(number.Exponent, 0));
    right.MultiplyByPowerOf15(std::max(-number.Exponent, 0));
    const int leftTwos = std::max(number.Exponent, 0), rightTwos = point.Exponent + std::max(-number.Exponent, 0);
    if (leftTwos > rightTwos)
        left.ShiftLeft(leftTwos - rightTwos);
    else
        right.ShiftLeft(rightTwos - leftTwos);
    return Compare(left, right);
}

// Whether Number, read exactly and rounded to nearest (ties to even), is
// Value (finite, above 0).
bool RoundsTo(const TBase30& number, double value) {
    const TDyadic at = Split(value), below = Split(std::nextafter(value, 0.0));
    // Above the largest double the next step is 2^1024.
    const TDyadic above =
        value == DBL_MAX ? TDyadic{std::uint64_t(1) << 53, DBL_MAX_EXP - 53} : Split(std::nextafter(value, HUGE_VAL));
    const bool even = (std::bit_cast<std::uint64_t>(value) & 1) == 0;
    const int low = Compare(number, Halfway(below, at)), high = Compare(number, Halfway(at, above));
    return (low > 0 || (low == 0 && even)) && (high < 0 || (high == 0 && even));
}

int DigitValue(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

// Whether readers that compute in doubles get Value (above 0) from Number
// written without a point: the digits as one number, then times 30 to the
// exponent from pow. One such reader takes a product past the largest double
// as the largest double.
bool ReadersGet(const TBase30& number, double value) {
    double digits = 0;
    for (char c : Base30(number.Mantissa))
        digits = digits * 30 + DigitValue(c);
    if (number.Exponent == 0)
        return digits == value;
    const double product = digits * std::pow(30.0, number.Exponent);
    if (number.Exponent > 0 && digits > DBL_MAX * std::pow(30.0, -number.Exponent))
        return value == DBL_MAX && product == value;
    return product == value;
}

// The mantissa of Count digits nearest Value (above 0) and its exponent, or
// one next to it where long double rounding misses; Rest, where asked for,
// what Value exceeds the mantissa by in units of its last digit, as long
// double computes it.
TBase30 Nearest(double value, int count, long double* rest = nullptr) {
    int exponent =
        static_cast<int>(std::floor(std::log(static_cast<long double>(value)) / std::log(30.0L))) + 1 - count;
    const auto scaledBy = [value](int e) { return static_cast<long double>(value) * std::pow(30.0L, -e); };
    long double unrounded = scaledBy(exponent);
    long double limit = 1;
    for (int i = 0; i < count; ++i)
        limit *= 30;
    // The logarithm can miss by one near a power of 30, and rounding can carry.
    while (std::nearbyintl(unrounded) >= limit)
        unrounded = scaledBy(++exponent);
    while (std::nearbyintl(unrounded) < limit / 30)
        unrounded = scaledBy(--exponent);
    const long double scaled = std::nearbyintl(unrounded);
    if (rest)
        *rest = unrounded - scaled;
    return {static_cast<std::uint64_t>(scaled), exponent};
}

// Whether Number, the nearest of its digits to the fraction Value, holds it:
// Rest (see Nearest) is off by less than 2^-61 of the mantissa, so it decides
// unless it lies within 2^-56 of the mantissa from a halfway point.
bool Holds(const TBase30& number, long double rest, double value) {
    const long double mantissa = static_cast<long double>(number.Mantissa) + rest;
    const long double margin = mantissa * 0x1p-56L;
    // Half the gap to the next double on the number's side, in the same units.
    const double gap = rest > 0 ? value - std::nextafter(value, 0.0) : std::nextafter(value, HUGE_VAL) - value;
    const long double half = mantissa * (static_cast<long double>(gap) / value) / 2;
    if (std::fabs(rest) < half - margin)
        return true;
    if (std::fabs(rest) > half + margin)
        return false;
    return RoundsTo(number, value);
}

// Number with one digit before the point and no trailing zeros: its digits
// and the exponent after them.
struct TPointed {
    std::string Digits;
    int Exponent;
};

TPointed Pointed(const TBase30& number) {
    TPointed pointed{Base30(number.Mantissa), number.Exponent};
    while (pointed.Digits.size() > 1 && pointed.Digits.back() == '0') {
        pointed.Digits.pop_back();
        ++pointed.Exponent;
    }
    pointed.Exponent += static_cast<int>(pointed.Digits.size()) - 1;
    return pointed;
}

// 0.5 as "F-1", 57.7 as "1.RL+1".
std::string PointForm(const TBase30& number) {
    const TPointed pointed = Pointed(number);
    std::string text = pointed.Digits.substr(0, 1);
    if (pointed.Digits.size() > 1)
        text += "." + pointed.Digits.substr(1);
    if (pointed.Exponent != 0)
        text += (pointed.Exponent < 0 ? "-" : "+") + Base30(static_cast<std::uint64_t>(std::abs(pointed.Exponent)));
    return text;
}

TBase30 WithoutTrailingZeros(TBase30 number) {
    for (; number.Mantissa % 30 == 0 && number.Mantissa != 0; number.Mantissa /= 30)
        ++number.Exponent;
    return number;
}

// Whether readers that compute in doubles get Value (above 0) from Number in
// its point form: some take the digits as one number and count those after
// the point off the exponent (as ReadersGet); others add each digit after the
// point over its power of 30 to the one before it, then multiply by 30 to the
// exponent.
bool ReadersGetPointForm(const TBase30& number, double value) {
    if (!ReadersGet(WithoutTrailingZeros(number), value))
        return false;
    const TPointed pointed = Pointed(number);
    double fraction = 0, divisor = 30;
    for (std::size_t i = 1; i < pointed.Digits.size(); ++i) {
        fraction += DigitValue(pointed.Digits[i]) / divisor;
        divisor *= 30;
    }
    double read = DigitValue(pointed.Digits[0]) + fraction;
    if (pointed.Exponent != 0)
        read *= std::pow(30.0, pointed.Exponent);
    return read == value;
}

// The digits as readers take them in, then the exponent.
std::string PlainForm(const TBase30& number) {
    std::string text = Base30(number.Mantissa);
    if (number.Exponent != 0)
        text += (number.Exponent < 0 ? "-" : "+") + Base30(static_cast<std::uint64_t>(std::abs(number.Exponent)));
    return text;
}

} // namespace

std::string PortableNumber(double value) {
    const std::string sign = std::signbit(value) && value != 0 ? "-" : "";
    value = std::fabs(value);
    const bool whole = value == std::floor(value);
    if (whole && value <= TwoTo53)
        return sign + Base30(static_cast<std::uint64_t>(value));
    // Eleven digits where they hold a fraction, and a whole number where
    // readers also take them back.
    long double rest = 0;
    const TBase30 eleven = Nearest(value, Precision, &rest);
    if (whole ? ReadersGetPointForm(eleven, value) && RoundsTo(eleven, value) : Holds(eleven, rest, value))
        return sign + PointForm(eleven);
    for (int count = Precision; count <= MostDigits; ++count) {
        const TBase30 nearest = Nearest(value, count);
        for (int step = 0; step <= 2 * Spread; ++step) {
            // 0, -1, 1, -2, 2, ...
            const int offset = step % 2 != 0 ? -(step + 1) / 2 : step / 2;
            const TBase30 number{nearest.Mantissa + static_cast<std::uint64_t>(std::int64_t{offset}), nearest.Exponent};
            // Without trailing zeros first, the shorter text: readers compute
            // the two apart.
            for (const TBase30& form : {WithoutTrailingZeros(number), number})
                if (ReadersGet(form, value) && RoundsTo(form, value))
                    return sign + PlainForm(form);
        }
    }
    for (int count = Precision; count < MostDigits; ++count) {
        const TBase30 nearest = Nearest(value, count);
        for (int offset : {0, -1, 1}) {
            const TBase30 number{nearest.Mantissa + static_cast<std::uint64_t>(std::int64_t{offset}), nearest.Exponent};
            if (RoundsTo(number, value))
                return sign + PointForm(number);
        }
    }
    return sign + PointForm(Nearest(value, MostDigits));
}

} // namespace KVTstatExport
