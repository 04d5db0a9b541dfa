// Whole-variable reads walk the cases in runs that cover every case once,
// end at the last case even for the largest count, and stop when asked.
#include "export/CaseRuns.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

using KVTstatExport::CaseRunLength;
using KVTstatExport::ForEachCaseRun;

TEST(CaseRuns, CoverEveryCaseOnceUpToTheLargestCount) {
    for (const int count : {0, 1, CaseRunLength - 1, CaseRunLength, CaseRunLength + 1, INT_MAX}) {
        SCOPED_TRACE(count);
        long long covered = 0;
        int expectedFirst = 0, runs = 0;
        ForEachCaseRun(count, [&](int first, int last) {
            EXPECT_EQ(first, expectedFirst);
            EXPECT_LE(last - first + 1, CaseRunLength);
            covered += last - first + 1;
            expectedFirst = last + 1 == INT_MAX ? -1 : last + 1;
            ++runs;
        });
        EXPECT_EQ(covered, count);
        EXPECT_EQ(runs, (static_cast<long long>(count) + CaseRunLength - 1) / CaseRunLength);
    }
}

TEST(CaseRuns, AUseThatAnswersFalseEndsTheWalk) {
    std::vector<std::pair<int, int>> seen;
    ForEachCaseRun(5 * CaseRunLength, [&](int first, int last) {
        seen.emplace_back(first, last);
        return seen.size() < 2;
    });
    const std::vector<std::pair<int, int>> expected = {{0, CaseRunLength - 1}, {CaseRunLength, 2 * CaseRunLength - 1}};
    EXPECT_EQ(seen, expected);
}

} // namespace
