// The digits of a .por number, held against an exact reading in GMP
// rationals and against the readers' arithmetic in doubles (PortableReaders.h).
#include "export/spss/PortableNumber.h"
#include "PortableReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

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

// Digits of 17 base-30 digits at most, which 128 bits hold.
using TDigits = unsigned __int128;

std::string Base30Digits(TDigits number) {
    char digits[32];
    char* first = std::end(digits);
    do {
        *--first = "0123456789ABCDEFGHIJKLMNOPQRST"[static_cast<int>(number % 30)];
        number /= 30;
    } while (number > 0);
    return std::string(first, std::end(digits));
}

std::string ExponentText(int exponent) {
    return exponent == 0 ? "" : (exponent < 0 ? "-" : "+") + Base30Digits(static_cast<TDigits>(std::abs(exponent)));
}

TDigits DigitsOf(const mpz_class& number) {
    return TDigits(mpz_class(number >> 64).get_ui()) << 64 | mpz_class(number & mpz_class(~0ul)).get_ui();
}

int ExponentLength(int exponent) {
    int length = exponent == 0 ? 0 : 1;
    for (int rest = std::abs(exponent); rest > 0; rest /= 30)
        ++length;
    return length;
}

// 30^Count exactly.
const mpz_class& PowerOf30(int count) {
    static const std::vector<mpz_class> powers = [] {
        std::vector<mpz_class> table(400, 1);
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 30;
        return table;
    }();
    return powers.at(static_cast<std::size_t>(count));
}

// A double, and the points halfway to the doubles beside it, as whole
// numbers of 2^-1075.
constexpr int Fine = 1075;

mpz_class Whole(double value) {
    int twos = 0;
    const double fraction = std::frexp(value, &twos);
    const mpz_class mantissa(std::ldexp(fraction, 53));
    // A subnormal's mantissa ends in as many zero bits as it is shifted down.
    const int shift = twos - 53 + Fine;
    return shift >= 0 ? mpz_class(mantissa << shift) : mpz_class(mantissa >> -shift);
}

// Number (a whole number of 2^-Fine) over 30^Exponent: its floor into
// Floor; whether nothing is left over.
bool InUnits(mpz_class& floor, const mpz_class& number, int exponent) {
    if (exponent < 0) {
        floor = number * PowerOf30(-exponent);
        const bool exact = mpz_scan1(floor.get_mpz_t(), 0) >= Fine;
        mpz_fdiv_q_2exp(floor.get_mpz_t(), floor.get_mpz_t(), Fine);
        return exact;
    }
    const bool whole = mpz_scan1(number.get_mpz_t(), 0) >= Fine;
    mpz_fdiv_q_2exp(floor.get_mpz_t(), number.get_mpz_t(), Fine);
    const bool exact = whole && mpz_divisible_p(floor.get_mpz_t(), PowerOf30(exponent).get_mpz_t()) != 0;
    mpz_fdiv_q(floor.get_mpz_t(), floor.get_mpz_t(), PowerOf30(exponent).get_mpz_t());
    return exact;
}

// Number (a whole number of 2^-Fine) over 30^Exponent, less Whole, as a
// double near enough to rank distances.
double Beyond(const mpz_class& number, int exponent, const mpz_class& whole) {
    mpz_class difference;
    long twos = 0, powerTwos = 0;
    if (exponent < 0) {
        difference = number * PowerOf30(-exponent) - (whole << Fine);
        const double fraction = mpz_get_d_2exp(&twos, difference.get_mpz_t());
        return std::ldexp(fraction, static_cast<int>(twos) - Fine);
    }
    difference = number - ((whole * PowerOf30(exponent)) << Fine);
    double fraction = mpz_get_d_2exp(&twos, difference.get_mpz_t());
    fraction /= mpz_get_d_2exp(&powerTwos, PowerOf30(exponent).get_mpz_t());
    return std::ldexp(fraction, static_cast<int>(twos - powerTwos) - Fine);
}

// What the search below finds of the texts of a value (above 0): the
// shortest text both ways of reading take back among the mantissas the
// writer is held to, and beyond them; the fewest digits that hold the value.
struct TSearch {
    std::string InReach, Beyond;
    int FewestDigits = 0;
    // The fewest digits, up to 13, of which the point form of a mantissa in
    // reach is one that FractionReading takes back; 0 for none.
    int FractionTakesBack = 0;
};

