#include "export/entry/FixedLayoutCheck.h"

#include "study/Dataset.h"
#include "study/variables/Missing.h"
#include "study/variables/Variable.h"

#include <cstdint>
#include <map>
#include <string>

namespace DatasetIO {

namespace {

struct TVarInfo {
    int Width;
    int Index;
};

std::string Number(int index) {
    return std::to_string(index + 1);
}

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
    std::map<int, TVarInfo> columns;
    for (int i = 0; i < count; ++i) {
        const Dravono::TVariable& variable = dataset.GetVarAtIndex(i);
        const int start = variable.GetStartPos();
        if (IsIntMissing(start))
            return "Start column is undefined for variable at index " + Number(i) + ".";
        if (IsBeyondLimit(start))
            return BeyondLimit("start column", start, variable, i);
        auto found = columns.find(start);
        if (found != columns.end())
            return "There already exists a variable at index " + Number(found->second.Index) +
                   " with start column=" + std::to_string(start) + ". Variable index=" + Number(i) + ".";
        columns.emplace(start, TVarInfo{variable.GetWidth(), i});
    }
    const std::pair<const int, TVarInfo>* before = nullptr;
    for (const auto& entry : columns) {
        if (before && static_cast<long long>(entry.first) <
                          static_cast<long long>(before->first) + before->second.Width)
            return "The variables at index " + Number(before->second.Index) + " and index " +
                   Number(entry.second.Index) + " overlaps.";
        before = &entry;
    }
    return "";
}

} // namespace DatasetIO
