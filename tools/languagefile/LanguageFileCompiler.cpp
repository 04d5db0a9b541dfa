// Compiles a readable language source of the crash reporter into its binary
// language file (version 3), and optionally into a C++ header that holds the
// texts of entry 0 as the reporter's built-in texts.
//
//   MishlogLanguageCompiler <source.txt> <output.btx> [<builtin.h>]
//
// Source format: "[entry]" starts the next entry; "<index> = <text>" gives a
// text; indexes of an entry run from 0 without gaps; "#" starts a comment
// line; empty lines are ignored. The output is the same bytes on every run.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TSourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using TEntry = std::vector<std::string>;

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        std::uint32_t min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        std::uint32_t code = c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return "";
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::vector<TEntry> ParseSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TSourceError("cannot open \"" + path + "\": " + std::strerror(errno));
    std::vector<TEntry> entries;
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        throw TSourceError(path + ":" + std::to_string(lineNumber) + ": " + message);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos)
            fail("a text cannot hold a NUL byte");
        if (!IsValidUtf8(line))
            fail("the line is not valid UTF-8");
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        if (trimmed == "[entry]") {
            if (entries.size() == 0x7FFF)
                fail("too many entries");
            entries.emplace_back();
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            fail("expected \"<index> = <text>\" or \"[entry]\"");
        if (entries.empty())
            fail("a text before the first \"[entry]\"");
        std::string index = Trim(line.substr(0, equals));
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 5)
            fail("the index \"" + index + "\" is not a number");
        TEntry& entry = entries.back();
        if (std::stoul(index) != entry.size())
            fail("expected the index " + std::to_string(entry.size()) + ", found " + index);
        if (entry.size() == 0x7FFF)
            fail("too many texts in one entry");
        entry.push_back(Trim(line.substr(equals + 1)));
    }
    if (in.bad())
        throw TSourceError("cannot read \"" + path + "\"");
    if (entries.empty())
        throw TSourceError(path + ": the source holds no \"[entry]\"");
    return entries;
}

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Header: a word nobody interprets, the version (3), 40 reserved bytes, the
// entry count and one absolute offset per entry; the entries follow in order.
std::string BuildLanguageFile(const std::vector<TEntry>& entries) {
    std::string out;
    Put16(out, 0);
    Put16(out, 3);
    out.append(40, '\0');
    Put16(out, static_cast<std::uint16_t>(entries.size()));
    std::size_t tableAt = out.size();
    out.append(4 * entries.size(), '\0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (out.size() > 0xFFFFFFFFu)
            throw TSourceError("the language file would exceed 4 GiB");
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        for (int shift = 0; shift < 32; shift += 8)
            out[tableAt + 4 * i + shift / 8] = static_cast<char>((offset >> shift) & 0xFF);
        Put16(out, static_cast<std::uint16_t>(entries[i].size()));
        for (const std::string& text : entries[i]) {
            out += text;
            out += '\0';
        }
    }
    return out;
}

std::string CppLiteral(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string BuildHeader(const std::vector<TEntry>& entries, const std::string& sourceName) {
    std::ostringstream out;
    out << "// Generated from " << sourceName << " by MishlogLanguageCompiler; do not edit.\n"
        << "#pragma once\n\n"
        << "namespace Mishlog {\n\n"
        << "// The texts of entry 0, used when no language file can be read.\n"
        << "inline constexpr const char* BuiltInLanguageTexts[] = {\n";
    for (const std::string& text : entries.front())
        out << "    " << CppLiteral(text) << ",\n";
    out << "};\n\n} // namespace Mishlog\n";
    return out.str();
}

// Writes beside the target first, so that a failed run never leaves a
// half-written file under the target's name.
void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw TSourceError("cannot create \"" + temporary + "\": " + std::strerror(errno));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw TSourceError("cannot write \"" + temporary + "\"");
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        std::remove(temporary.c_str());
        throw TSourceError("cannot rename \"" + temporary + "\" to \"" + path + "\": " + std::strerror(error));
    }
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "MishlogLanguageCompiler")
                  << " <source.txt> <output.btx> [<builtin.h>]\n";
        return 2;
    }
    try {
        std::vector<TEntry> entries = ParseSource(argv[1]);
        WriteFileAtomically(argv[2], BuildLanguageFile(entries));
        if (argc == 4)
            WriteFileAtomically(argv[3], BuildHeader(entries, BaseName(argv[1])));
    } catch (const std::exception& error) {
        std::cerr << "MishlogLanguageCompiler: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