// Mantissas of each number of digits from 1 to 17, 40 on either side of the
// nearest at the exponent of that many digits and at the exponents beside it
// (near a power of 30 both give numbers of that many digits, the one from
// below, the other from above), those that round to the value taken. Of each
// number of digits up to 16 the 64 nearest by exact distance are in reach: a
// mantissa whose rank a tie or one of those not looked at could change is
// beyond. Each mantissa's texts: its digits, with their trailing zeros, and
// the point form with one digit before the point, trailing zeros kept (the
// texts of the mantissa without them are those of fewer digits). Texts of
// Below characters or more are not looked at.
TSearch SearchTexts(double value, std::size_t below) {
    TSearch search;
    const mpz_class exact = Whole(value), lowEnd = (exact + Whole(std::nextafter(value, 0.0))) / 2;
    const mpz_class highEnd =
        (exact + (value == DBL_MAX ? mpz_class(1) << (1024 + Fine) : Whole(std::nextafter(value, HUGE_VAL)))) / 2;
    // A mantissa at a halfway point rounds to the value where it is even.
    const bool even = (std::bit_cast<std::uint64_t>(value) & 1) == 0;
    const int magnitude = static_cast<int>(std::floor(std::log(value) / std::log(30.0)));
    const auto offer = [&](std::string& best, const std::string& text) {
        if (text.size() < below && (best.empty() || text.size() < best.size()) && DigitsReading(text) == value &&
            FractionReading(text) == value)
            best = text;
    };
    struct TMantissa {
        TDigits Digits;
        int Exponent;
        long double Distance; // in units of 30^(first exponent)
    };
    std::vector<TMantissa> mantissas;
    const mpz_class twice = 2 * exact;
    mpz_class from, to, center;
    for (int count = 1; count <= 17; ++count) {
        const int first = magnitude - count;
        // The shortest text of so many digits at these exponents.
        int shortest = count + 2;
        for (int exponent = first; exponent <= first + 2; ++exponent)
            shortest = std::min(shortest, count + std::min(ExponentLength(exponent),
                                                           (count > 1) + ExponentLength(exponent + count - 1)));
        if (static_cast<std::size_t>(shortest) >= below)
            continue;
        mantissas.clear();
        // Mantissas not looked at lie at least this far off.
        long double unseen = HUGE_VALL;
        const mpz_class lowest = PowerOf30(count - 1), highest = PowerOf30(count) - 1;
        for (int exponent = first; exponent <= first + 2; ++exponent) {
            if (!InUnits(from, lowEnd, exponent) || !even)
                ++from;
            if (InUnits(to, highEnd, exponent) && !even)
                --to;
            from = std::max(from, lowest);
            to = std::min(to, highest);
            if (from > to)
                continue;
            // floor(scaled + 1/2) = floor((floor(2 * scaled) + 1) / 2)
            InUnits(center, twice, exponent);
            center = std::clamp(mpz_class((center + 1) / 2), lowest, highest);
            const long double scale = std::pow(30.0L, exponent - first);
            if (from < center - 40 || to > center + 40)
                unseen = std::min(unseen, 40 * scale);
            const long double rest = Beyond(exact, exponent, center);
            const TDigits middle = DigitsOf(center);
            const TDigits last = DigitsOf(std::min(to, mpz_class(center + 40)));
            for (TDigits digits = DigitsOf(std::max(from, mpz_class(center - 40))); digits <= last; ++digits)
                mantissas.push_back(
                    {digits, exponent,
                     std::fabs(static_cast<long double>(static_cast<long long>(digits - middle)) - rest) * scale});
        }
        if (mantissas.empty())
            continue;
        if (search.FewestDigits == 0)
            search.FewestDigits = count;
        std::sort(mantissas.begin(), mantissas.end(),
                  [](const TMantissa& a, const TMantissa& b) { return a.Distance < b.Distance; });
        for (std::size_t rank = 0; rank < mantissas.size(); ++rank) {
            const TMantissa& m = mantissas[rank];
            const bool inReach = count <= 16 && rank < 64 && m.Distance * (1 + 1e-12L) < unseen &&
                                 (mantissas.size() <= 64 || m.Distance * (1 + 1e-12L) < mantissas[64].Distance);
            std::string& best = inReach ? search.InReach : search.Beyond;
            const int pointExponent = m.Exponent + count - 1;
            const std::size_t shortest = static_cast<std::size_t>(
                count + std::min(ExponentLength(m.Exponent), (count > 1) + ExponentLength(pointExponent)));
            const bool fractionSought = inReach && count <= 13 && search.FractionTakesBack == 0;
            if ((shortest >= below || (!best.empty() && shortest >= best.size())) && !fractionSought)
                continue;
            const std::string digits = Base30Digits(m.Digits);
            const std::string plainForm = digits + ExponentText(m.Exponent);
            // Taking the digits as one number, the point form is read as the
            // plain one; only readers adding up the fraction tell them apart.
            const bool digitsTakeBack = DigitsReading(plainForm) == value;
            if (!digitsTakeBack && !fractionSought)
                continue;
            const std::string pointForm =
                digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + ExponentText(pointExponent);
            if (digitsTakeBack) {
                offer(best, plainForm);
                offer(best, pointForm);
            }
            if (fractionSought && FractionReading(pointForm) == value)
                search.FractionTakesBack = count;
        }
    }
    return search;
}

