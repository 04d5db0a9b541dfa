/*
 * Turns texts into UTF-8 for SPSS output and checks and trims UTF-8. A stored text is kept when
 * IsUtf8 accepts it, else converted from ANSI. CutUtf8 shortens a text to a byte limit at a
 * character boundary.
 */
#include "export/spss/SpssText.h"

#include "foundation/Unicode.h"

namespace KVTstatExport {

std::string AnsiTextToUtf8(const std::string& text) {
    // Only bytes 0x20 to 0x7F leave the text as it is; any control or high byte converts the whole
    // text.
    for (unsigned char c : text)
        if (c >= 0x80 || c < 0x20)
            return Unicode::AnsiToUTF8(text);
    return text;
}

std::string StoredTextToUtf8(const std::string& text) { return IsUtf8(text) ? text : AnsiTextToUtf8(text); }

bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned int code = 0;
        // Lead bytes 0xC0, 0xC1 and above 0xF4 fail, since they can only start overlong or
        // too-large forms.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, surrogates, and code points above 0x10FFFF.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += length;
    }
    return true;
}

std::string CutUtf8(const std::string& text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // text.size() > limit keeps text[end] in range. Example: "abcé" is 61 62 63 C3 A9; with limit
    // 4, text[4] is the continuation byte A9, so end becomes 3 and the result is "abc".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace KVTstatExport
