/*
 * Writes a statistics figure as text. A figure a double holds goes to TypeConversion::FormatDouble
 * with three decimals. A larger one is written out exactly by WholeDigits and then rounded half to
 * even on its decimal digits, to six significant digits in scientific form.
 */
#include "views/statistics/FigureText.h"

#include "foundation/TypeConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Statistics {

std::string WholeDigits(const TFigure& Value) {
    // Mantissa x 2^Exponent as the whole number of 53 bits times 2^(Exponent
    // - 52), in limbs of 32 bits, written out nine digits at a time.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(std::fabs(Value.Mantissa()), 52));
    const int shift = Value.Exponent() - 52;
    // Exponent is 1024 or more, so shift is at least 972: whole zero limbs come first, then the
    // 53-bit mantissa, moved by the rest of the shift, fills three limbs.
    std::vector<std::uint32_t> limbs(static_cast<std::size_t>(shift / 32), 0);
    const unsigned __int128 shifted = static_cast<unsigned __int128>(mantissa) << (shift % 32);
    for (int k = 0; k < 3; ++k)
        limbs.push_back(static_cast<std::uint32_t>(shifted >> (32 * k)));
    std::string digits;
    // Each sweep divides the limbs by 10^9 from the top down. The remainder gives nine digits,
    // least significant first, so the string is built backwards and its trailing zeros are the
    // number's leading ones.
    while (!limbs.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs.size(); i-- > 0;) {
            const std::uint64_t part = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(part / 1000000000);
            remainder = part % 1000000000;
        }
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
        for (int k = 0; k < 9; ++k, remainder /= 10)
            digits.push_back(static_cast<char>('0' + remainder % 10));
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (Value.Mantissa() < 0)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string FigureText(const TFigure& Value) {
    if (!Value.IsBeyondDouble())
        return TypeConversion::FormatDouble(Value.ToDouble(), 3);
    std::string digits = WholeDigits(Value);
    const bool negative = digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    int exponent = static_cast<int>(digits.size()) - 1;
    // Six significant digits, the rest rounded half to even.
    std::string kept = digits.substr(0, 6);
    const std::string rest = digits.substr(6);
    const bool above = !rest.empty() && (rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos));
    // Exactly half a unit of the sixth digit rounds up only when that digit is odd.
    const bool half = !rest.empty() && rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    if (above || (half && (kept.back() - '0') % 2)) {
        int i = 5;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        // All six were 9, as 999999 followed by 7: the result is 100000 and the exponent grows by
        // one.
        if (i < 0) {
            kept = "1" + kept.substr(0, 5);
            ++exponent;
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    while (kept.size() > 1 && kept.back() == '0')
        kept.pop_back();
    std::string text = negative ? "-" : "";
    text += kept.substr(0, 1);
    if (kept.size() > 1)
        text += "." + kept.substr(1);
    const std::string power = std::to_string(exponent);
    return text + "e+" + (power.size() < 2 ? "0" : "") + power;
}

} // namespace Statistics