std::string Base30(double whole) {
    return (whole < 0 ? "-" : "") + Base30Digits(static_cast<TDigits>(std::fabs(whole)));
}

// Values whose writer's text is longer than one both ways of reading take
// back that lies beyond the mantissas the writer is held to, or is not read
// alike where such a text is.
int OutOfReach = 0;
// Values none of whose texts in reach is read alike, written in a point form
// of up to 13 digits that FractionReading takes back, from beyond them.
int FractionOutOfReach = 0;

// Each number exact, in 16 digits at most; whole numbers up to 2^53 digit for
// digit. Others, where the 64 mantissas of some number of digits nearest to
// it have a text both ways of reading in doubles take back, in such a text
// and no longer than the shortest of those; else in the point form of the
// fewest digits, up to 13, that FractionReading takes back among those
// mantissas, or, where none is, of no more digits than the fewest that hold
// it. PortableNumberReadAlike says which.
void ExpectWellWritten(double value) {
    const std::string text = PortableNumber(value);
    char buffer[PortableNumberSize];
    ASSERT_EQ(std::string(buffer, PortableNumber(value, buffer)), text);
    const std::string shown = Shown(value) + " as " + text;
    EXPECT_TRUE(RoundsTo(text, value)) << shown;
    EXPECT_LE(DigitCount(text), 16) << shown;
    const bool readAlike = DigitsReading(text) == value && FractionReading(text) == value;
    EXPECT_EQ(KVTstatExport::PortableNumberReadAlike(value), readAlike) << shown;
    const double magnitude = std::fabs(value);
    if (magnitude == std::floor(magnitude) && magnitude <= 9007199254740992.0) {
        EXPECT_EQ(text, Base30(value));
        return;
    }
    const std::size_t length = text.size() - std::signbit(value);
    const TSearch search = SearchTexts(magnitude, readAlike ? length : std::string::npos);
    if (!search.InReach.empty()) {
        EXPECT_TRUE(readAlike) << shown << ", where both ways of reading take back " << search.InReach;
        EXPECT_LE(length, search.InReach.size())
            << shown << ", where both ways of reading take back " << search.InReach;
        return;
    }
    OutOfReach += !search.Beyond.empty();
    if (readAlike)
        return;
    const PortableReaders::TParts parts = PortableReaders::Parts(text);
    EXPECT_EQ(parts.Whole.size(), 1u) << shown << ": not a point form";
    if (search.FractionTakesBack == 0) {
        // Such a point form further off binds no writer either.
        if (FractionReading(text) == value && DigitCount(text) <= 13) {
            ++FractionOutOfReach;
            return;
        }
        EXPECT_LE(DigitCount(text), search.FewestDigits) << shown;
        return;
    }
    EXPECT_EQ(FractionReading(text), value)
        << shown << ": FractionReading takes back a point form of " << search.FractionTakesBack << " digits";
    EXPECT_LE(DigitCount(text), search.FractionTakesBack) << shown;
}

