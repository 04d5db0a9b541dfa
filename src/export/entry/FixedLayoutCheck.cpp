#include "export/entry/FixedLayoutCheck.h"

#include "study/Dataset.h"
#include "study/variables/Missing.h"
#include "study/variables/Variable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace DatasetIO {

namespace {

struct TColumn {
    int Start;
    int Width;
    int Index;
};

std::string Number(int index) { return std::to_string(index + 1); }

// The largest column or width a layout can give: the one below the "not set" value.
constexpr int LargestColumn = 2147483646;

// A column number read from 32 bits: beyond LargestColumn it reads negative,
// or as the "not set" value, which the checks below take first.
bool IsBeyondLimit(int value) { return value < 0; }

std::string BeyondLimit(const char* what, int value, const Dravono::TVariable& variable, int index) {
    return "The " + std::string(what) + " " + std::to_string(static_cast<std::uint32_t>(value)) + " of variable " +
           variable.GetName().GetValue() + " (index " + Number(index) + ") is beyond the largest " + what +
           " a layout can hold, " + std::to_string(LargestColumn) + ".";
}

} // namespace

std::string CheckFixedFormatLayout(const Dravono::TDataset& dataset) {
    const int count = dataset.VarCount();
    for (int i = 0; i < count; ++i) {
        const Dravono::TVariable& variable = dataset.GetVarAtIndex(i);
        if (IsIntMissing(variable.GetWidth()))
            return "Width of field is undefined for variable at index " + Number(i) + ".";
        if (IsBeyondLimit(variable.GetWidth()))
            return BeyondLimit("width", variable.GetWidth(), variable, i);
        if (variable.GetType() == Dravono::TVariable::DATE && variable.GetWidth() != 10)
            return "Width must be 10 for date variables. Variable index=" + Number(i) + ".";
    }
    // The columns in one array sorted by start, not a tree of 20,000 nodes:
    // the variables up to the first without a usable start column.
    std::vector<TColumn> columns;
    columns.reserve(static_cast<std::size_t>(count));
    int unusable = count;
    for (int i = 0; i < count && unusable == count; ++i) {
        const Dravono::TVariable& variable = dataset.GetVarAtIndex(i);
        const int start = variable.GetStartPos();
        if (IsIntMissing(start) || IsBeyondLimit(start))
            unusable = i;
        else
            columns.push_back({start, variable.GetWidth(), i});
    }
    std::sort(columns.begin(), columns.end(), [](const TColumn& a, const TColumn& b) {
        return a.Start != b.Start ? a.Start < b.Start : a.Index < b.Index;
    });
    // The first variable, in dataset order, whose start an earlier one has.
    const TColumn* taken = nullptr;
    const TColumn* repeated = nullptr;
    for (std::size_t k = 1; k < columns.size(); ++k) {
        const bool second =
            columns[k].Start == columns[k - 1].Start && (k < 2 || columns[k - 2].Start != columns[k].Start);
        if (second && (!repeated || columns[k].Index < repeated->Index)) {
            taken = &columns[k - 1];
            repeated = &columns[k];
        }
    }
    if (repeated)
        return "There already exists a variable at index " + Number(taken->Index) +
               " with start column=" + std::to_string(repeated->Start) + ". Variable index=" + Number(repeated->Index) +
               ".";
    if (unusable < count) {
        const Dravono::TVariable& variable = dataset.GetVarAtIndex(unusable);
        const int start = variable.GetStartPos();
        if (IsIntMissing(start))
            return "Start column is undefined for variable at index " + Number(unusable) + ".";
        return BeyondLimit("start column", start, variable, unusable);
    }
    for (std::size_t k = 1; k < columns.size(); ++k)
        if (static_cast<long long>(columns[k].Start) <
            static_cast<long long>(columns[k - 1].Start) + columns[k - 1].Width)
            return "The variables at index " + Number(columns[k - 1].Index) + " and index " + Number(columns[k].Index) +
                   " overlaps.";
    return "";
}

} // namespace DatasetIO
