#include "export/text/NumberText.h"

#include "export/VarDesc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace KVTstatExport {

char* PutNumber(char* out, double value) {
    // The longest shortest-form double, "-2.2250738585072014e-308", has 24 characters.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return std::to_chars(out, out + NumberTextMax, static_cast<std::int64_t>(value)).ptr;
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
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

bool PrintsAsIs(const VarDesc& desc, const std::string& fixed, double value) {
    return !desc.DecimalsFromValues || std::strtod(fixed.c_str(), nullptr) == value;
}

void AppendFixed(std::string& out, double value, int decimals) {
    // The largest double has 309 integral digits.
    char text[400];
    std::to_chars_result result;
    if (decimals == 0 && std::trunc(value) == value && std::fabs(value) < 1e15 && !std::signbit(value))
        result = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value));
    else
        result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

void AppendWithoutControls(std::string& out, const char* text, std::size_t length) {
    const std::size_t start = out.size();
    out.append(text, length);
    for (std::size_t i = start; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 0x20)
            out[i] = ' ';
}

std::string WithoutControls(const std::string& text) {
    std::string out;
    AppendWithoutControls(out, text.data(), text.size());
    return out;
}

} // namespace KVTstatExport
