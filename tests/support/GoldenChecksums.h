#pragma once

// Committed checksums of outputs that must not change by accident: a table of
// "key checksum" lines, the key being everything before the last blank, and
// "#" lines as comments.

#include "foundation/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace Golden {

using TChecksums = std::map<std::string, std::string>;

// FNV-1a, 64 bits, as 16 hexadecimal digits.
inline std::string Checksum(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

inline TChecksums Read(const std::string& path) {
    TChecksums sums;
    std::istringstream lines(TTempFolder::Read(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t blank = line.rfind(' ');
        if (line.empty() || line[0] == '#' || blank == std::string::npos)
            continue;
        sums[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return sums;
}

inline void Write(const std::string& path, const TChecksums& sums, const std::string& header) {
    std::string text = header;
    for (const auto& [key, sum] : sums)
        text += key + " " + sum + "\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Every output has its committed checksum and every committed one is written.
inline void ExpectEqual(const TChecksums& sums, const TChecksums& golden) {
    for (const auto& [key, sum] : sums) {
        const auto found = golden.find(key);
        EXPECT_TRUE(found != golden.end() && found->second == sum) << "changed or new output: " << key << " " << sum;
    }
    for (const auto& [key, sum] : golden)
        EXPECT_TRUE(sums.count(key)) << "output no longer written: " << key;
}

} // namespace Golden
