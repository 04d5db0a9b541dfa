/*
 * Implements one variable's conversion description: its name and width, tests for missing numbers
 * and strings, a recode table that maps string values to integer codes, and the choice of a
 * storage type and a code for system-missing. The recode steps depend on order.
 * RecodeMissingStrings looks up codes, so the table must be filled first. AdjustWidthForRecode
 * reads RecodedMissing, so it runs after RecodeMissingStrings. ComputeMissingCode uses the final
 * count of the table. StorageType changes Min and Max, through WidenRangeByLabels for numeric
 * variables and from the code range for recoded ones.
 */
#include "export/VarDesc.h"

#include "export/ExcInfo.h"
#include "foundation/StringUtils.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace KVTstatExport {

namespace {

constexpr int MaxRecodeTexts = 1000000;

// A code above the largest value, so that no value reads as missing: the
// maximum plus 1 below 1e30, plus 1e30 from there; the next double where
// the sum rounds back to the maximum (2^53 + 1 is 2^53).
double AboveMaximum(double max) {
    // For example, a maximum of 10 gives 11 and 5e30 gives 6e30; at 1e308 adding 1e30 changes
    // nothing, so the next double is used.
    const double code = max < 1e30 ? max + 1 : max + 1e30;
    return code > max ? code : std::nextafter(max, std::numeric_limits<double>::infinity());
}

} // namespace

VarDesc::VarDesc(const std::string& name, const std::string& label) {
    SetName(name);
    SetLabel(label);
}

void VarDesc::SetName(const std::string& name) { Name = Trim(name); }

int VarDesc::SetLabel(const std::string& label) {
    Label = label;
    return 0;
}

void VarDesc::SetWidth(std::uint32_t width) {
    // Only a short string is changed by this test: a long string keeps its kind when given a
    // smaller width, and Kind must already be set for the switch to happen.
    Width = width;
    if (Kind == SHORT_STRING && width > ShortStringWidth)
        Kind = LONG_STRING;
}

void VarDesc::AddMissing(const KVTstat::TMissing& missing) {
    if (missing.Kind != KVTstat::NONE)
        Missing.Values.push_back(missing);
}

void VarDesc::AddStringMissing(const std::string& text) { Missing.Strings.emplace_back(KVTstat::DISCRETE, text); }

bool VarDesc::IsMissingValue(double value) const {
    const auto& values = Missing.Values;
    // IsSystemMissing is tested first, so NaN and infinite values count as missing even with no
    // definitions.
    return IsSystemMissing(value) || VarMissInfo::Covers(values.data(), values.data() + values.size(), value);
}

bool VarDesc::IsMissingString(const std::string& text) const {
    // Count is 0 only when both the string and the numeric lists are empty.
    if (Missing.Count() == 0)
        return false;
    for (const auto& missing : Missing.Strings)
        if (missing.Kind == KVTstat::DISCRETE && missing.Value == text)
            return true;
    return false;
}

int VarDesc::AddRecodeValue(const std::string& text) {
    std::string trimmed = Trim(text);
    // A text of blanks only, such as "   ", enters no table and is noted as a blank text; an empty
    // text is neither added nor noted.
    if (!trimmed.empty())
        Recode.Add(trimmed);
    else if (!text.empty())
        NoteBlankText(text);
    // The limit is checked after each add, so the call that takes Count past 1,000,000 returns 1.
    return Recode.Count() > MaxRecodeTexts ? 1 : 0;
}

void VarDesc::NoteNewBlanks(std::size_t count) {
    // Recording the count makes a repeat of the same NoteBlanks count return without a set lookup.
    LastBlanks = count;
    NoteBlankText(std::string(count, ' '));
}

void VarDesc::NoteBlankText(std::string_view text) {
    // The set's transparent comparator finds a string_view without building a string; the vector
    // keeps the order in which texts were first seen.
    if (BlankTextSet.find(text) != BlankTextSet.end())
        return;
    BlankTextSet.emplace(text);
    BlankTexts.emplace_back(text);
}

double VarDesc::RecodeValue(const std::string& text) {
    std::string trimmed = Trim(text);
    if (trimmed.empty())
        return KVTstat::SysMissValue;
    if (Recode.IsEmpty())
        return 0;
    std::int32_t code = Recode.Lookup(trimmed);
    // Lookup returns -1 for a text that is not in the table.
    return code == -1 ? KVTstat::SysMissValue : static_cast<double>(code);
}

void VarDesc::RecodeMissingStrings() {
    if (Missing.Strings.empty() || Recode.IsEmpty())
        return;
    for (const auto& missing : Missing.Strings) {
        double code = RecodeValue(missing.Value);
        // A missing string without a code adds nothing to RecodedMissing.
        if (code != 0 && code != KVTstat::SysMissValue)
            RecodedMissing.Values.emplace_back(KVTstat::DISCRETE, code);
    }
}

