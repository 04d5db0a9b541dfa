// The digits of a .por number, held against an exact reading in GMP
// rationals and against the readers' arithmetic in doubles (PortableReaders.h).
#include "export/spss/PortableNumber.h"
#include "PortableReaders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace {

using KVTstatExport::PortableNumber;
using KVTstatExport::PortableNumberSize;
using PortableReaders::DigitsReading;
using PortableReaders::FractionReading;
using PortableReaders::RoundsTo;

std::string Shown(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Significant digits, those after the point included.
int DigitCount(const std::string& text) {
    const PortableReaders::TParts parts = PortableReaders::Parts(text);
    return static_cast<int>((parts.Whole + parts.Fraction).size());
}

// The fewest digits from 11 to 13 of which a mantissa next to the nearest
// rounds to Value (above 0), or 14.
int FewestExactDigits(double value) {
    const mpq_class exact(value);
    for (int count = 11; count <= 13; ++count) {
        // 30^(count - 1) <= mantissa < 30^count
        int exponent = static_cast<int>(std::floor(std::log(value) / std::log(30.0))) + 1 - count;
        mpq_class unit;
        mpz_class mantissa;
        for (int turn = 0; turn < 3; ++turn) {
            mpz_class power;
            mpz_ui_pow_ui(power.get_mpz_t(), 30, static_cast<unsigned long>(std::abs(exponent)));
            unit = exponent >= 0 ? mpq_class(power) : mpq_class(1, power);
            unit.canonicalize();
            const mpq_class scaled = exact / unit;
            mantissa = scaled.get_num() / scaled.get_den();
            mpz_class low, high;
            mpz_ui_pow_ui(low.get_mpz_t(), 30, static_cast<unsigned long>(count - 1));
            high = low * 30;
            if (mantissa >= high)
                ++exponent;
            else if (mantissa < low)
                --exponent;
            else
                break;
        }
        for (int offset = -1; offset <= 1; ++offset)
            if (RoundsTo(mpq_class(mantissa + offset) * unit, value))
                return count;
    }
    return 14;
}

std::string Base30(double whole) {
    std::string digits = mpz_class(std::fabs(whole)).get_str(30);
    for (char& c : digits)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return (whole < 0 ? "-" : "") + digits;
}

// Each number exact; whole numbers up to 2^53 digit for digit; digits and a
// power of 30 without a point only where both ways of reading in doubles get
// the number back; a point form in no more digits than the fewest that hold
// the number.
void ExpectWellWritten(double value) {
    const std::string text = PortableNumber(value);
    char buffer[PortableNumberSize];
    ASSERT_EQ(std::string(buffer, PortableNumber(value, buffer)), text);
    const std::string shown = Shown(value) + " as " + text;
    EXPECT_TRUE(RoundsTo(text, value)) << shown;
    const double magnitude = std::fabs(value);
    if (magnitude == std::floor(magnitude) && magnitude <= 9007199254740992.0) {
        EXPECT_EQ(text, Base30(value));
    } else if (text.find('.') == std::string::npos) {
        EXPECT_EQ(DigitsReading(text), value) << shown;
        EXPECT_EQ(FractionReading(text), value) << shown;
    } else {
        EXPECT_LE(DigitCount(text), FewestExactDigits(magnitude)) << shown;
    }
}

// Points of choice: eleven digits where they hold a fraction; a whole number
// past 2^53 or a number eleven digits do not hold in digits both ways of
// reading take back, near the nearest mantissa or elsewhere among those of the
// fewest digits; else in a point form readers adding up the fraction take back
// where one of these digits exists. 0.23474197106742506 has none of twelve
// digits that PSPP reads back, and below 30^-200 its powers of 30 lose their
// precision.
TEST(PortableNumber, ChoosesTheDigitsReadersTakeBack) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "3-1"},
        {0.5, "F-1"},
        {57.7, "1.RL+1"},
        {0.2347419710674251, "7.180TQR7A3P-1"},
        {9007199254740994.0, "F.7IBOFTROD4+A"},
        {1e17, "5JAFNL7DDL3A"},
        // Near the nearest twelve digits none are read back both ways, but
        // further off some are.
        {4.4210225614320966e+241, "7EP8M9T8MF07+52"},
        {7.251131108456074e-226, "7798K578HEDP-5E"},
        // None are, so those readers that add up the fraction take back.
        {1.6418139856739937, "1.J7IT9PGKL6G"},
        {0.23474197106742506, "7.180TQR7A3OL-1"},
        {-1.1352904205810249e-307, "-1.TAIF3AT894F-6S"},
        {DBL_MAX, "A9E17IR6IFL+6I"},
        {DBL_TRUE_MIN, "1.FMLHT11T4O-79"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(PortableNumber(value), text) << Shown(value);
        ExpectWellWritten(value);
    }
    EXPECT_EQ(FractionReading(PortableNumber(1.6418139856739937)), 1.6418139856739937);
    EXPECT_EQ(FractionReading(PortableNumber(-1.1352904205810249e-307)), -1.1352904205810249e-307);
}

