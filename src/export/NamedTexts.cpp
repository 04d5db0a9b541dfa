/*
 * Turns texts into the form an export's warning names them: a text of blanks alone becomes its
 * count of blanks, and any other text goes between apostrophes with its control characters
 * escaped. NamedTexts maps a list one by one, in the same order.
 */
#include "export/NamedTexts.h"

#include "export/ControlCharacters.h"

namespace KVTstatExport {

namespace {

void AppendControl(std::string& out, unsigned char c) {
    static const char Hex[] = "0123456789abcdef";
    switch (c) {
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default:
        out += "\\x";
        // Two lowercase hex digits, high nibble first: byte 0x1b gives \x1b.
        out += Hex[c >> 4];
        out += Hex[c & 0xF];
    }
}

} // namespace

std::string NamedText(const std::string& text) {
    // An empty text is not blanks alone, so it becomes ''.
    if (!text.empty() && text.find_first_not_of(' ') == std::string::npos)
        return std::to_string(text.size()) + (text.size() == 1 ? " blank" : " blanks");
    std::string named = "'";
    for (char c : text) {
        if (IsControlCharacter(static_cast<unsigned char>(c)))
            AppendControl(named, static_cast<unsigned char>(c));
        else
            named += c;
    }
    return named + "'";
}

std::vector<std::string> NamedTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> named;
    named.reserve(texts.size());
    for (const std::string& text : texts)
        named.push_back(NamedText(text));
    return named;
}

} // namespace KVTstatExport