// Points of choice: the shortest text both ways of reading take back, with a
// point or without, trailing zeros kept where readers need them; else the
// point form of the fewest digits (up to 13) that readers adding up the
// fraction take back, or, where there are none, of the fewest that hold the
// number. Where several texts are as short, Only is false: the text is one of
// them, and the writer's is as long and read alike.
TEST(PortableNumber, ChoosesTheDigitsReadersTakeBack) {
    const double PowerOf30Below = std::pow(30.0, -215); // subnormal, 2.623795e-318
    const struct {
        double Value;
        const char* Text;
        bool Only;
    } cases[] = {
        {0.1, "3-1", true},
        {0.5, "F-1", true},
        // "1RL-1" is read as the double below.
        {57.7, "1RL0-2", true},
        {4892.84, "5D2P6-2", true},
        {761.53, "PBFR-2", true},
        {1e-05, "83-5", true},
        // "DO-1" is read as the double below, "D.O" so by one way of reading.
        {13.8, "D.O0", true},
        // Shorter with the point than with an exponent.
        {2.8184664023873243, "2.OGIHNHA69L4", false},
        {1.6138797048674136, "1.ICEMGOPDF93", true},
        {0.2347419710674251, "7180TQR7A3P5K-D", false},
        {9007199254740994.0, "F7IBOFTROD4", true},
        {1e17, "5JAFNL7DDL3A", false},
        {4.4210225614320966e+241, "7EP8M9T8MF07+52", true},
        {7.251131108456074e-226, "7798K578HEDP-5E", false},
        // Of 13 digits far from the nearest, more than 32 units off.
        {3.1268988418667742, "3.3O681PLINLBT", false},
        {0.45421612139199136, "DINP1MEP8GTH0-D", false},
        {0.40893255513442955, "C815B2KNKT9G0-D", false},
        {0.20061314403823277, "60GGJC03EG290-D", false},
        // Of 14 to 16 digits: no fewer digits are read back both ways.
        {0.23474197106742506, "7180TQR7A3OKRB-E", false},
        {1.6418139856739937, "1.J7IT9PGKL6GJDF", false},
        {DBL_MAX, "A9E17IR6IFL+6I", true},
        // Subnormals: one digit times a power of 30 both ways of reading take
        // back, though the powers of 30 beside them are not exact doubles.
        {DBL_TRUE_MIN, "1-79", true},
        {PowerOf30Below, "1-75", true},
        // None both take back: readers adding up the fraction take back the
        // one above 30^-215, none of up to 13 digits the one below.
        {std::nextafter(PowerOf30Below, HUGE_VAL), "1.0001-75", false},
        {std::nextafter(PowerOf30Below, 0.0), "T.TTS-76", false},
        {-1.1352904205810249e-307, "-1.TAIF3AT894F-6S", false},
    };
    for (const auto& [value, text, only] : cases) {
        const std::string written = PortableNumber(value);
        if (only) {
            EXPECT_EQ(written, text) << Shown(value);
        }
        EXPECT_EQ(written.size(), std::string(text).size())
            << Shown(value) << " as " << written << ", not like " << text;
        const bool readAlike = DigitsReading(text) == value && FractionReading(text) == value;
        EXPECT_EQ(DigitsReading(written) == value && FractionReading(written) == value, readAlike)
            << Shown(value) << " as " << written;
        ExpectWellWritten(value);
    }
    EXPECT_EQ(FractionReading(PortableNumber(std::nextafter(PowerOf30Below, HUGE_VAL))),
              std::nextafter(PowerOf30Below, HUGE_VAL));
    EXPECT_EQ(FractionReading(PortableNumber(-1.1352904205810249e-307)), -1.1352904205810249e-307);
    EXPECT_EQ(FractionReading(PortableNumber(0.20061314403823277)), 0.20061314403823277);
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
        // Subnormals of every count of bits and normals below 1e-300, where
        // the powers of 30 readers multiply by lose their precision.
        {"subnormals and the lowest normals",
         [&] {
             const std::uint64_t sign = random() & 0x8000000000000000u;
             std::uint64_t bits = 0;
             if (random() % 2 == 0)
                 while (bits == 0)
                     bits = random() >> (12 + random() % 52);
             else
                 bits = (1 + random() % 78) << 52 | random() >> 12;
             return std::bit_cast<double>(sign | bits);
         }},
    };
    const auto failedParts = [] {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    };
    constexpr int Samples = 2000;
    for (const auto& [kind, next] : kinds) {
        SCOPED_TRACE(kind);
        OutOfReach = FractionOutOfReach = 0;
        // The first value of each kind that fails, if any.
        const int failed = failedParts();
        for (int i = 0; i < Samples && failedParts() == failed; ++i)
            ExpectWellWritten(next());
        // Texts beyond the 64 nearest mantissas bind no writer, but a reader
        // of the log sees how many values have or take one.
        std::cout << kind << ": " << OutOfReach << " of " << Samples
                  << " values have a shorter text both ways of reading take back only beyond the 64 nearest "
                     "mantissas; "
                  << FractionOutOfReach << " written in a point form FractionReading takes back from there\n";
    }
}

} // namespace
