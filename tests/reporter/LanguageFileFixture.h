/*
 * Builds language files in the binary form the reporter reads, and runs the build's language
 * compiler on a source file for the compiler tests.
 */
#pragma once

#include "foundation/TempFolder.h"

#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <vector>

// Bytes of a language file: the header (version given), the offsets, then the
// entries in order.
inline std::string LanguageFileBytes(const std::vector<std::vector<std::string>>& entries, int version = 3) {
    // Writes a 16-bit value, low byte first.
    auto put16 = [](std::string& out, unsigned value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    std::string out;
    put16(out, 0);
    put16(out, static_cast<unsigned>(version));
    // The zero word, the version word and 40 zero bytes make 44 bytes, so the entry count sits at
    // offset 44 and the offset table starts at 46.
    out.append(40, '\0');
    put16(out, static_cast<unsigned>(entries.size()));
    std::size_t table = out.size();
    // The table is reserved here and filled in as each entry is appended; each 4-byte slot holds,
    // low byte first, the file offset where its entry starts.
    out.append(4 * entries.size(), '\0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        for (int b = 0; b < 4; ++b)
            out[table + 4 * i + b] = static_cast<char>((offset >> (8 * b)) & 0xFF);
        // Each entry is a 16-bit string count, then each string followed by a NUL.
        put16(out, static_cast<unsigned>(entries[i].size()));
        for (const std::string& text : entries[i]) {
            out += text;
            out += '\0';
        }
    }
    return out;
}

// Runs the language compiler of the build; returns its exit code.
inline int RunLanguageCompiler(const std::string& source, const std::string& output, const std::string& header = "") {
    std::string command = std::string("'") + LANGUAGE_COMPILER + "' '" + source + "' '" + output + "'";
    if (!header.empty())
        command += " '" + header + "'";
    command += " 2>/dev/null";
    int status = std::system(command.c_str());
    // Gives -1 when the command ended other than by exiting, for example through a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
