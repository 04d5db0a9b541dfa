#include "platform/settings/IniText.h"

#include "foundation/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace Settings {
namespace {

constexpr const char* Hex = "0123456789ABCDEF";

// The code point that starts at At (moved past it); none for bytes that are
// not UTF-8.
std::optional<std::uint32_t> NextCode(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        ++at;
        return first;
    }
    int length = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 && first < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    std::uint32_t code = first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    at += length;
    return code;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();)
        if (!NextCode(text, at))
            return false;
    return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A key path as a name in the file: "/" becomes "\", letters, digits and
// "_-." stay, everything else is "%XX" or, beyond Latin-1, "%UXXXX" per
// UTF-16 unit.
std::string EscapeKey(const std::string& key) {
    std::string out;
    for (std::size_t at = 0; at < key.size();) {
        const std::uint32_t code = NextCode(key, at).value_or(0xFFFD);
        if (code == '/') {
            out += '\\';
        } else if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
                   code == '_' || code == '-' || code == '.') {
            out += static_cast<char>(code);
        } else if (code <= 0xFF) {
            out += '%';
            out += Hex[code / 16];
            out += Hex[code % 16];
        } else {
            auto unit = [&](std::uint32_t value) {
                out += "%U";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += Hex[(value >> shift) & 0xF];
            };
            if (code < 0x10000) {
                unit(code);
            } else {
                unit(0xD800 + ((code - 0x10000) >> 10));
                unit(0xDC00 + ((code - 0x10000) & 0x3FF));
            }
        }
    }
    return out;
}

std::string UnescapeKey(std::string_view name) {
    std::string out;
    std::uint32_t highSurrogate = 0;
    for (std::size_t i = 0; i < name.size();) {
        if (name[i] == '\\') {
            out += '/';
            ++i;
            continue;
        }
        if (name[i] == '%' && i + 1 < name.size()) {
            const bool wide = name[i + 1] == 'U';
            const std::size_t first = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
            bool ok = first + digits <= name.size();
            std::uint32_t code = 0;
            for (std::size_t d = 0; ok && d < digits; ++d) {
                ok = IsHexDigit(name[first + d]);
                code = code * 16 + (ok ? HexValue(name[first + d]) : 0);
            }
            if (ok) {
                i = first + digits;
                if (code >= 0xD800 && code < 0xDC00) {
                    highSurrogate = code;
                    continue;
                }
                if (code >= 0xDC00 && code < 0xE000 && highSurrogate)
                    code = 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00);
                highSurrogate = 0;
                Unicode::AppendUTF8(out, code);
                continue;
            }
        }
        out += name[i++];
    }
    return out;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The section a key is written in, and its name there.
std::pair<std::string, std::string> SectionOf(const std::string& key) {
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos)
        return {"", key};
    return {key.substr(0, slash), key.substr(slash + 1)};
}

std::string SectionName(const std::string& section) {
    if (section.empty())
        return "General";
    // A group that is really called so must not become the top.
    std::string lower = section;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "general" ? "%" + section : EscapeKey(section);
}

// The values of the file text: one for a single value, several for a list
// (a comma outside quotes), with the escapes undone.
std::vector<std::string> Unescape(std::string_view raw) {
    std::vector<std::string> values;
    std::string current;
    bool inQuotes = false, quoted = false;
    std::size_t chopLimit = 0;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    auto chopTrailingSpaces = [&] {
        while (current.size() > chopLimit && (current.back() == ' ' || current.back() == '\t'))
            current.pop_back();
    };
    skipSpaces();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size())
                break;
            const char code = raw[i++];
            static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                              {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto& escape : escapes)
                if (code == escape[0]) {
                    current += escape[1];
                    done = true;
                    break;
                }
            if (!done && code == 'x') {
                std::uint32_t value = 0;
                while (i < raw.size() && IsHexDigit(raw[i]))
                    value = ((value << 4) | HexValue(raw[i++])) & 0xFFFF;
                Unicode::AppendUTF8(current, value);
            } else if (!done && code >= '0' && code <= '7') {
                std::uint32_t value = code - '0';
                while (i < raw.size() && raw[i] >= '0' && raw[i] <= '7')
                    value = ((value << 3) | (raw[i++] - '0')) & 0xFFFF;
                Unicode::AppendUTF8(current, value);
            } else if (!done && (code == '\n' || code == '\r')) {
                // A line that goes on in the next one.
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != code)
                    ++i;
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces();
            values.push_back(current);
            current.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            current += c;
            ++i;
        }
    }
    if (!quoted)
        chopTrailingSpaces();
    values.push_back(current);
    return values;
}

} // namespace

