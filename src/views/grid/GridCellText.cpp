/*
 * Turns one cell of a dataset into the text and alignment the data grid shows. GridCellText picks
 * the variable's storage by its type: dynamic strings and dates print as stored, while fixed
 * strings and numbers may be replaced by a value label. Other numbers go through GridNumberText.
 * That function falls back to TypeConversion::DoubleToString for any value with no fixed form, and
 * hands DOUBLE storage with set decimals to FixedText. FixedText rounds the 15-significant-digit
 * scientific text, not the binary value.
 */
#include "views/grid/GridCellText.h"

#include "foundation/Date.h"
#include "foundation/TypeConversion.h"
#include "study/Dataset.h"
#include "study/variables/Categories.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace Views {
namespace {

// FixedText's digit string has exactly this many digits before rounding, since to_chars is asked
// for 14 after the point.
constexpr int SignificantDigits = 15;
// Decimals above this, or below 0, take the DoubleToString path in GridNumberText.
constexpr int MaxDecimals = 18;

// Value (finite) as "%.14e" prints it, without the cost of a formatted print;
// returns the end of the text.
char* Scientific(char (&buffer)[32], double Value) {
    return std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, SignificantDigits - 1)
        .ptr;
}

// Value (finite) with exactly Decimals decimals after its first 15
// significant digits have been rounded half away from zero to that place.
std::string FixedText(double Value, int Decimals, char DecimalSeparator) {
    // "d.dddddddddddddde[+-]x": the 15 significant digits and the exponent,
    // as "%.14e" prints them.
    char buffer[32];
    // The magnitude only, so the digit string carries no sign; the sign comes back in the last
    // line.
    const std::string_view scientific(buffer, static_cast<std::size_t>(Scientific(buffer, std::fabs(Value)) - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    // from_chars takes no plus sign.
    const std::string_view exponentText = scientific.substr(e + (scientific[e + 1] == '+' ? 2 : 1));
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // 1234.5 prints as 1.23450000000000e+03, exponent 3, so 4 digits stand before the point; 0.045
    // has exponent -2 and integerDigits -1, that is one zero after the point before its first
    // digit.
    int integerDigits = exponent + 1;
    if (Value == 0) {
        digits.assign(SignificantDigits, '0');
        integerDigits = 1;
    }
    // Beyond 15 integer digits the fixed form would need digits never produced, so the signed
    // value is printed in scientific form with 'E' and the chosen separator.
    if (integerDigits > SignificantDigits) {
        std::string text(buffer, Scientific(buffer, Value));
        std::replace(text.begin(), text.end(), 'e', 'E');
        if (DecimalSeparator != '.')
            if (auto dot = text.find('.'); dot != std::string::npos)
                text[dot] = DecimalSeparator;
        return text;
    }
    // Keep the digits up to the last decimal; round at the first one dropped.
    int keep = integerDigits + Decimals;
    // A negative keep puts the first significant digit below the rounding place, so the value
    // rounds to zero: 0.004 with 1 decimal gives keep -1 and ends as 0.0.
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        // Half away from zero on the decimal text: 9.995 prints as 9.99500000000000, so with 2
        // decimals digits[3] is '5', the carry turns 999 into 000, and the inserted '1' below
        // gives 10.00.
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        for (int i = keep - 1; up && i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                up = false;
            }
        }
        if (up) {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        }
    } else {
        // Fewer digits than places: pad with zeros, since all 15 significant digits are kept.
        digits.append(keep - digits.size(), '0');
    }
    // Leading zeros when the value lies below 1.
    if (integerDigits < 1) {
        // 0.0456 with 2 decimals: keep 1 rounds the digits to "5" with integerDigits -1; two
        // inserted zeros make "005", shown as 0.05.
        digits.insert(0, 1 - integerDigits, '0');
        integerDigits = 1;
    }
    // Pads a digit string shorter than the integer and decimal places together, such as one
    // cleared above.
    digits.resize(integerDigits + Decimals, '0');
    std::string text = digits.substr(0, integerDigits);
    if (Decimals > 0)
        text += DecimalSeparator + digits.substr(integerDigits);
    // A value that rounds to all zeros loses its sign, so -0.001 with 2 decimals shows 0.00.
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    return Value < 0 && !zero ? "-" + text : text;
}

} // namespace

