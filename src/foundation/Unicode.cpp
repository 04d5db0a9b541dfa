/*
 * Converts text among UTF-8, UTF-16 and Windows-1252 in two families. The older functions
 * (UTF8ToWide, WideToUTF8 and the Ansi ones built on them) handle sequences of at most three bytes
 * and take continuation bytes as they stand; they also supply the converter and validator policies
 * used by TStringValidatorDualWrapper. The later functions decode through WellFormedLength and
 * NextCodePoint, which reject overlong forms, surrogates and values beyond U+10FFFF, so each
 * malformed byte becomes one replacement character or '?'. The length helpers find prefixes for a
 * budget of bytes, characters or UTF-16 units.
 */
#include "foundation/Unicode.h"

#include "foundation/CodePages.h"

#include <cstdint>

namespace Unicode {

int TUTF8Validator::Validate(const std::string&) { return -1; }

Exceptions::TExceptionInfo TUTF8Validator::GetErrorInfo(const std::string&) {
    return EXCEPTION_INFO("TUTF8Validator::GetErrorInfo", "The UTF-8 encoded string contains illegal characters");
}

void TUTF8Validator::Raise(const std::string& text) { throw EUnicodeError(GetErrorInfo(text)); }

std::u16string TUnicodeUTF8Converter::ToWide(const std::string& text) { return UTF8ToWide(text); }

std::string TUnicodeUTF8Converter::FromWide(const std::u16string& text) { return WideToUTF8(text); }

std::u16string UTF8ToWide(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned b = static_cast<unsigned char>(text[i]);
        // Bytes below 0xC0, stray continuation bytes included, become units of equal value. A
        // two-byte lead combines without checking its partner: C3 A9 gives 3*64 + 0x29 = 0xE9. A
        // four-byte lead gives '?' and moves on by one byte, so each of its continuation bytes
        // follows as a unit of its own.
        if (b < 0xC0) {
            result += static_cast<char16_t>(b);
            i += 1;
        } else if (b < 0xE0) {
            // A sequence cut off by the end of the text yields one '?' and ends the conversion.
            if (i + 1 >= size) {
                result += u'?';
                break;
            }
            const unsigned c = static_cast<unsigned char>(text[i + 1]);
            // 16-bit arithmetic: continuation bytes are taken as they stand.
            result += static_cast<char16_t>(static_cast<std::uint16_t>((b - 0xC0) * 64 + c - 0x80));
            i += 2;
        } else if (b < 0xF0) {
            if (i + 2 >= size) {
                result += u'?';
                break;
            }
            const unsigned c = static_cast<unsigned char>(text[i + 1]);
            const unsigned d = static_cast<unsigned char>(text[i + 2]);
            result += static_cast<char16_t>(
                static_cast<std::uint16_t>((b - 0xE0) * 4096 + (c - 0x80) * 64 + d - 0x80));
            i += 3;
        } else {
            result += u'?';
            i += 1;
        }
    }
    return result;
}

std::string WideToUTF8(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (char16_t unit : text) {
        const unsigned u = unit;
        // Each unit is encoded on its own, so a surrogate pair becomes two three-byte sequences;
        // 0xE9 gives C3 A9.
        if (u <= 0x7F) {
            result += static_cast<char>(u);
        } else if (u <= 0x7FF) {
            result += static_cast<char>(0xC0 | (u >> 6));
            result += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            result += static_cast<char>(0xE0 | (u >> 12));
            result += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return result;
}

namespace {

// Accepts tab, line feed, carriage return and the listed ranges; surrogate units, FDD0 to FDEF,
// FFFE and FFFF are refused.
bool IsXmlLegal(char16_t unit) {
    return unit == 0x09 || unit == 0x0A || unit == 0x0D || (unit >= 0x20 && unit <= 0xD7FF) ||
           (unit >= 0xE000 && unit <= 0xFDCF) || (unit >= 0xFDF0 && unit <= 0xFFFD);
}

} // namespace

std::u16string AnsiToWide(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    for (char c : text) {
        char16_t unit;
        // A byte the code page rejects fails the whole strict conversion.
        if (!Windows1252ToUnit(static_cast<unsigned char>(c), unit))
            return u"?";
        // A refused unit is dropped without notice, and the conversion goes on.
        if (IsXmlLegal(unit))
            result += unit;
    }
    return result;
}

std::string WideToAnsi(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // One character outside the code page, written as one default character.
            result += '?';
            ++i;
            continue;
        }
        unsigned char byte;
        result += UnitToWindows1252(unit, byte) ? static_cast<char>(byte) : '?';
    }
    return result;
}

// Inherits AnsiToWide's silent dropping of refused units and its all-or-nothing "?" result.
std::string AnsiToUTF8(const std::string& text) { return WideToUTF8(AnsiToWide(text)); }

std::string UTF8ToAnsi(const std::string& text) { return WideToAnsi(UTF8ToWide(text)); }

} // namespace Unicode

