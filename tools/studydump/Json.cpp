/*
 * Implements TJsonWriter and the string quoting it uses. Every value method first calls
 * BeforeValue, which writes the comma, line break and indentation between siblings. MFirst holds
 * one flag per open container and is pushed by Begin and popped by End, so Begin and End calls
 * must pair up. A value that follows Key stays on the key's line. Strings and keys go through
 * JsonQuoted, which checks the UTF-8 with Utf8Length.
 */
#include "studydump/Json.h"

#include <charconv>
#include <cmath>

namespace StudyDump {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length;
    std::uint32_t min;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    // The mask keeps only the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    std::uint32_t code = c & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // This rejects overlong forms, for example C0 80, which decodes to 0 and falls below the
    // minimum of 0x80. It also rejects values past U+10FFFF and UTF-16 surrogates.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string JsonQuoted(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            // Each bad byte becomes U+FFFD, written as UTF-8. Only one byte is skipped, so the
            // next byte is checked again as a possible lead byte.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out + "\"";
}

void TJsonWriter::NewLine() {
    MText += '\n';
    // The number of open containers sets the indentation, at two spaces each.
    MText.append(2 * MFirst.size(), ' ');
}

void TJsonWriter::BeforeValue() {
    if (MAfterKey) {
        MAfterKey = false;
        return;
    }
    if (!MFirst.empty()) {
        // A comma comes before every member except the first one in its container.
        if (!MFirst.back())
            MText += ',';
        MFirst.back() = false;
        NewLine();
    }
}

void TJsonWriter::BeginObject() {
    BeforeValue();
    MText += '{';
    MFirst.push_back(true);
}

void TJsonWriter::EndObject() {
    // An empty container closes on the same line, as {} or [].
    bool empty = MFirst.back();
    MFirst.pop_back();
    if (!empty)
        NewLine();
    MText += '}';
    // The closing brace of the outermost object ends the text with a line break.
    if (MFirst.empty())
        MText += '\n';
}

void TJsonWriter::BeginArray() {
    BeforeValue();
    MText += '[';
    MFirst.push_back(true);
}

void TJsonWriter::EndArray() {
    bool empty = MFirst.back();
    MFirst.pop_back();
    if (!empty)
        NewLine();
    MText += ']';
}

void TJsonWriter::Key(const std::string& name) {
    BeforeValue();
    MText += JsonQuoted(name) + ": ";
    MAfterKey = true;
}

void TJsonWriter::String(const std::string& text) {
    BeforeValue();
    MText += JsonQuoted(text);
}

void TJsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        MText += "null";
        return;
    }
    // Whole numbers, counts above all, are written out in full (1000000 and
    // 30000000000000000, not 1e+06 and 3e+16), at any magnitude; other
    // numbers in the shortest form that reads back as the same double.
    char buffer[400];
    // Fixed format without a precision gives the shortest exact digits, so 1e16 is written as
    // 10000000000000000. The 400-byte buffer holds even the largest double, about 309 digits. NaN
    // and infinities were already written as null.
    auto result = std::trunc(value) == value
                      ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                      : std::to_chars(buffer, buffer + sizeof buffer, value);
    MText.append(buffer, result.ptr);
}

void TJsonWriter::WholeNumber(const std::string& digits) {
    BeforeValue();
    MText += digits;
}

void TJsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    MText += std::to_string(value);
}

void TJsonWriter::Bool(bool value) {
    BeforeValue();
    MText += value ? "true" : "false";
}

void TJsonWriter::Null() {
    BeforeValue();
    MText += "null";
}

} // namespace StudyDump
