/*
 * Shared helpers of the dataset module: missing-value markers, today's date and the variable-name
 * rule, whose checks raise EDatasetError through InvalidOp.
 */
#include "kvtstat/Module.h"

#include "kvtstat/Errors.h"

#include <cctype>
#include <ctime>

namespace KVTstat {

double SysMiss() { return SysMissValue; }

bool IsSysMiss(double value) { return value == SysMissValue; }

// 2147483647, the largest int32.
int IntNotSet() { return std::numeric_limits<std::int32_t>::max(); }

bool IsIntNotSet(int value) { return value == IntNotSet(); }

bool IsEmptyText(const std::string& text) { return text.empty(); }

TDate Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TDate date;
    // tm_year counts from 1900 and tm_mon from 0, so tm_year 124 with tm_mon 2 gives 2024-03. Set
    // raises for a year outside 1601 to 9999.
    date.Set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date;
}

std::string UpperCase(const std::string& text) {
    std::string result(text);
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

namespace {

bool IsFirstNameChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameChar(unsigned char c) {
    return IsFirstNameChar(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '#' || c == '@' ||
           c == '$';
}

} // namespace

void CheckVarName(const std::string& name) {
    if (name.empty())
        InvalidOp("Name must at least contain one character.");
    // Size counts bytes, so a name of 33 valid characters fails here.
    if (name.size() > 32)
        InvalidOp("Length of name exceeds the 32 characters limit.");
    if (!IsFirstNameChar(static_cast<unsigned char>(name[0])))
        InvalidOp("The first character in the name must be one of the following: [a-z,A-Z].");
    for (std::size_t i = 1; i < name.size(); ++i)
        if (!IsNameChar(static_cast<unsigned char>(name[i])))
            InvalidOp("Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$].");
}

} // namespace KVTstat
