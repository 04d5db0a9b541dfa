// The order of frequency rows under each sort order, with and without
// missing values at the end.

#include "StatisticsFixture.h"
#include "views/statistics/CategoryFrequencyOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Dravono::TStatisticsOptions;
using Statistics::TCategoryFrequency;

// A numeric row; its name goes into Text, which numeric rows never compare.
TCategoryFrequency Num(const std::string& name, double value, const std::string& label = "", double n = 1,
                       double wn = -1, bool missing = false) {
    // Fills every field a numeric row compares on; the test name goes into Text only so that
    // Sorted can read each row back, and the default WN of -1 is what the unweighted case below
    // relies on.
    TCategoryFrequency row;
    row.Text = name;
    row.Value = value;
    row.Label = label;
    row.N = n;
    row.WN = wn;
    row.Missing = missing;
    return row;
}

// A text row with a count of 1 and Value left at its default, so text rows order by Text alone;
// Text("XX", true) makes a user-missing text.
TCategoryFrequency Text(const std::string& text, bool missing = false) {
    TCategoryFrequency row;
    row.IsText = true;
    row.Text = text;
    row.N = 1;
    row.Missing = missing;
    return row;
}

// Takes the rows by value so each case sorts its own copy, then returns only the names, which
// makes the expected lists short and a wrong order easy to read in the failure message.
std::vector<std::string> Sorted(std::vector<TCategoryFrequency> rows, int sorting, bool missingAtEnd) {
    // A stable sort keeps rows the comparator calls equal in their given order, which the
    // unknown-order and NaN cases depend on: "nan" stays ahead of "nan2".
    std::stable_sort(rows.begin(), rows.end(),
                     Statistics::TCategoryFrequencyOrder(sorting, missingAtEnd));
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row.Text.GetValue());
    return names;
}

} // namespace

// Each case names the tie it exercises: in the descending case the valid rows go 3, 1, then the
// missing rows 9, 8 and "sm" last because MissingAtEnd is set; in the label-descending case "b"
// precedes label "a", and of the two "a" rows with value 1, "small" (N 2) comes before "big" (N
// 5).
TEST(CategoryFrequencyOrderTest, SortOrdersWithTheirSecondAndThirdKeys) {
    // A quiet NaN as a case value, to show that NaN lands after 1 and 2 under ascending value
    // order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* Name;
        std::vector<TCategoryFrequency> Rows;
        int Sorting;
        bool MissingAtEnd;
        std::vector<std::string> Expected;
    } cases[] = {
        {"system-missing last by value, user-missing among the valid",
         {Num("sm", SM, "", 1, -1, true), Num("9", 9, "", 1, -1, true), Num("1", 1), Num("2", 2)},
         TStatisticsOptions::VALUE_ASCENDING, false, {"1", "2", "9", "sm"}},
        {"descending with missing values at the end",
         {Num("sm", SM, "", 1, -1, true), Num("8", 8, "", 1, -1, true), Num("1", 1), Num("9", 9, "", 1, -1, true),
          Num("3", 3)},
         TStatisticsOptions::VALUE_DESCENDING, true, {"3", "1", "9", "8", "sm"}},
        {"label descending: same label and value, smaller N first",
         {Num("big", 1, "a", 5), Num("small", 1, "a", 2), Num("b", 0, "b")},
         TStatisticsOptions::LABEL_DESCENDING, false, {"b", "small", "big"}},
        {"N descending: same count and value, labels ascending",
         {Num("y", 1, "y", 3), Num("x", 1, "x", 3), Num("top", 0, "z", 4)},
         TStatisticsOptions::N_DESCENDING, false, {"top", "x", "y"}},
        {"unlabelled rows before labelled ones",
         {Num("l", 1, "Label"), Num("u", 2, "")},
         TStatisticsOptions::LABEL_ASCENDING, false, {"u", "l"}},
        {"WN ascending on an unweighted table falls back to value, then label",
         {Num("3", 3, "", 9), Num("1b", 1, "b", 1), Num("1a", 1, "a", 7)},
         TStatisticsOptions::WN_ASCENDING, false, {"1a", "1b", "3"}},
        {"WN descending",
         {Num("low", 1, "", 1, 0.5), Num("high", 2, "", 1, 7.5)},
         TStatisticsOptions::WN_DESCENDING, false, {"high", "low"}},
        {"dates as text: a year alone before its months",
         {Text("2004-01"), Text("2003-12-31"), Text("2004")},
         TStatisticsOptions::VALUE_ASCENDING, false, {"2003-12-31", "2004", "2004-01"}},
        {"texts byte-wise on unsigned bytes, the empty text as system-missing row",
         {Text(""), Text("\xC3\x84"), Text("Z"), Text("XX", true)},
         TStatisticsOptions::VALUE_ASCENDING, true, {"Z", "\xC3\x84", "XX", ""}},
        {"unknown sort order: grouped by missing rank in produced order",
         {Num("sm", SM, "", 1, -1, true), Num("2", 2), Num("m", 9, "", 1, -1, true), Num("1", 1)},
         99, true, {"2", "1", "m", "sm"}},
        {"NaN sorts after every number",
         {Num("nan", nan), Num("2", 2), Num("nan2", nan), Num("1", 1)},
         TStatisticsOptions::VALUE_ASCENDING, false, {"1", "2", "nan", "nan2"}},
    };
    // EXPECT_EQ, not ASSERT, so one failing case still lets the others run; the case name streamed
    // after it tells which one failed.
    for (const TCase& c : cases)
        EXPECT_EQ(Sorted(c.Rows, c.Sorting, c.MissingAtEnd), c.Expected) << c.Name;
}