void VarDesc::AdjustWidthForRecode() {
    if (!Recoded || Recode.IsEmpty())
        return;
    // The width is the digit count of the number of codes: 250 texts give width 3.
    SetWidth(static_cast<std::uint32_t>(std::to_string(Recode.Count()).size()));
    if (!RecodedMissing.Strings.empty())
        return;
    for (const auto& missing : RecodedMissing.Values) {
        // CodeWidth keeps the width of the codes alone before any missing code widens it: with 250
        // texts and a missing code of 1000, CodeWidth is 3 and Width becomes 4.
        if (CodeWidth == 0 && Width != 0)
            CodeWidth = static_cast<std::int32_t>(Width);
        char text[400];
        // "%.0f" prints the code without decimals; 400 bytes hold any finite double printed this
        // way.
        int length = std::snprintf(text, sizeof text, "%.0f", missing.Value);
        SetWidth(std::max(Width, static_cast<std::uint32_t>(length)));
    }
}

void VarDesc::ComputeMissingCode() {
    // For example, a table of 5 codes gives 7.
    const double countCode = static_cast<double>(Recode.Count()) + 2;
    switch (Kind) {
    case SHORT_STRING:
    case LONG_STRING: MissingCode = Recode.IsEmpty() ? 99999999 : countCode; break;
    case DATE: MissingCode = 99999999; break;
    default:
        if (!Recode.IsEmpty())
            MissingCode = countCode;
        else if (Max > 0 && Max != KVTstat::SysMissValue)
            MissingCode = AboveMaximum(Max);
        else
            MissingCode = 1e30;
        break;
    }
}

bool VarDesc::WidenRangeByLabels() {
    bool fractional = false;
    for (int i = 0; i < Categories.Count(); ++i) {
        const KVTstat::TCategory& category = Categories.Get(i);
        if (!category.IsNumeric())
            continue;
        const double value = category.GetNumericValue();
        if (Min >= value)
            Min = value;
        if (!(Max > value))
            Max = value;
        // A negative label such as -1.5 needs fractional storage as much as a positive one.
        double whole;
        if (std::modf(value, &whole) != 0)
            fractional = true;
    }
    return fractional;
}

namespace {

// The narrowest integer type (1, 2, 3) or double (8) for a value range; the
// limits stop short of each type's largest values.
std::uint8_t TypeForRange(double min, double max, std::uint8_t type) {
    // Type is a floor that this function never lowers. For example, 0..253 stays 1, a maximum of
    // 254 or a minimum of -1 gives 2, a maximum of 40000 gives 3, and 3e9 gives 8.
    if (min < 0 || max >= 254)
        type = std::max<std::uint8_t>(type, 2);
    if (min < -32768 || max >= 32766)
        type = std::max<std::uint8_t>(type, 3);
    if (min < -2147483648.0 || max >= 2147483646.0)
        type = 8;
    return type;
}

} // namespace

std::uint8_t VarDesc::StorageType() {
    switch (Kind) {
    case UNDEFINED: throw ExcInfo(1, "error datatype not defined");
    case SHORT_STRING:
    case LONG_STRING:
    case DATE:
        if (!Recoded)
            return Kind == SHORT_STRING ? 129 : Kind == LONG_STRING ? 130 : 3;
        // The code range replaces Min and Max: a first code of 1 with 5 texts gives 1..5 and type
        // 1.
        Min = Recode.GetFirstCode();
        Max = static_cast<double>(Recode.GetFirstCode()) + Recode.Count() - 1;
        return Decimals > 0 ? 8 : TypeForRange(Min, Max, 1);
    case NUMERIC: {
        // This call widens Min and Max to the category values, so calling StorageType changes the
        // description.
        const bool fractionalLabels = WidenRangeByLabels();
        std::uint8_t type = TypeForRange(Min, Max, 1);
        if (Decimals > 0 || fractionalLabels)
            type = 8;
        // Missing bounds are tested against their own limits: a missing value of 200 raises a
        // 1-byte type to 2.
        for (const auto& missing : Missing.Values) {
            const double v = missing.Value;
            if (v < -128 || v >= 127)
                type = std::max<std::uint8_t>(type, 2);
            if (v < -32768 || v >= 32767)
                type = std::max<std::uint8_t>(type, 3);
            if (v < -2147483648.0 || v >= 2147483647.0)
                type = 8;
        }
        return type;
    }
    // Any other Kind value is stored as a double.
    default: return 8;
    }
}

} // namespace KVTstatExport
