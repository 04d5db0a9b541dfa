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
#include <stdexcept>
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

// The mantissa of Count digits nearest to Value (above 0), and the power of
// 30 of its last digit.
struct TNearest {
    mpz_class Mantissa;
    int Exponent;
    mpq_class Unit;
};

TNearest NearestOfDigits(double value, int count) {
    const mpq_class exact(value);
    // 30^(count - 1) <= mantissa < 30^count
    TNearest nearest{0, static_cast<int>(std::floor(std::log(value) / std::log(30.0))) + 1 - count, 1};
    for (int turn = 0; turn < 3; ++turn) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 30, static_cast<unsigned long>(std::abs(nearest.Exponent)));
        nearest.Unit = nearest.Exponent >= 0 ? mpq_class(power) : mpq_class(1, power);
        nearest.Unit.canonicalize();
        const mpq_class scaled = exact / nearest.Unit;
        nearest.Mantissa = (2 * scaled.get_num() + scaled.get_den()) / (2 * scaled.get_den());
        mpz_class low, high;
        mpz_ui_pow_ui(low.get_mpz_t(), 30, static_cast<unsigned long>(count - 1));
        high = low * 30;
        if (nearest.Mantissa >= high)
            ++nearest.Exponent;
        else if (nearest.Mantissa < low)
            --nearest.Exponent;
        else
            break;
    }
    return nearest;
}

// The fewest digits from 11 to 13 of which a mantissa next to the nearest
// rounds to Value (above 0), or 14.
int FewestExactDigits(double value) {
    for (int count = 11; count <= 13; ++count) {
        const TNearest nearest = NearestOfDigits(value, count);
        for (int offset = -1; offset <= 1; ++offset)
            if (RoundsTo(mpq_class(nearest.Mantissa + offset) * nearest.Unit, value))
                return count;
    }
    return 14;
}

std::string Upper(std::string digits) {
    for (char& c : digits)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digits;
}

std::string ExponentText(int exponent) {
    return exponent == 0 ? "" : (exponent < 0 ? "-" : "+") + Upper(mpz_class(std::abs(exponent)).get_str(30));
}

// Of the mantissas of 11 to 13 digits within 8 of the nearest that round to
// Value (above 0), the shortest text that both ways of reading in doubles take
// back: the digits with any number of their trailing zeros, or in the point
// form; empty where there is none.
std::string ShortestReadAlike(double value) {
    std::string best;
    const auto offer = [&](const std::string& text) {
        if ((best.empty() || text.size() < best.size()) && DigitsReading(text) == value &&
            FractionReading(text) == value)
            best = text;
    };
    for (int count = 11; count <= 13; ++count) {
        const TNearest nearest = NearestOfDigits(value, count);
        for (int offset = -8; offset <= 8; ++offset) {
            mpz_class mantissa = nearest.Mantissa + offset;
            if (!RoundsTo(mpq_class(mantissa) * nearest.Unit, value))
                continue;
            int exponent = nearest.Exponent, zeros = 0;
            for (; mantissa % 30 == 0; mantissa /= 30, ++exponent)
                ++zeros;
            const std::string digits = Upper(mantissa.get_str(30));
            for (int z = 0; z <= zeros; ++z)
                offer(digits + std::string(static_cast<std::size_t>(z), '0') + ExponentText(exponent - z));
            offer(digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") +
                  ExponentText(exponent + static_cast<int>(digits.size()) - 1));
        }
    }
    return best;
}

std::string Base30(double whole) { return (whole < 0 ? "-" : "") + Upper(mpz_class(std::fabs(whole)).get_str(30)); }

// Each number exact; whole numbers up to 2^53 digit for digit; others, where
// some digits near the nearest are taken back both ways of reading in doubles,
// in such digits and no longer than the shortest of them; else a point form
// in no more digits than the fewest that hold the number. PortableNumberReadAlike
// says which.
void ExpectWellWritten(double value) {
    const std::string text = PortableNumber(value);
    char buffer[PortableNumberSize];
    ASSERT_EQ(std::string(buffer, PortableNumber(value, buffer)), text);
    const std::string shown = Shown(value) + " as " + text;
    EXPECT_TRUE(RoundsTo(text, value)) << shown;
    const bool readAlike = DigitsReading(text) == value && FractionReading(text) == value;
    EXPECT_EQ(KVTstatExport::PortableNumberReadAlike(value), readAlike) << shown;
    const double magnitude = std::fabs(value);
    if (magnitude == std::floor(magnitude) && magnitude <= 9007199254740992.0) {
        EXPECT_EQ(text, Base30(value));
        return;
    }
    const std::string shortest = ShortestReadAlike(magnitude);
    if (!shortest.empty()) {
        EXPECT_TRUE(readAlike) << shown << ", not " << shortest;
        EXPECT_LE(text.size() - std::signbit(value), shortest.size()) << shown << ", not " << shortest;
    } else if (text.find('.') != std::string::npos) {
        EXPECT_LE(DigitCount(text), FewestExactDigits(magnitude)) << shown;
    } else {
        EXPECT_TRUE(readAlike) << shown;
    }
}

// Points of choice: the fewest digits near the nearest that both ways of
// reading take back, in the shortest text, with a point or without; else the
// digits of a whole number past 2^53, or of a number eleven digits do not
// hold, that both take back elsewhere among those of the fewest digits; else a
// point form readers adding up the fraction take back where one of these
// digits exists. 0.23474197106742506 has none of twelve digits that PSPP reads
// back, and below 30^-200 its powers of 30 lose their precision.
TEST(PortableNumber, ChoosesTheDigitsReadersTakeBack) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "3-1"},
        {0.5, "F-1"},
        // "1RL-1" is read as the double below.
        {57.7, "1RL0-2"},
        {4892.84, "5D2P6-2"},
        {761.53, "PBFR-2"},
        {1e-05, "83-5"},
        // Shorter with the point than with an exponent.
        {2.8184664023873243, "2.OGIHNHA69L4"},
        {1.6138797048674136, "1.ICEMGOPDF93"},
        {0.2347419710674251, "7180TQR7A3P5K-D"},
        {9007199254740994.0, "F7IBOFTROD4"},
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

// Its callers write NaN and infinite values as system-missing; the function
// itself refuses them.
TEST(PortableNumber, RefusesValuesWithoutDigits) {
    for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        char buffer[PortableNumberSize];
        EXPECT_THROW(PortableNumber(value, buffer), std::invalid_argument) << value;
        EXPECT_THROW(KVTstatExport::PortableNumberReadAlike(value), std::invalid_argument) << value;
    }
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
        {"measurements of three decimals", [&] { return static_cast<double>(random() % 100000000) / 1000; }},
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
