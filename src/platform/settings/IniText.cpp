/*
 * Reads and writes settings text in the INI layout that Qt's settings class uses. ReadLine splits
 * the bytes into units: section headers set a key prefix, key lines keep their raw value text
 * under a "section/name" key, and other lines stay as non-key items in their place. Values are
 * encoded with EncodeText and EscapeValue and read back with UnescapeValue and ValueText. A
 * TIniText either holds its own items plus an index from key to item position, or, when made with
 * Over, holds only changes and added keys over a shared base. Flattened merges those into a plain
 * text for formatting, comparing and listing.
 */
#include "platform/settings/IniText.h"

#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace Settings {
namespace {

// How Qt's settings class tells the bytes of a line apart.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The bytes at which ReadLine's inner loop stops; every other byte is scanned over as plain text.
bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }

bool IsHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Callers pass only hex digits; "c | 0x20" folds an upper-case letter onto its lower case, so 'B'
// and 'b' both give 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Answers -1 for anything but '0' to '7', so it serves both as the test and as the digit function
// of UnescapeValue's number reader.
int OctValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// The next unit of the text from Pos: a line, or more than one when a quote
// or a backslash carries it on; a comment (";" first) is a unit of its own.
// Answers false at the end. EqualsPos is where the first "=" outside quotes
// stands, or npos.
bool ReadLine(std::string_view data, std::size_t& pos, std::size_t& lineStart, std::size_t& lineLen,
              std::size_t& equalsPos) {
    const std::size_t length = data.size();
    bool inQuotes = false;
    equalsPos = std::string_view::npos;
    lineStart = pos;
    // Leading spaces and line breaks are skipped, so blank lines give no unit and a unit never
    // starts with white space.
    while (lineStart < length && IsSpace(data[lineStart]))
        ++lineStart;
    std::size_t i = lineStart;
    while (i < length) {
        char c = data[i];
        while (!IsSpecial(c)) {
            // Plain text that runs to the end of the data ends the unit there; no closing line
            // break is needed.
            if (++i == length)
                goto end;
            c = data[i];
        }
        // From here on, i is past the special byte, and i - 1 is its position.
        ++i;
        if (c == '=') {
            // Only the first "=" counts, and one inside quotes belongs to the value.
            if (!inQuotes && equalsPos == std::string_view::npos)
                equalsPos = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                // A break outside quotes ends the unit; stepping back keeps it out of the length,
                // and the next call's skip consumes it. Inside quotes a break is part of the unit.
                --i;
                goto end;
            }
        } else if (c == '\\') {
            // A backslash takes the next byte whatever it is, so an escaped quote, "=", ";" or
            // break loses its meaning; a following "\r\n" or "\n\r" pair counts as one break.
            if (i < length) {
                const char escaped = data[i++];
                if (i < length) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            // Quote state flips at each unescaped quote; it affects only how "=", ";" and breaks
            // are treated.
            inQuotes = !inQuotes;
        } else if (i == lineStart + 1) {
            // ";" first: a comment to the end of the line.
            while (i < length && data[i] != '\n' && data[i] != '\r')
                ++i;
            goto end;
        } else if (!inQuotes) {
            // ";" later ends the line; the rest is a comment.
            --i;
            // The unit stops before the ";", so the next call starts on it and reads it as a
            // comment unit of its own; "a=1 ;x" gives "a=1 " and then ";x".
            goto end;
        }
    }
end:
    // Answers false only when nothing but white space was left.
    pos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

// Whether the line, written on a line of its own, reads back as itself.
bool IsWhole(std::string_view line) {
    // The newline makes an open quote or a last backslash visible. For `a="x` the quoted newline
    // joins the unit, and for `a=x\` the backslash takes it, so the length comes out one more than
    // the line's and the answer is false.
    const std::string text = std::string(line) + "\n";
    std::size_t pos = 0, start = 0, length = 0, equals = 0;
    return ReadLine(text, pos, start, length, equals) && start == 0 && length == line.size();
}

// Also strips "\v" and "\f", which IsSpace does not treat as space.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only Text is folded to lower case, so Lower must already be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A name in the file as a key: "\" is "/", "%XX" and "%UXXXX" a UTF-16 unit.
QString UnescapeKey(std::string_view name) {
    // Decoding the UTF-8 first lets the escapes be read as UTF-16 units.
    const QString decoded = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const qsizetype size = decoded.size();
    QString result;
    result.reserve(size);
    for (qsizetype i = 0; i < size;) {
        char16_t c = decoded.at(i).unicode();
        if (c == '\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A "%" in last place has no digits after it and is kept as it is.
        if (c != '%' || i == size - 1) {
            result += QChar(c);
            ++i;
            continue;
        }
        int digits = 2;
        qsizetype first = i + 1;
        // "%U" takes four hex digits, plain "%" two: "%41" gives "A", and "%U20AC" gives the unit
        // 0x20AC.
        if (decoded.at(i + 1) == u'U') {
            ++first;
            digits = 4;
        }
        // With too few characters left, the "%" is kept literally and the characters after it are
        // read as plain text.
        if (first + digits > size) {
            result += u'%';
            ++i;
            continue;
        }
        bool ok = false;
        // toUShort fails on anything but hex digits, so "%zz" stays "%zz".
        c = QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(c);
        i = first + digits;
    }
    return result;
}

// A key as a name in the file: "/" becomes "\", letters, digits and "_-."
// stay, everything else is "%XX" or, beyond Latin-1, "%UXXXX" per UTF-16 unit.
std::string EscapeKey(const std::string& key) {
    static constexpr const char* Hex = "0123456789ABCDEF";
    std::string out;
    // Works per UTF-16 unit, so a character beyond U+FFFF becomes two "%U" escapes. "a b" becomes
    // "a%20b", and U+00E9 becomes "%E9".
    for (const QChar unit : QString::fromStdString(key)) {
        const char16_t c = unit.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += Hex[c / 16];
            out += Hex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += Hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

void ChopTrailingSpaces(QString& text, qsizetype limit) {
    // Chopping stops at Limit, so spaces that an escape or a closing quote produced before that
    // point stay.
    qsizetype n = text.size() - 1;
    while (n >= limit && (text.at(n) == u' ' || text.at(n) == u'\t'))
        text.truncate(n--);
}

// The value of a file text: true and the list for a list (a comma outside
// quotes), else false and the text.
bool UnescapeValue(std::string_view raw, QString& text, QStringList& list) {
    // Pairs of escape letter and character for the one-letter escapes.
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false, inQuotes = false, quoted = false;
    std::size_t i = 0;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    // The length of text that trailing-space chopping must not reach into; it is raised at each
    // skip of spaces and after each escape.
    qsizetype chopLimit = 0;
    const auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = text.size();
    };
    // An escaped code in hex or octal: a UTF-16 unit, cut to 16 bits; false
    // when it ends the text.
    const auto number = [&](char16_t value, int shift, auto digit) {
        while (i < raw.size() && digit(raw[i]) != -1) {
            // Each digit shifts the value in: "\x41" goes 0, then 4, then (4 << 4) + 1 = 0x41.
            // Digits are taken as long as they come, so "\x41B" reads as 0x41B.
            value = static_cast<char16_t>((value << shift) + digit(raw[i]));
            ++i;
        }
        text += QChar(value);
        return i < raw.size();
    };
    const auto hex = [](char c) { return IsHexDigit(static_cast<unsigned char>(c)) ? HexValue(c) : -1; };
    skipSpaces();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            // A backslash in last place ends reading without the final chop.
            if (++i >= raw.size())
                goto end;
            const char code = raw[i++];
            bool done = false;
            for (const auto& escape : escapes)
                if (code == escape[0]) {
                    text += QLatin1Char(escape[1]);
                    done = true;
                    break;
                }
            if (!done && code == 'x') {
                if (i >= raw.size())
                    goto end;
                // "\x" followed by a non-hex character adds nothing, and that character is read
                // normally.
                if (hex(raw[i]) != -1 && !number(0, 4, hex))
                    goto end;
            } else if (!done && OctValue(code) != -1) {
                // The escape letter is itself the first octal digit: "\101" goes 1, then 8, then
                // 65.
                if (!number(static_cast<char16_t>(OctValue(code)), 3, OctValue))
                    goto end;
            } else if (!done && (code == '\n' || code == '\r')) {
                // A line that goes on in the next one.
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != code)
                    ++i;
            }
            // What an escape produced is never chopped as trailing space.
            chopLimit = text.size();
        } else if (c == '"') {
            // Quotes are not copied into the text. Quoted marks the item so that its trailing
            // spaces survive, and spaces after a closing quote are skipped.
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            // An unquoted item loses its trailing spaces before a comma, so "a , b" reads as "a"
            // and "b".
            if (!quoted)
                ChopTrailingSpaces(text, chopLimit);
            if (!isList) {
                isList = true;
                // The caller's list is cleared only once a comma shows the value is a list.
                list.clear();
            }
            list.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            // A run of plain bytes up to the next backslash, quote or comma is decoded from UTF-8
            // in one piece.
            text += QString(fromUtf8(QByteArrayView(raw.data() + i, static_cast<qsizetype>(j - i))));
            i = j;
        }
    }
    if (!quoted)
        ChopTrailingSpaces(text, chopLimit);
end:
    // The item after the last comma is appended here, so "a," gives "a" and an empty item.
    if (isList)
        list.append(text);
    return isList;
}

