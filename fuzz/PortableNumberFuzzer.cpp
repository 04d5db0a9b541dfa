// Feeds any double to the writer of the numbers of portable files
// (export/spss/PortableNumber.h) and holds its text to what that header
// promises, read exactly in GMP rationals and by the two ways of reading in
// doubles (tests/export/PortableReaders.h):
// - an infinite value or NaN is refused with std::invalid_argument;
// - the text is an optional "-" (on the negative values but -0), base-30
//   digits with at most one point and an optional exponent, of at most
//   PortableNumberSize characters and 16 digits;
// - its exact value rounds to the value (to nearest, ties to even);
// - whole numbers up to 2^53 are written digit for digit;
// - PortableNumberReadAlike says whether both ways of reading take the text
//   back bit for bit;
// - where they do not, the text is a point form: of the fewest digits, up to
//   13, that readers adding up the fraction take back, else of the mantissa
//   of the fewest digits nearest the value.
// A failed check prints the value and its text and aborts, so that libFuzzer
// keeps the input.
//
// Input: 8 bytes taken as a double in this machine's byte order; a shorter
// input is padded with zero bytes, bytes past the eighth are ignored.

#include "PortableReaders.h"
#include "export/spss/PortableNumber.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using PortableReaders::FractionReading;

double Value;
std::string Text;

[[noreturn]] void Fail(const char* problem) {
    std::fprintf(stderr, "%a (%.17g) as \"%s\": %s\n", Value, Value, Text.c_str(), problem);
    std::abort();
}

void Expect(bool holds, const char* problem) {
    if (!holds)
        Fail(problem);
}

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool IsDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'T'); }

// "-" or nothing, digits with at most one point among them, then "+" or "-"
// and digits or nothing; its count of digits before the exponent, 0 for a
// text not so formed.
int DigitsOfWellFormed(const std::string& text) {
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    int digits = 0;
    bool point = false;
    for (; i < text.size() && text[i] != '+' && text[i] != '-'; ++i) {
        if (text[i] == '.' && !point)
            point = true;
        else if (IsDigit(text[i]))
            ++digits;
        else
            return 0;
    }
    if (i < text.size()) {
        if (++i == text.size())
            return 0;
        for (; i < text.size(); ++i)
            if (!IsDigit(text[i]))
                return 0;
    }
    return digits;
}

std::string Base30(std::uint64_t number) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRST"[number % 30]);
        number /= 30;
    } while (number > 0);
    return digits;
}

const mpz_class& WholePowerOf30(int count) {
    static const auto powers = [] {
        std::array<mpz_class, 20> table;
        table[0] = 1;
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 30;
        return table;
    }();
    return powers.at(static_cast<std::size_t>(count));
}

