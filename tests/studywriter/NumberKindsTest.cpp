// The doubles study-writer --numbers writes: each kind, by its name, within
// its band, and the same for the same seed.

#include "studywriter/Fixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using StudyWriter::TNumberKind;

// How many ulps apart two positive doubles are.
std::int64_t Ulps(double a, double b) {
    // For positive doubles the bit patterns are ordered like the values, so their difference
    // counts the representable steps between them. The result is negative when a is below b.
    return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(a) - std::bit_cast<std::uint64_t>(b));
}

struct TKindCase {
    const char* Name;
    std::function<bool(double)> InBand;
    bool BothSigns;
};

// For each named kind, 10000 seeds must all land in the band, never equal system-missing, and
// repeat bit for bit for the same seed.
TEST(NumberKinds, EachNameDrawsItsBandAlike) {
    const TKindCase cases[] = {
        {"weights", [](double x) { return x >= 0.2 && x < 3.2; }, false},
        {"uniform", [](double x) { return x >= 0.3 && x < 2.5; }, false},
        {"doubles", [](double x) { return std::isfinite(x); }, true},
        {"big-wholes", [](double x) { return x >= 0x1p53 && x < 0x1p1015 && x == std::floor(x); }, false},
        {"subnormals", [](double x) { return x != 0 && std::fabs(x) < 0x1p-996; }, true},
        {"band-966", [](double x) { return std::fabs(x) >= 0x1p-966 && std::fabs(x) < 0x1p-962; }, true},
        {"top-subnormals", [](double x) { return std::fabs(x) >= 0x1p-1023 && std::fabs(x) < DBL_MIN; }, true},
        {"lowest-normals", [](double x) { return std::fabs(x) >= DBL_MIN && std::fabs(x) < 0x1p-1019; }, true},
        {"near-max", [](double x) { return std::fabs(x) >= 0x1p1023 && std::isfinite(x); }, true},
        {"decimals-ulps",
         [](double x) {
             // The nearest two-decimal value must lie from 0.01 to 199.99, with x 1 to 3 ulps away
             // from it.
             const double decimal = std::round(x * 100) / 100;
             const std::int64_t apart = std::llabs(Ulps(x, decimal));
             return decimal >= 0.01 && decimal <= 199.99 && apart >= 1 && apart <= 3;
         },
         false},
        {"one-ulps", [](double x) { return std::llabs(Ulps(x, 1.0)) >= 1 && std::llabs(Ulps(x, 1.0)) <= 1000; }, false},
    };
    for (const TKindCase& kindCase : cases) {
        SCOPED_TRACE(kindCase.Name);
        TNumberKind kind{};
        ASSERT_TRUE(StudyWriter::NumberKindNamed(kindCase.Name, kind));
        int negative = 0;
        for (std::uint64_t seed = 0; seed < 10000; ++seed) {
            const double value = StudyWriter::NumberOfKind(kind, seed);
            ASSERT_TRUE(kindCase.InBand(value)) << std::hexfloat << value << " of seed " << seed;
            ASSERT_NE(value, StudyWriter::SysMissing) << "seed " << seed;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(value),
                      std::bit_cast<std::uint64_t>(StudyWriter::NumberOfKind(kind, seed)));
            // Kinds marked BothSigns must give over 4000 negatives in 10000 draws; the others must
            // give none.
            negative += std::signbit(value);
        }
        if (kindCase.BothSigns)
            EXPECT_GT(negative, 4000);
        else
            EXPECT_EQ(negative, 0);
    }
    TNumberKind kind{};
    // A name that is not a kind's name, here "band", is refused.
    EXPECT_FALSE(StudyWriter::NumberKindNamed("band", kind));
}

// The bands' edges are drawn too: every exponent of a band, the largest
// values a study holds (DBL_MAX stands for system-missing), both directions
// of the moves.
TEST(NumberKinds, BandsReachTheirEdges) {
    bool exponents[4] = {}, max = false, belowMax = false, below = false, above = false;
    for (std::uint64_t seed = 0; seed < 10000; ++seed) {
        // The logb of a band-966 value is -966 to -963, so adding 966 maps it to slots 0 to 3.
        exponents[std::ilogb(StudyWriter::NumberOfKind(TNumberKind::Band966, seed)) + 966] = true;
        const double large = StudyWriter::NumberOfKind(TNumberKind::NearMax, seed);
        // Only -DBL_MAX can count as reaching the maximum magnitude here.
        max = max || large == -DBL_MAX;
        belowMax = belowMax || large == std::nextafter(DBL_MAX, 0.0);
        const double one = StudyWriter::NumberOfKind(TNumberKind::OneUlps, seed);
        below = below || one < 1;
        above = above || one > 1;
    }
    EXPECT_TRUE(exponents[0] && exponents[1] && exponents[2] && exponents[3]);
    EXPECT_TRUE(max && belowMax);
    EXPECT_TRUE(below && above);
}

} // namespace