// A text as a file value, escaped as Qt's settings class does.
std::string EscapeValue(const QString& text) {
    // Texts marked as byte arrays, variants or date-times keep characters from 0x7F up as "\x"
    // escapes instead of UTF-8.
    const bool useCodec = !(text.startsWith(QLatin1String("@ByteArray(")) ||
                            text.startsWith(QLatin1String("@Variant(")) ||
                            text.startsWith(QLatin1String("@DateTime(")));
    std::string out;
    bool needsQuotes = false, escapeNextIfHexDigit = false;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    const auto hexEscape = [&](char16_t c) { out += "\\x" + QByteArray::number(c, 16).toStdString(); };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text.at(at);
        const char16_t c = unit.unicode();
        // Such a character quotes the whole value, so that on reading a ";" does not start a
        // comment and a "," does not make a list.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // The reader's number loop would take a following hex digit into the escape, so it is
        // escaped too; "\0" followed by "7" is written "\0\x37". The flag stays set through a run
        // of such digits.
        if (escapeNextIfHexDigit && IsHexDigit(c)) {
            hexEscape(c);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (c) {
        case '\0': out += "\\0"; escapeNextIfHexDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            // A high half followed by a low half is one character and is written as one UTF-8
            // sequence.
            const bool pair = unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
            // A lone half of a pair has no UTF-8: it is kept as its escape.
            if (c <= 0x1F || (c >= 0x7F && !useCodec) || (unit.isSurrogate() && !pair)) {
                hexEscape(c);
                escapeNextIfHexDigit = true;
            } else if (useCodec) {
                const QByteArray bytes = toUtf8(QStringView(text).sliced(at, pair ? 2 : 1));
                // Steps over the low half of a pair already written.
                at += pair ? 1 : 0;
                out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    // A leading or trailing space also needs quotes, since the reader skips and chops unquoted
    // spaces; " a" is written with quotes around it.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = "\"" + out + "\"";
    return out;
}

std::string EscapeList(const QStringList& list) {
    // An empty list is written as "@Invalid()", which ValueText reads as no text.
    if (list.isEmpty())
        return "@Invalid()";
    std::string out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + EscapeValue(list[i]);
    return out;
}

// The text of a value as Qt's class reads it; none for a value of another type.
std::optional<std::string> ValueText(const QString& text) {
    // The typed forms are recognised only when the text also ends in ")".
    if (text.startsWith(u'@')) {
        if (text.endsWith(u')')) {
            if (text.startsWith(QLatin1String("@ByteArray(")))
                return QStringView(text).sliced(11).chopped(1).toLatin1().toStdString();
            if (text.startsWith(QLatin1String("@String(")))
                return QStringView(text).sliced(8).chopped(1).toUtf8().toStdString();
            for (const char* other : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
                if (text.startsWith(QLatin1String(other)))
                    return std::nullopt;
            if (text == QLatin1String("@Invalid()"))
                return std::nullopt;
        }
        // A leading "@@" is an escaped "@": "@@x" reads as "@x".
        if (text.startsWith(QLatin1String("@@")))
            return QStringView(text).sliced(1).toUtf8().toStdString();
    }
    return text.toStdString();
}

// Whether the bytes are UTF-8: shortest forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char first = byte(at);
        if (first < 0x80) {
            ++at;
            continue;
        }
        // The lead byte gives the length; continuation bytes, C0, C1 and F5 and above give 0 and
        // fail.
        const int length = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 && first < 0xF0 ? 3
                           : first >= 0xC2 && first < 0xE0                   ? 2
                                                                             : 0;
        if (length == 0 || at + length > text.size())
            return false;
        // "0x7F >> length" keeps the payload bits of the lead byte. For C3 A9, code is 0x03 and
        // then (0x03 << 6) | 0x29 = 0xE9.
        std::uint32_t code = first & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((byte(at + i) & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (byte(at + i) & 0x3F);
        }
        // The smallest code each length may carry, so overlong forms such as E0 80 80 fail.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

// The section a key is written in, and its name there: "" for "[General]",
// "/" for a section whose name is empty ("[]").
std::pair<std::string, std::string> SectionOf(const std::string& key) {
    // Only the first "/" splits: "a/b/c" is section "a" and name "b/c", whose "/" EscapeKey writes
    // as "\".
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos)
        return {"", key};
    return {slash == 0 ? "/" : key.substr(0, slash), key.substr(slash + 1)};
}

std::string SectionName(const std::string& section) {
    if (section.empty())
        return "General";
    if (section == "/")
        return "";
    // A group that is really called so must not become the top.
    return EqualsIgnoringCase(section, "general") ? "%" + section : EscapeKey(section);
}

} // namespace

std::string EncodeText(const std::string& value) {
    // Bytes that are not UTF-8 become one Latin-1 unit each, inside "@ByteArray(...)", and
    // ValueText's toLatin1 returns the same bytes.
    if (!IsUtf8(value))
        return EscapeValue("@ByteArray(" + QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())) +
                           ")");
    // A text holding a NUL character is wrapped in "@String(...)"; otherwise a leading "@" is
    // doubled.
    QString text = QString::fromStdString(value);
    // A text that begins with "@" would read as a value of another type.
    if (text.contains(QChar::Null))
        text = "@String(" + text + ")";
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    return EscapeValue(text);
}

std::optional<std::string> DecodeText(const std::string& raw) {
    QString text;
    QStringList list;
    // A list value gives no text.
    if (UnescapeValue(raw, text, list))
        return std::nullopt;
    return ValueText(text);
}

std::optional<TIniText> TIniText::Parse(std::string_view bytes, std::string& cause) {
    // A single zero byte rejects the whole input with a cause.
    if (bytes.find('\0') != std::string_view::npos) {
        cause = "it is not a text file";
        return std::nullopt;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    TIniText text;
    // The section as a key path with "/" at its end, "" for the top.
    std::string section;
    std::size_t pos = 0, lineStart = 0, lineLen = 0, equalsPos = 0;
    while (ReadLine(bytes, pos, lineStart, lineLen, equalsPos)) {
        const std::string_view line = bytes.substr(lineStart, lineLen);
        // The header name is the text between "[" and the first "]", or to the end of the line
        // when there is none, trimmed.
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name =
                Trimmed(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
            if (EqualsIgnoringCase(name, "general"))
                section.clear();
            else if (EqualsIgnoringCase(name, "%general"))
                section = QString::fromLatin1(name.data() + 1, static_cast<qsizetype>(name.size() - 1)).toStdString() + "/";
            else
                section = UnescapeKey(name).toStdString() + "/";
            continue;
        }
        // A unit with no "=" outside quotes is a comment or stray words. It is kept under its
        // section without the final "/" (the top stays "", an empty-named section "/"), the form
        // SectionOf gives Format.
        if (equalsPos == std::string_view::npos) {
            // A comment or words: kept where they stand when they read back the same.
            if (IsWhole(line))
                text.MItems.push_back({false,
                                       section.size() <= 1 ? section : section.substr(0, section.size() - 1),
                                       std::string(line)});
            continue;
        }
        // Makes the position of "=" relative to the line.
        equalsPos -= lineStart;
        // With section "grp/", the line "x%20y = 1" gives key "grp/x y" and raw " 1"; the raw
        // keeps its leading space, which UnescapeValue skips.
        const std::string key = section + UnescapeKey(Trimmed(line.substr(0, equalsPos))).toStdString();
        std::string raw(line.substr(equalsPos + 1));
        // A later line of the same key wins, as when Qt reads it.
        const auto [known, added] = text.MIndex.emplace(key, text.MItems.size());
        // The key keeps the place of its first line and takes the later raw text.
        if (added)
            text.MItems.push_back({true, key, std::move(raw)});
        else
            text.MItems[known->second].Raw = std::move(raw);
    }
    return text;
}

std::string TIniText::Format() const {
    // A text over a base is written as its merged form.
    if (MBase)
        return Flattened().Format();
    // The sections in the order they first appear, each with its lines.
    std::vector<std::string> sections;
    // Lines are collected per section, and Sections keeps the order in which sections first
    // appear.
    std::map<std::string, std::string> members;
    for (const TItem& item : MItems) {
        std::string section, line;
        if (item.IsKey) {
            auto [group, name] = SectionOf(item.Name);
            section = std::move(group);
            line = EscapeKey(name);
            // A name that ends in "/" would escape the "=": a space keeps it apart.
            const std::size_t slashes = line.size() - std::min(line.size(), line.find_last_not_of('\\') + 1);
            line += slashes % 2 ? " =" : "=";
            // A value cut off at the end of its file (an open quote, a last
            // backslash) is written so that it ends where it should.
            if (IsWhole(line + item.Raw)) {
                line += item.Raw;
            } else {
                QString value;
                QStringList list;
                // A raw value that does not stand alone is decoded and escaped afresh, a list as a
                // list.
                line += UnescapeValue(item.Raw, value, list) ? EscapeList(list) : EscapeValue(value);
            }
        } else {
            // A non-key line goes back into the section Parse found it in.
            section = item.Name;
            line = item.Raw;
        }
        auto [at, added] = members.emplace(section, std::string());
        if (added)
            sections.push_back(section);
        at->second += line + "\n";
    }
    // The top section "" moves first; the others keep their order.
    std::stable_partition(sections.begin(), sections.end(), [](const std::string& s) { return s.empty(); });
    std::string out;
    for (const std::string& section : sections) {
        if (!out.empty())
            out += "\n";
        // Every section gets a header, so keys at the top are written under "[General]".
        out += "[" + SectionName(section) + "]\n";
        out += members[section];
    }
    return out;
}

// Rebuilt after an erase moves positions; with a repeated name the first item wins.
void TIniText::Reindex() {
    MIndex.clear();
    for (std::size_t i = 0; i < MItems.size(); ++i)
        if (MItems[i].IsKey)
            MIndex.emplace(MItems[i].Name, i);
}

TIniText TIniText::Over(std::shared_ptr<const TIniText> base) {
    TIniText text;
    // A base that has a base itself is flattened first, so a text is at most one level deep; a
    // null base becomes an empty one.
    text.MBase = base && base->MBase ? std::make_shared<const TIniText>(base->Flattened()) : std::move(base);
    if (!text.MBase)
        text.MBase = std::make_shared<const TIniText>();
    return text;
}

TIniText TIniText::Flattened() const {
    if (!MBase)
        return *this;
    TIniText flat;
    // Base lines keep their order: a changed key takes its new raw in place, a removed key (a null
    // change) is dropped, and non-key lines stay.
    for (const TItem& item : MBase->MItems) {
        if (!item.IsKey) {
            flat.MItems.push_back(item);
            continue;
        }
        const auto changed = MChanges.find(item.Name);
        if (changed == MChanges.end())
            flat.MItems.push_back(item);
        else if (changed->second)
            flat.MItems.push_back({true, item.Name, *changed->second});
    }
    // Added keys follow in the order they were first set; one removed again is left out.
    for (const std::string& key : MAdded)
        if (const auto changed = MChanges.find(key); changed != MChanges.end() && changed->second)
            flat.MItems.push_back({true, key, *changed->second});
    flat.Reindex();
    return flat;
}

bool TIniText::operator==(const TIniText& other) const {
    // A text with changes beside its base, against that base: equal when no change changes it.
    if (MBase && !other.MBase && MBase.get() == &other) {
        for (const auto& [key, raw] : MChanges) {
            const auto at = other.MIndex.find(key);
            if (raw ? at == other.MIndex.end() || other.MItems[at->second].Raw != *raw : at != other.MIndex.end())
                return false;
        }
        return true;
    }
    if (MBase || other.MBase)
        return Flattened() == other.Flattened();
    // Plain texts compare item by item in order, non-key lines included.
    return MItems == other.MItems;
}


bool TIniText::Contains(const std::string& key) const {
    if (MBase) {
        const auto changed = MChanges.find(key);
        // A change shadows the base, and a null change means the key was removed.
        return changed != MChanges.end() ? changed->second.has_value() : MBase->Contains(key);
    }
    return MIndex.count(key) > 0;
}

std::optional<std::string> TIniText::Text(const std::string& key) const {
    if (MBase) {
        const auto changed = MChanges.find(key);
        if (changed == MChanges.end())
            return MBase->Text(key);
        // A list or a value of another type gives no text.
        return changed->second ? DecodeText(*changed->second) : std::nullopt;
    }
    const auto at = MIndex.find(key);
    return at == MIndex.end() ? std::nullopt : DecodeText(MItems[at->second].Raw);
}

void TIniText::SetRaw(const std::string& key, std::string raw) {
    if (MBase) {
        // A key is recorded as added once, and only when the base lacks it; a key removed and set
        // again keeps its first place.
        if (!MBase->Contains(key) && MChanges.find(key) == MChanges.end())
            MAdded.push_back(key);
        MChanges[key] = std::move(raw);
        return;
    }
    // A new key is appended to the items, and Format later places it after its section's earlier
    // lines.
    const auto [at, added] = MIndex.emplace(key, MItems.size());
    if (added)
        MItems.push_back({true, key, std::move(raw)});
    else
        MItems[at->second].Raw = std::move(raw);
}

void TIniText::SetText(const std::string& key, const std::string& value) { SetRaw(key, EncodeText(value)); }

bool TIniText::Remove(const std::string& key) {
    if (MBase) {
        if (!Contains(key))
            return false;
        // A removal over a base is a null change, and the base stays untouched.
        MChanges[key] = std::nullopt;
        return true;
    }
    const auto at = MIndex.find(key);
    if (at == MIndex.end())
        return false;
    MItems.erase(MItems.begin() + static_cast<std::ptrdiff_t>(at->second));
    // The erase shifts the positions after it, so the index is rebuilt.
    Reindex();
    return true;
}

std::vector<std::string> TIniText::ChildKeys(const std::string& group) const {
    // The empty group means the top, whose children are the keys without "/".
    const std::string prefix = group.empty() ? "" : group + "/";
    if (MBase) {
        std::vector<std::string> names;
        // The base's names are kept, in its order, while this text still has them; added names
        // follow.
        for (std::string& name : MBase->ChildKeys(group))
            if (Contains(prefix + name))
                names.push_back(std::move(name));
        for (const std::string& key : MAdded)
            if (Contains(key) && key.compare(0, prefix.size(), prefix) == 0 &&
                key.find('/', prefix.size()) == std::string::npos)
                names.push_back(key.substr(prefix.size()));
        return names;
    }
    std::vector<std::string> names;
    // The map is sorted, so lower_bound finds the first key with the prefix. Only names with no
    // further "/" are direct children: for group "a", "a/x" gives "x" and "a/b/y" is skipped.
    for (auto at = MIndex.lower_bound(prefix); at != MIndex.end() && at->first.compare(0, prefix.size(), prefix) == 0;
         ++at)
        if (at->first.find('/', prefix.size()) == std::string::npos)
            names.push_back(at->first.substr(prefix.size()));
    // In the file's order.
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return MIndex.at(prefix + a) < MIndex.at(prefix + b); });
    return names;
}

std::vector<std::string> TIniText::Keys() const {
    if (MBase)
        return Flattened().Keys();
    std::vector<std::string> keys;
    for (const TItem& item : MItems)
        if (item.IsKey)
            keys.push_back(item.Name);
    return keys;
}

bool TIniText::HasKeysUnder(const std::string& group) const {
    const std::string prefix = group.empty() ? "" : group + "/";
    if (MBase) {
        bool removed = false;
        // Any change still present under the prefix answers true at once. Only when some key under
        // it was removed must the base's keys be checked one by one.
        for (const auto& [key, raw] : MChanges)
            if (key.compare(0, prefix.size(), prefix) == 0) {
                if (raw)
                    return true;
                removed = true;
            }
        if (!removed)
            return MBase->HasKeysUnder(group);
        for (const std::string& key : MBase->Keys())
            if (key.compare(0, prefix.size(), prefix) == 0 && Contains(key))
                return true;
        return false;
    }
    const auto at = MIndex.lower_bound(prefix);
    // The first key not below the prefix tells it all: when it starts with the prefix, some key
    // lies under the group. For the empty group, any key does.
    return at != MIndex.end() && at->first.compare(0, prefix.size(), prefix) == 0;
}

} // namespace Settings