mpq_class PowerOf30(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 30, static_cast<unsigned long>(std::abs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(mpz_class(1), power);
}

mpz_class Floor(const mpq_class& q) {
    mpz_class floor;
    mpz_fdiv_q(floor.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    return floor;
}

// The numbers that round to a value above 0: those between Low and High, and
// Low and High themselves where the value is even.
struct TRounding {
    mpq_class Value, Low, High;
    bool Ends;

    explicit TRounding(double value) : Value(value) {
        const mpq_class below(std::nextafter(value, 0.0));
        const mpq_class above =
            value == DBL_MAX ? mpq_class(mpz_class(1) << 1024) : mpq_class(std::nextafter(value, HUGE_VAL));
        Low = (below + Value) / 2;
        High = (Value + above) / 2;
        Ends = (std::bit_cast<std::uint64_t>(value) & 1) == 0;
    }
};

// The mantissas of Count digits whose numbers times 30^Exponent round to the
// value: From to To, none where From > To; Nearest, the one of them nearest it.
struct TMantissas {
    mpz_class From, To, Nearest;
    mpq_class Unit;

    TMantissas(const TRounding& rounding, int count, int exponent) : Unit(PowerOf30(exponent)) {
        const mpq_class low = rounding.Low / Unit, high = rounding.High / Unit;
        From = Floor(low) + static_cast<int>(low.get_den() != 1 || !rounding.Ends);
        To = Floor(high) - static_cast<int>(high.get_den() == 1 && !rounding.Ends);
        From = std::max(From, WholePowerOf30(count - 1));
        To = std::min(To, mpz_class(WholePowerOf30(count) - 1));
        Nearest = From <= To ? std::clamp(Floor(rounding.Value / Unit + mpq_class(1, 2)), From, To) : From;
    }
};

// Of the value between 30^Top and 30^(Top + 1), the texts of Count digits lie
// at 30^(Top - Count + 1), or one below or above it where the numbers that
// round to the value reach past a power of 30 (they lie within a factor of 3
// of it).
template <class F>
void ForEachExponent(int top, int count, F f) {
    for (int exponent = top - count; exponent <= top - count + 2; ++exponent)
        f(exponent);
}

std::string PointForm(std::uint64_t mantissa, int count, int exponent) {
    const std::string digits = Base30(mantissa);
    std::string text = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "");
    const int pointExponent = exponent + count - 1;
    if (pointExponent != 0)
        text += (pointExponent < 0 ? "-" : "+") + Base30(static_cast<std::uint64_t>(std::abs(pointExponent)));
    return text;
}

// The text of a value (above 0) that neither both ways of reading take back
// nor is whole up to 2^53. The fewest digits that readers adding up the
// fraction take back in a point form are sought among the mantissas within
// 16 of the nearest at each exponent: one found there binds the writer.
void CheckFallback(double value, const std::string& text, int digits) {
    const PortableReaders::TParts parts = PortableReaders::Parts(text);
    Expect(parts.Whole.size() == 1, "where not both ways of reading take it back, not a point form");
    const TRounding rounding(value);
    int top = static_cast<int>(std::floor(std::log(value) / std::log(30.0)));
    while (PowerOf30(top) > rounding.Value)
        --top;
    while (PowerOf30(top + 1) <= rounding.Value)
        ++top;
    int fewest = 0, fractionTakesBack = 0;
    for (int count = 1; count <= 17 && fewest == 0; ++count)
        ForEachExponent(top, count, [&](int exponent) {
            const TMantissas mantissas(rounding, count, exponent);
            if (mantissas.From <= mantissas.To)
                fewest = count;
        });
    Expect(fewest > 0, "no mantissa of up to 17 digits found that rounds to the value");
    for (int count = fewest; count <= 13 && fractionTakesBack == 0; ++count)
        ForEachExponent(top, count, [&](int exponent) {
            const TMantissas mantissas(rounding, count, exponent);
            if (mantissas.From > mantissas.To)
                return;
            // Mantissas of up to 13 digits fit 64 bits.
            const std::uint64_t first = mpz_class(std::max(mantissas.From, mpz_class(mantissas.Nearest - 16))).get_ui();
            const std::uint64_t last = mpz_class(std::min(mantissas.To, mpz_class(mantissas.Nearest + 16))).get_ui();
            for (std::uint64_t m = first; m <= last; ++m)
                if (Same(FractionReading(PointForm(m, count, exponent)), value))
                    fractionTakesBack = count;
        });
    const bool fractionReadsBack = Same(FractionReading(text), value);
    if (fractionTakesBack > 0) {
        Expect(fractionReadsBack, "readers adding up the fraction do not take it back, but a point form near it");
        Expect(digits <= fractionTakesBack,
               "more digits than a point form near it that readers adding up the fraction take back");
        return;
    }
    // One found further off is no less good.
    if (fractionReadsBack) {
        Expect(digits <= 13, "a point form of more than 13 digits");
        return;
    }
    Expect(digits == fewest, "not of the fewest digits that round to the value");
    mpq_class nearest = -1;
    ForEachExponent(top, fewest, [&](int exponent) {
        const TMantissas mantissas(rounding, fewest, exponent);
        if (mantissas.From > mantissas.To)
            return;
        const mpq_class distance = abs(mantissas.Nearest * mantissas.Unit - rounding.Value);
        if (nearest < 0 || distance < nearest)
            nearest = distance;
    });
    Expect(abs(PortableReaders::Exact(text) - rounding.Value) == nearest,
           "not the mantissa of the fewest digits nearest the value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[8] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Value = std::bit_cast<double>(bytes);
    Text.clear();
    char buffer[KVTstatExport::PortableNumberSize];
    if (!std::isfinite(Value)) {
        try {
            KVTstatExport::PortableNumber(Value, buffer);
            Fail("written, not refused");
        } catch (const std::invalid_argument&) {
        }
        try {
            KVTstatExport::PortableNumberReadAlike(Value);
            Fail("said read alike or not, not refused");
        } catch (const std::invalid_argument&) {
        }
        return 0;
    }
    const std::size_t length = KVTstatExport::PortableNumber(Value, buffer);
    Expect(length <= KVTstatExport::PortableNumberSize, "longer than PortableNumberSize");
    Text.assign(buffer, length);

    const int digits = DigitsOfWellFormed(Text);
    Expect(digits > 0, "not a well-formed number");
    Expect(digits <= 16, "more than 16 digits");
    const bool negative = std::signbit(Value) && Value != 0;
    Expect((Text[0] == '-') == negative, "its sign is not the value's");
    Expect(PortableReaders::RoundsTo(Text, Value), "its exact value does not round to the value");

    const double magnitude = std::fabs(Value);
    if (magnitude == std::floor(magnitude) && magnitude <= 0x1p53) {
        Expect(Text == (negative ? "-" : "") + Base30(static_cast<std::uint64_t>(magnitude)),
               "a whole number not digit for digit");
    }
    // -0 is written as 0, which both ways of reading take as +0.
    const double wanted = Value == 0 ? 0.0 : Value;
    const bool readAlike = Same(PortableReaders::DigitsReading(Text), wanted) && Same(FractionReading(Text), wanted);
    Expect(KVTstatExport::PortableNumberReadAlike(Value) == readAlike,
           readAlike ? "both ways of reading take it back, but PortableNumberReadAlike says no"
                     : "PortableNumberReadAlike says both ways of reading take it back, but not both do");
    if (!readAlike)
        CheckFallback(magnitude, negative ? Text.substr(1) : Text, digits);
    return 0;
}
