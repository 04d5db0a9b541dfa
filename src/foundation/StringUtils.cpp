/*
 * Implements the string helpers: locale upper-casing through a lazily built locale, ASCII-only
 * upper-casing, byte-for-byte code-page mapping, newline folding, and trimming that recognises the
 * no-break space in both its single-byte and UTF-8 forms. TrimmedEnd serves both Trim and
 * TrimRight, and EndsMultiByteCharacter keeps it from cutting the last byte off a UTF-8 character
 * whose final byte is 0xA0.
 */
#include "foundation/StringUtils.h"

#include "foundation/CodePages.h"

#include <locale>
#include <memory>

namespace {

// Holds the user's default locale, created on first use and released at exit.
class TCaseConverter {
public:
    const std::ctype<char>& Facet() {
        if (!MLocale) {
            try {
                // The empty name asks for the environment's locale; a name the system lacks throws
                // std::runtime_error, and the classic locale is used instead.
                MLocale = std::make_unique<std::locale>("");
            } catch (const std::runtime_error&) {
                MLocale = std::make_unique<std::locale>(std::locale::classic());
            }
        }
        return std::use_facet<std::ctype<char>>(*MLocale);
    }

private:
    std::unique_ptr<std::locale> MLocale;
};

TCaseConverter CaseConverter;

bool IsAsciiBlank(unsigned char c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Whether the bytes before end finish with a well-formed multi-byte UTF-8 character.
bool EndsMultiByteCharacter(const std::string& text, std::size_t end) {
    // Looks back two to four bytes; the first non-continuation byte decides, and it must be a lead
    // byte of exactly that length. Example: C3 A0 has the lead C3 at length 2, so the result is
    // true.
    for (std::size_t length = 2; length <= 4 && length <= end; ++length) {
        const unsigned char lead = static_cast<unsigned char>(text[end - length]);
        if (IsContinuation(lead))
            continue;
        const bool leadFits = (length == 2 && lead >= 0xC2 && lead <= 0xDF) ||
                              (length == 3 && lead >= 0xE0 && lead <= 0xEF) ||
                              (length == 4 && lead >= 0xF0 && lead <= 0xF4);
        return leadFits;
    }
    return false;
}

// End of the text without its trailing blanks.
std::size_t TrimmedEnd(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        const unsigned char c = static_cast<unsigned char>(text[end - 1]);
        if (IsAsciiBlank(c)) {
            --end;
        } else if (c == 0xA0) {
            // C2 A0 is removed as one unit; a lone A0 that completes another character, such as C3
            // A0, stops the trim; any other A0 goes as a blank byte.
            if (end >= 2 && static_cast<unsigned char>(text[end - 2]) == 0xC2)
                end -= 2;
            else if (EndsMultiByteCharacter(text, end))
                break;
            else
                --end;
        } else {
            break;
        }
    }
    return end;
}

} // namespace

std::string AnsiToOem(const std::string& text) {
    std::string result(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(Unicode::Windows1252ToCp437(static_cast<unsigned char>(text[i])));
    return result;
}

std::string ToUpper(const std::string& text) {
    const std::ctype<char>& facet = CaseConverter.Facet();
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        result += facet.toupper(c);
    return result;
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string TrimRight(const std::string& text) { return text.substr(0, TrimmedEnd(text)); }

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[begin]);
        // At the front a lone 0xA0 is dropped without looking at its neighbours, unlike at the
        // end.
        if (IsAsciiBlank(c) || c == 0xA0)
            ++begin;
        else if (c == 0xC2 && begin + 1 < text.size() && static_cast<unsigned char>(text[begin + 1]) == 0xA0)
            begin += 2;
        else
            break;
    }
    if (begin == text.size())
        return std::string();
    return text.substr(begin, TrimmedEnd(text) - begin);
}

std::string ReplaceNewlines(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // Dropping the carriage return makes a CR LF pair a single space.
        if (c == '\n')
            result += ' ';
        else if (c != '\r')
            result += c;
    }
    return result;
}

bool StringsDiffer(const std::string& a, const std::string& b) { return a != b; }