std::string EncodeText(const std::string& text) {
    // A text that begins with "@" would read as a value of another type.
    const std::string value = !text.empty() && text[0] == '@' ? "@" + text : text;
    std::string out;
    bool needsQuotes = false, escapeNextIfHexDigit = false;
    for (const char c : value) {
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfHexDigit && IsHexDigit(c)) {
            out += "\\x";
            out += Hex[static_cast<unsigned char>(c) / 16];
            out += Hex[static_cast<unsigned char>(c) % 16];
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
            out += c;
            break;
        default:
            if (static_cast<unsigned char>(c) <= 0x1F || c == 0x7F) {
                out += "\\x";
                if (static_cast<unsigned char>(c) >= 16)
                    out += Hex[static_cast<unsigned char>(c) / 16];
                out += Hex[static_cast<unsigned char>(c) % 16];
                escapeNextIfHexDigit = true;
            } else {
                out += c;
            }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = "\"" + out + "\"";
    return out;
}

std::optional<std::string> DecodeText(const std::string& raw) {
    std::vector<std::string> values = Unescape(raw);
    if (values.size() != 1)
        return std::nullopt;
    std::string& value = values[0];
    if (value.rfind("@@", 0) == 0)
        return value.substr(1);
    // "@ByteArray(...)", "@Variant(...)", "@Rect(...)" and the like.
    if (!value.empty() && value[0] == '@' && value.back() == ')')
        return std::nullopt;
    return value;
}

std::optional<TIniText> TIniText::Parse(std::string_view bytes, std::string& cause) {
    if (bytes.find('\0') != std::string_view::npos || !IsUtf8(bytes)) {
        cause = "it is not a text file";
        return std::nullopt;
    }
    TIniText text;
    // Where each key stands, so that a file of many keys is read in n log n.
    std::map<std::string, std::size_t> index;
    std::string section;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        // A value whose line ends in an unpaired backslash goes on in the next line.
        for (;;) {
            std::string_view line = bytes.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            std::size_t slashes = 0;
            while (slashes < line.size() && line[line.size() - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0 || end >= bytes.size())
                break;
            ++lineNumber;
            const std::size_t next = bytes.find('\n', end + 1);
            end = next == std::string_view::npos ? bytes.size() : next;
        }
        ++lineNumber;
        const std::string_view line = Trimmed(bytes.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                cause = "line " + std::to_string(lineNumber) + " is not a setting";
                return std::nullopt;
            }
            std::string name(Trimmed(line.substr(1, close - 1)));
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            section = lower == "general" ? "" : lower == "%general" ? name.substr(1) : UnescapeKey(name);
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view name = equals == std::string_view::npos ? "" : Trimmed(line.substr(0, equals));
        if (name.empty()) {
            cause = "line " + std::to_string(lineNumber) + " is not a setting";
            return std::nullopt;
        }
        const std::string key = (section.empty() ? "" : section + "/") + UnescapeKey(name);
        const std::string raw(Trimmed(line.substr(equals + 1)));
        // A later line of the same key wins, as when Qt reads it.
        const auto [known, added] = index.emplace(key, text.MEntries.size());
        if (added)
            text.MEntries.emplace_back(key, raw);
        else
            text.MEntries[known->second].second = raw;
    }
    return text;
}

std::string TIniText::Format() const {
    // The sections in the order they first appear, each with its keys.
    std::vector<std::string> sections;
    std::map<std::string, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < MEntries.size(); ++i) {
        const std::string section = SectionOf(MEntries[i].first).first;
        auto [at, added] = members.emplace(section, std::vector<std::size_t>());
        if (added)
            sections.push_back(section);
        at->second.push_back(i);
    }
    std::stable_partition(sections.begin(), sections.end(), [](const std::string& s) { return s.empty(); });
    std::string out;
    for (const std::string& section : sections) {
        if (!out.empty())
            out += "\n";
        out += "[" + SectionName(section) + "]\n";
        for (const std::size_t i : members[section])
            out += EscapeKey(SectionOf(MEntries[i].first).second) + "=" + MEntries[i].second + "\n";
    }
    return out;
}

bool TIniText::Contains(const std::string& key) const {
    return std::any_of(MEntries.begin(), MEntries.end(), [&](const auto& entry) { return entry.first == key; });
}

std::optional<std::string> TIniText::Text(const std::string& key) const {
    for (const auto& [name, raw] : MEntries)
        if (name == key)
            return DecodeText(raw);
    return std::nullopt;
}

void TIniText::SetText(const std::string& key, const std::string& value) {
    const std::string raw = EncodeText(value);
    for (auto& entry : MEntries)
        if (entry.first == key) {
            entry.second = raw;
            return;
        }
    MEntries.emplace_back(key, raw);
}

bool TIniText::Remove(const std::string& key) {
    const std::size_t before = MEntries.size();
    MEntries.erase(std::remove_if(MEntries.begin(), MEntries.end(), [&](const auto& entry) { return entry.first == key; }),
                   MEntries.end());
    return MEntries.size() != before;
}

std::vector<std::string> TIniText::ChildKeys(const std::string& group) const {
    const std::string prefix = group.empty() ? "" : group + "/";
    std::vector<std::string> names;
    for (const auto& entry : MEntries)
        if (entry.first.compare(0, prefix.size(), prefix) == 0 &&
            entry.first.find('/', prefix.size()) == std::string::npos)
            names.push_back(entry.first.substr(prefix.size()));
    return names;
}

bool TIniText::HasKeysUnder(const std::string& group) const {
    const std::string prefix = group.empty() ? "" : group + "/";
    return std::any_of(MEntries.begin(), MEntries.end(),
                       [&](const auto& entry) { return entry.first.compare(0, prefix.size(), prefix) == 0; });
}

} // namespace Settings
