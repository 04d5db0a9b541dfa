/*
 * Checks the sentinels that mark missing data: the largest finite double for numbers, the largest
 * 32-bit integer for integers and an empty string for text. It also checks that study exceptions
 * carry their message, class name and raising function.
 */
#include "study/Exceptions.h"
#include "study/variables/Missing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Missing, SystemMissingIsTheLargestDoubleByEquality) {
    EXPECT_EQ(GetSysMissing(), 1.7976931348623157e+308);
    EXPECT_TRUE(IsSysMissing(1.7976931348623157e+308));
    EXPECT_FALSE(IsSysMissing(std::numeric_limits<double>::infinity()));
    // The double one step below the sentinel is not missing, so the test is exact equality and not
    // a range.
    EXPECT_FALSE(IsSysMissing(std::nextafter(GetSysMissing(), 0.0)));
    EXPECT_FALSE(IsSysMissing(std::nan("")));
}

TEST(Missing, IntegerTextAndNotSet) {
    EXPECT_EQ(GetIntMissing(), 2147483647);
    EXPECT_TRUE(IsIntMissing(2147483647));
    EXPECT_FALSE(IsIntMissing(2147483646));
    EXPECT_FALSE(IsIntMissing(-2147483647 - 1));
    EXPECT_TRUE(IsStringMissing(TUnicode()));
    EXPECT_FALSE(IsStringMissing(TUnicode(" ")));
}

TEST(StudyExceptions, RecordTheirClassFunctionAndMessage) {
    try {
        Dravono::InvalidFile("Case capacity is less than case count.");
        FAIL();
    } catch (const Dravono::EInvalidFile& error) {
        EXPECT_STREQ(error.what(), "Case capacity is less than case count.");
        EXPECT_EQ(error.GetExceptionInfo().GetExceptionName(), "Dravono::EInvalidFile");
        // The function recorded is the helper that threw, InvalidFile, not the exception class.
        EXPECT_EQ(error.GetExceptionInfo().GetFunction(), "InvalidFile");
    }
    EXPECT_THROW(Dravono::OutOfDiskSpace(), Dravono::EOutOfDiskSpace);
}