std::string GridHeaderText(int Column, const Dravono::TVariable& Variable) {
    return "v" + std::to_string(Column) + " - " + Variable.GetName().GetValue();
}

std::string GridNumberText(double Value, int DataType, int Decimals, char DecimalSeparator) {
    // NaN and the infinities have no digits for FixedText and no integer form.
    if (!std::isfinite(Value))
        return TypeConversion::DoubleToString(Value);
    if (DataType == Dravono::TNumericVar::DOUBLE) {
        // Missing or out-of-range decimals give the usual number text, with only its first '.'
        // replaced.
        if (IsIntMissing(Decimals) || Decimals < 0 || Decimals > MaxDecimals) {
            std::string text = TypeConversion::DoubleToString(Value);
            if (DecimalSeparator != '.')
                if (auto dot = text.find('.'); dot != std::string::npos)
                    text[dot] = DecimalSeparator;
            return text;
        }
        return FixedText(Value, Decimals, DecimalSeparator);
    }
    // Non-DOUBLE storage shows the integer part, truncated toward zero: -2.7 shows -2.
    double truncated = std::trunc(Value);
    // 2^63: the first value outside the 64-bit range.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        return TypeConversion::DoubleToString(Value);
    // The range test above keeps this cast defined; -2^63 itself passes because it fits.
    return std::to_string(static_cast<int64_t>(truncated));
}

TGridCell GridCellText(const Dravono::TDataset& Dataset, int VarIndex, int CaseIndex, bool ViewLabels,
                       char DecimalSeparator) {
    const Dravono::TVariable& variable = Dataset.GetVarAtIndex(VarIndex);
    // Only NUMERIC leaves the switch by break; a type that matches no case also reaches the
    // numeric code below.
    switch (variable.GetType()) {
    case Dravono::TVariable::DYNAMIC_STRING:
        return {Dataset.GetDynamicStringVarAtIndex(VarIndex).GetData(CaseIndex).GetValue(), TCellAlignment::Left};
    case Dravono::TVariable::FIXED_STRING: {
        const Dravono::TFixedStringVar& fixed = Dataset.GetFixedStringVarAtIndex(VarIndex);
        std::string value = fixed.GetData(CaseIndex);
        // The raw string is the key into the categories; with no label, the value itself shows.
        if (ViewLabels && fixed.GetCategories().Contains(value))
            return {fixed.GetCategories().Get(value).GetLabel().GetValue(), TCellAlignment::Left};
        return {value, TCellAlignment::Left};
    }
    case Dravono::TVariable::DATE:
        return {Dataset.GetDateVarAtIndex(VarIndex).GetData(CaseIndex).ToString(), TCellAlignment::Left};
    case Dravono::TVariable::NUMERIC: break;
    }
    const Dravono::TNumericVar& numeric = Dataset.GetNumericVarAtIndex(VarIndex);
    double value = numeric.GetData(CaseIndex);
    // System-missing is tested before labels, so a category on that value never shows.
    if (IsSysMissing(value))
        return {"*", TCellAlignment::Centre};
    // Labels stand left like texts; only plain numbers stand right.
    if (ViewLabels && numeric.GetCategories().Contains(value))
        return {numeric.GetCategories().Get(value).GetLabel().GetValue(), TCellAlignment::Left};
    return {GridNumberText(value, numeric.GetDataType(), numeric.GetDecimals(), DecimalSeparator),
            TCellAlignment::Right};
}

} // namespace Views
