// The powers of 30 that scale a double to the digits of a .por number, held
// against exact ones in GMP.
#include "export/spss/DoubleInBase30.h"
#include "export/spss/PowersOf30.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace KVTstatExport;

mpz_class Wide(TUint128 value) {
    mpz_class high(static_cast<unsigned long>(value >> 64)), low(static_cast<unsigned long>(value));
    return (high << 64) + low;
}

TUint128 Narrow(const mpz_class& value) {
    const mpz_class high = value >> 64, low = value - (high << 64);
    return (TUint128(high.get_ui()) << 64) | low.get_ui();
}

mpq_class ExactPower(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 30, static_cast<unsigned long>(std::abs(exponent)));
    mpq_class exact = exponent >= 0 ? mpq_class(power) : mpq_class(1, power);
    exact.canonicalize();
    return exact;
}

mpq_class TimesTwoTo(mpq_class value, int exponent) {
    if (exponent >= 0)
        value *= mpq_class(mpz_class(1) << exponent);
    else
        value /= mpq_class(mpz_class(1) << -exponent);
    return value;
}

// Each power is never above 30^k and below it by less than 2^-126 of it,
// which the fixed-point margin of Scaled counts on.
TEST(PowersOf30, BinaryPowersAreAtMostTwoToTheMinus126BelowTheExactOnes) {
    for (int k = -PowerOf30Reach; k <= PowerOf30Reach; ++k) {
        const TBinaryPower& power = BinaryPowerOf30(k);
        ASSERT_EQ(power.Mantissa >> 127, 1u) << "30^" << k;
        const mpq_class got = TimesTwoTo(mpq_class(Wide(power.Mantissa)), power.Exponent), exact = ExactPower(k);
        EXPECT_LE(got, exact) << "30^" << k;
        EXPECT_LT(TimesTwoTo(exact - got, 126), exact) << "30^" << k;
    }
    for (int count = 0; count <= 17; ++count)
        EXPECT_EQ(Wide(WholePowerOf30(count)), ExactPower(count).get_num()) << "30^" << count;
}

// Scaled gives a double, or a point between two, in units of 30^e as a fixed-
// point figure never above the exact one and within ScaledMargin of it;
// Compare tells exactly on which side of the point a base-30 number lies.
TEST(PowersOf30, ScaledFiguresAndComparisonsAreExactWithinTheirMargin) {
    const std::pair<TDyadic, int> cases[] = {
        {{1, -1075}, -220},                            // half the lowest subnormal
        {{(std::uint64_t(1) << 55) - 1, -1077}, -220}, // between two subnormals
        {{(std::uint64_t(1) << 53) - 1, 971}, 196},    // the largest double
        {{(std::uint64_t(1) << 54) + 1, -54}, -12},    // beside 1
        {{6004799503160661, -54}, -12},                // 1/3
        {{1946195068359375, 13}, 0},                   // 30^13, 15^13 * 2^13
        {{1946195068359375, 13}, 1},
    };
    for (const auto& [point, exponent] : cases)
        for (int fraction : {49, 64}) {
            const std::string shown = std::to_string(point.Mantissa) + " * 2^" + std::to_string(point.Exponent) +
                                      " in 30^" + std::to_string(exponent);
            const mpq_class exact = TimesTwoTo(mpq_class(point.Mantissa), point.Exponent) / ExactPower(exponent);
            const mpq_class got = TimesTwoTo(mpq_class(Wide(Scaled(point, exponent, fraction))), -fraction);
            EXPECT_LE(got, exact) << shown;
            EXPECT_LT(TimesTwoTo(exact - got, fraction), mpq_class(Wide(ScaledMargin))) << shown;
            const mpz_class below = exact.get_num() / exact.get_den();
            EXPECT_EQ(Compare(Narrow(below), exponent, point), below == exact ? 0 : -1) << shown;
            EXPECT_EQ(Compare(Narrow(below) + 1, exponent, point), 1) << shown;
        }
}

} // namespace
