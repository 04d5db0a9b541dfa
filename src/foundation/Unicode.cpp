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
        if (b < 0xC0) {
            result += static_cast<char16_t>(b);
            i += 1;
        } else if (b < 0xE0) {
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

std::string AnsiToUTF8(const std::string& text) { return WideToUTF8(AnsiToWide(text)); }

std::string UTF8ToAnsi(const std::string& text) { return WideToAnsi(UTF8ToWide(text)); }

} // namespace Unicode
