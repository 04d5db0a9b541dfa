#pragma once

// Whole-variable reads in runs of cases, so that memory stays the same
// whatever the number of cases.

#include <algorithm>
#include <type_traits>
#include <vector>

namespace KVTstatExport {

// Cases read in one call.
constexpr int CaseRunLength = 65536;

// Calls Use(first, last) for consecutive runs of at most CaseRunLength cases
// of [0, caseCount); a Use that returns bool stops the walk with false. The
// bounds never pass INT_MAX, whatever the count.
template <class TUse>
void ForEachCaseRun(int caseCount, TUse use) {
    for (int first = 0; first < caseCount;) {
        const int last = first + std::min(CaseRunLength, caseCount - first) - 1;
        if constexpr (std::is_void_v<std::invoke_result_t<TUse, int, int>>)
            use(first, last);
        else if (!use(first, last))
            return;
        first = last + 1;
    }
}

// Reads the runs of a variable with GetValues(first, last, values) and hands
// each to Use; stops early when Use returns false.
template <typename TVariable, typename TUse>
void ForEachValueRun(const TVariable& variable, int caseCount, std::vector<double>& values, TUse use) {
    ForEachCaseRun(caseCount, [&](int first, int last) {
        variable.GetValues(first, last, values);
        return use(values);
    });
}

} // namespace KVTstatExport