TEST(PortableNumber, ValuesOfEveryKindAreWrittenWell) {
    std::mt19937_64 random(95);
    const auto unit = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    const auto stepped = [&](double value) {
        for (int steps = static_cast<int>(random() % 9) - 4; steps != 0; steps += steps < 0 ? 1 : -1)
            value = std::nextafter(value, steps < 0 ? 0.0 : HUGE_VAL);
        return value;
    };
    const std::pair<const char*, std::function<double()>> kinds[] = {
        {"weights", [&] { return 0.2 + 3 * unit(); }},
        {"two decimals", [&] { return static_cast<double>(random() % 10000000) / 100; }},
        {"any bits",
         [&] {
             for (;;)
                 if (const double value = std::bit_cast<double>(random()); std::isfinite(value) && value != 0)
                     return value;
         }},
        {"big whole numbers",
         [&] {
             return -std::ldexp(static_cast<double>(random() >> 11 | 1ull << 52), 1 + static_cast<int>(random() % 961));
         }},
        {"below 1e-296",
         [&] {
             for (;;)
                 if (const double value = std::bit_cast<double>(random() & 0x80FFFFFFFFFFFFFFu);
                     value != 0 && std::fabs(value) < 1e-296)
                     return value;
         }},
        {"near powers of 30", [&] { return stepped(std::pow(30.0, static_cast<int>(random() % 420) - 211)); }},
        {"near 2^53", [&] { return stepped(0x1p53 * static_cast<double>(1 + random() % 64)); }},
    };
    for (const auto& [kind, next] : kinds) {
        SCOPED_TRACE(kind);
        for (int i = 0; i < 3000 && !HasFailure(); ++i)
            ExpectWellWritten(next());
    }
}

// The writer judges numbers in long double from 30^e as pow gives it, within
// two units in the last place of 64 bits of the exact power (30^-3 is 1.76
// off).
TEST(PortableNumber, LongDoublePowersOf30AreWithinTwoUnitsInTheLastPlace) {
    for (int e = -240; e <= 240; ++e) {
        const long double power = std::pow(30.0L, e);
        int twos = 0;
        const long double fraction = std::frexp(power, &twos);
        const mpz_class mantissa(static_cast<unsigned long>(std::ldexp(fraction, 64)));
        mpz_class exact;
        mpz_ui_pow_ui(exact.get_mpz_t(), 30, static_cast<unsigned long>(std::abs(e)));
        // |mantissa * 2^(twos - 64) - 30^e| <= 2 * 2^(twos - 64)
        mpq_class got(mantissa), ulp(1), want = e >= 0 ? mpq_class(exact) : mpq_class(1, exact);
        want.canonicalize();
        if (twos >= 64) {
            got *= mpq_class(mpz_class(1) << (twos - 64));
            ulp = mpq_class(mpz_class(1) << (twos - 64));
        } else {
            got /= mpq_class(mpz_class(1) << (64 - twos));
            ulp /= mpq_class(mpz_class(1) << (64 - twos));
        }
        EXPECT_LE(abs(got - want), 2 * ulp) << "30^" << e;
    }
}

} // namespace
