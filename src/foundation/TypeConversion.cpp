/*
 * Implements the locale-independent conversions: writing goes through a classic-locale stream at a
 * chosen precision, and reading goes through strtod_l with a C locale that is built once.
 */
#include "foundation/TypeConversion.h"

#include <climits>
#include <cstdlib>
#include <locale.h>

namespace TypeConversion {
namespace {

// x truncated to a 32-bit int; a value outside that range gives INT_MIN.
int TruncateToInt(double x) {
    double t = std::trunc(x);
    // NaN fails both comparisons, and 3e9 lies outside the range; both give INT_MIN.
    if (!(t >= double(INT_MIN) && t <= double(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(t);
}

std::string Write(double x, int precision) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(precision);
    stream << x;
    return stream.str();
}

locale_t CLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace

std::string DoubleToString(double Value) {
    int i = TruncateToInt(Value);
    // A whole value in range is written by std::to_string, so 7.0 gives "7".
    if (Value == double(i))
        return std::to_string(i);
    return Write(Value, 15);
}

std::string FormatDouble(double Value, int Decimals) {
    if (Decimals < 0)
        Decimals = 0;
    if (Decimals > 15)
        Decimals = 15;
    int i = TruncateToInt(Value);
    if (Value == double(i))
        return std::to_string(i);
    double magnitude = std::fabs(Value);
    // Below 1 the precision counts significant digits: 0.012345 with 2 gives 0.012.
    if (magnitude < 1)
        return Write(Value, Decimals);
    // From 1 up to 1e15 the value is rounded first: 1.25 with 1 decimal scales to 12.5, rounds up
    // to 13 and is written as 1.3.
    if (magnitude < 1e15)
        return Write(RoundToDecimals(Value, Decimals), 15);
    return Write(Value, 6);
}

bool StringToDouble(const std::string& Text, double& Value) {
    const char* begin = Text.c_str();
    char* end = nullptr;
    Value = strtod_l(begin, &end, CLocale());
    // A NUL inside the text stops the parse before its end.
    return end == begin + Text.size();
}

bool StringToDouble(const char* Text, double& Value) {
    DRV_ASSERT(Text!=NULL);
    char* end = nullptr;
    Value = strtod_l(Text, &end, CLocale());
    return *end == '\0';
}

} // namespace TypeConversion
