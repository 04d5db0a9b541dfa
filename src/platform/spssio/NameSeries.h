#pragma once

#include <cstdint>
#include <string>

namespace spssio {

// Variable record names of 8 bytes made of a prefix and base-36 digits,
// counting from 0: with the prefix "SEG", "SEG00000", "SEG00001", ...,
// "SEG0000Z", "SEG00010", ... No name comes twice before all of them came.
class TNameSeries {
public:
    // Prefix: at most 7 bytes.
    explicit TNameSeries(std::string prefix) : MPrefix(std::move(prefix)) {}
    std::string Next();

private:
    std::string MPrefix;
    std::uint64_t MNext = 0;
};

} // namespace spssio