namespace Unicode {
namespace {

// Length of the well-formed UTF-8 character at p (1 to 4), or 0.
std::size_t WellFormedLength(const unsigned char* p, const unsigned char* end, char32_t& code) {
    const unsigned char c = *p;
    if (c < 0x80) {
        code = c;
        return 1;
    }
    std::size_t length;
    char32_t minimum;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length)
        return 0;
    // 0x7F >> length keeps the lead's payload bits: 0x1F, 0x0F or 0x07. Example E2 82 AC: 0x2,
    // then 0x82, then 0x20AC, which is at least 0x800, so the length is 3.
    char32_t value = c & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Overlong forms (below minimum), values past U+10FFFF and surrogate code points are refused;
    // the leads C0, C1 and F5 and up were already refused above.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    code = value;
    return length;
}

constexpr char Replacement[] = "\xEF\xBF\xBD";

const unsigned char* Begin(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

} // namespace

// Example 0x1F600: F0, 9F, 98, 80.
void AppendUTF8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    char32_t code = 0xFFFD;
    const std::size_t length = WellFormedLength(Begin(text) + pos, Begin(text) + text.size(), code);
    // A malformed byte moves pos on by exactly one and yields 0xFFFD, so each bad byte stands for
    // one character; a well-formed U+FFFD looks the same to callers.
    pos += length == 0 ? 1 : length;
    return length == 0 ? 0xFFFD : code;
}

std::u16string UTF8ToUTF16(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = NextCodePoint(text, pos);
        // Above 0xFFFF the code becomes a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, giving
        // D83D and DE00.
        if (code > 0xFFFF) {
            result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
    }
    return result;
}

bool IsValidUTF8(std::string_view text) {
    const unsigned char* p = Begin(text);
    const unsigned char* end = p + text.size();
    char32_t code;
    while (p < end) {
        // ASCII bytes skip the decode.
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const std::size_t length = WellFormedLength(p, end, code);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

std::string ValidUTF8(std::string text) {
    // NUL bytes count as faults here too, though IsValidUTF8 accepts them; a text with neither
    // fault is returned as given.
    if (IsValidUTF8(text) && text.find('\0') == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size() + 8);
    const unsigned char* p = Begin(text);
    const unsigned char* end = p + text.size();
    char32_t code;
    while (p < end) {
        // A NUL or malformed byte is replaced and passed over one byte at a time; well-formed
        // characters are copied unchanged.
        const std::size_t length = *p == 0 ? 0 : WellFormedLength(p, end, code);
        if (length == 0) {
            result += Replacement;
            ++p;
        } else {
            result.append(reinterpret_cast<const char*>(p), length);
            p += length;
        }
    }
    return result;
}

std::string UTF16ToUTF8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // A high surrogate followed by a low one joins into one code point; a lone or reversed
        // surrogate becomes the replacement bytes.
        if (unit < 0xD800 || unit > 0xDFFF) {
            AppendUTF8(result, unit);
        } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUTF8(result, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            result += Replacement;
        }
    }
    return result;
}

std::string Windows1252ToUTF8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
            continue;
        }
        // The unit starts as the byte's own value, and the lookup's result is not tested.
        char16_t unit = byte;
        Windows1252ToUnit(byte, unit);
        AppendUTF8(result, unit);
    }
    return result;
}

std::string UTF8ToWindows1252(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            result += static_cast<char>(byte);
            ++pos;
            continue;
        }
        const char32_t code = NextCodePoint(text, pos);
        unsigned char out = '?';
        // A character beyond 16 bits, a malformed byte, a real U+FFFD or a character the code page
        // lacks each give one '?'.
        if (code > 0xFFFF || code == 0xFFFD || !UnitToWindows1252(static_cast<char16_t>(code), out))
            out = '?';
        result += static_cast<char>(out);
    }
    return result;
}

std::size_t UTF8PrefixLength(std::string_view text, std::size_t limit) {
    // A text within the limit is returned whole; otherwise text[limit] exists and is the first
    // byte cut off.
    if (text.size() <= limit)
        return text.size();
    // Example: 61 C3 A9 with limit 2: text[2] is a continuation byte, so end steps back to 1,
    // where text[1] is a lead, and the prefix is one byte. The step back stops after three bytes.
    std::size_t end = limit;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 && limit - end < 3)
        --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        return limit; // not UTF-8 there: a plain byte cut
    return end;
}

std::string CutUTF8(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, UTF8PrefixLength(text, limit)));
}

std::size_t UTF8CharactersLength(std::string_view text, std::size_t count) {
    // Each character takes at least one byte, so a text no longer than count is returned whole;
    // each malformed byte counts as one character.
    if (text.size() <= count)
        return text.size();
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        NextCodePoint(text, pos);
    return pos;
}

std::size_t UTF16UnitsLength(std::string_view text, std::size_t units) {
    // No character takes more units than bytes.
    if (text.size() <= units)
        return text.size();
    std::size_t pos = 0;
    std::size_t used = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::size_t width = NextCodePoint(text, next) > 0xFFFF ? 2 : 1;
        // A character that needs a surrogate pair and no longer fits ends the prefix: 'a' followed
        // by U+1F600 with 2 units gives 1 byte.
        if (used + width > units)
            break;
        used += width;
        pos = next;
    }
    return pos;
}

std::size_t UTF16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();)
        units += NextCodePoint(text, pos) > 0xFFFF ? 2 : 1;
    return units;
}

} // namespace Unicode
