/*
 * Checks that ToString writes int and 64-bit integers, including both extremes, as bare decimal
 * digits with no separators.
 */
#include "foundation/ToString.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>

TEST(ToStringTest, WritesPlainDecimalDigits) {
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-1), "-1");
    EXPECT_EQ(ToString(INT_MAX), "2147483647");
    EXPECT_EQ(ToString(INT_MIN), "-2147483648");
    EXPECT_EQ(ToString(std::int64_t(2147483648LL)), "2147483648");
    EXPECT_EQ(ToString(INT64_MIN), "-9223372036854775808");
}

TEST(ToStringTest, IgnoresTheGlobalLocalesGrouping) {
    // Keeps the current global locale so it can be put back. If the grouping locale cannot be
    // built, the test is skipped and the global locale was never changed.
    std::locale previous;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    EXPECT_EQ(ToString(std::int64_t(1234567)), "1234567");
    EXPECT_EQ(ToString(1234567), "1234567");
    std::locale::global(previous);
}
