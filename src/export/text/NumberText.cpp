/*
 * Turns doubles into the texts the exporters write. PutNumber writes an integral value below 1e15
 * as a plain integer: DigitCount sizes the digits and PutUnsigned fills them from the end, two at
 * a time. Any other value goes through to_chars in its shortest general form. AppendNumber,
 * NumberText and PointedNumberText build on PutNumber, and the last one adds a point when the text
 * has none. AppendFixed writes a set number of decimals, and PrintsAsIs decides whether that fixed
 * text stands.
 */
#include "export/text/NumberText.h"

#include "export/VarDesc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace KVTstatExport {

namespace {

// "00" to "99": two digits per step instead of one.
constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Counts four digits per loop: 123456 divides once to 12 with count 5, then returns 6.
int DigitCount(std::uint64_t value) {
    int count = 1;
    for (;;) {
        if (value < 10)
            return count;
        if (value < 100)
            return count + 1;
        if (value < 1000)
            return count + 2;
        if (value < 10000)
            return count + 3;
        value /= 10000;
        count += 4;
    }
}

// Fills backwards from the end: for 345, "45" goes into the last two places, then "3" in front,
// and the pointer past "345" is returned.
char* PutUnsigned(char* out, std::uint64_t value) {
    char* end = out + DigitCount(value);
    char* at = end;
    while (value >= 100) {
        at -= 2;
        std::memcpy(at, DigitPairs + value % 100 * 2, 2);
        value /= 100;
    }
    if (value >= 10)
        std::memcpy(at - 2, DigitPairs + value * 2, 2);
    else
        at[-1] = static_cast<char>('0' + value);
    return end;
}

} // namespace

char* PutNumber(char* out, double value) {
    // Below 1e15 the conversion truncates exactly, so the value is integral
    // when it comes back unchanged; -0.0 comes back as 0 and is written so.
    if (std::fabs(value) < 1e15) {
        auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            if (whole < 0) {
                *out++ = '-';
                // whole lies strictly between -1e15 and 0 here, so negating it cannot overflow.
                whole = -whole;
            }
            return PutUnsigned(out, static_cast<std::uint64_t>(whole));
        }
    }
    // The longest shortest-form double, "-2.2250738585072014e-308", has 24 characters.
    return std::to_chars(out, out + NumberTextMax, value, std::chars_format::general).ptr;
}

void AppendNumber(std::string& out, double value) {
    char text[NumberTextMax];
    out.append(text, static_cast<std::size_t>(PutNumber(text, value) - text));
}

std::string NumberText(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

std::string PointedNumberText(double value) {
    std::string text = NumberText(value);
    if (text.find('.') == std::string::npos) {
        const std::size_t exponent = text.find('e');
        // The point goes before any exponent: "1e+300" becomes "1.0e+300", and "7" becomes "7.0".
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

bool PrintsAsIs(const VarDesc& desc, const std::string& fixed, double value) {
    // Decimals found from the values must give a text that strtod reads back to exactly the same
    // double.
    return !desc.DecimalsFromValues || std::strtod(fixed.c_str(), nullptr) == value;
}

void AppendFixed(std::string& out, double value, int decimals) {
    // The largest double has 309 integral digits.
    char text[400];
    std::to_chars_result result;
    // A nonnegative integral value with no decimals skips the floating conversion; the signbit
    // check sends -0.0 to the fixed path, which writes it as "-0".
    if (decimals == 0 && std::trunc(value) == value && std::fabs(value) < 1e15 && !std::signbit(value))
        result = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value));
    else
        result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

} // namespace KVTstatExport
