#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spssio {

// One variable of the dictionary, kept small: a wide dictionary holds
// tens of thousands of them for the whole file.
struct TSavVariable {
    struct TFormat {
        std::uint8_t Type = 0; // 0: not set
        std::uint8_t Decimals = 0;
        std::uint16_t Width = 0;
    };
    // Missing values and value labels, which many variables lack.
    struct TExtras {
        double MissingValues[3] = {0, 0, 0};
        std::vector<std::string> MissingStrings;
        std::vector<std::pair<double, std::string>> NumberLabels;
        std::vector<std::pair<std::string, std::string>> StringLabels;
        // The position of each labelled value in the lists above, so that a
        // label given again is found without a scan. Keyed by file values:
        // ordered (CONTRIBUTING, "Tables keyed by file values"); NaN, which
        // equals nothing, is never a key.
        std::map<double, std::size_t> NumberLabelAt;
        std::map<std::string, std::size_t> StringLabelAt;
    };

    std::string Name;
    std::string Label;
    int Width = 0; // 0 numeric, else the string width in bytes
    TFormat Print;
    TFormat Write;
    std::int8_t MissingFormat = 0;
    std::int8_t Measure = 0;
    std::unique_ptr<TExtras> Extras; // null while there are none

    bool IsString() const { return Width > 0; }
    const TExtras& Extra() const {
        static const TExtras none;
        return Extras ? *Extras : none;
    }
    TExtras& Extra() {
        if (!Extras)
            Extras = std::make_unique<TExtras>();
        return *Extras;
    }
};

} // namespace spssio
