#include "export/NameRepair.h"

#include "export/Export.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace KVTstatExport {

namespace {

constexpr int MaxAttempts = 99999;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsIn(unsigned char c, const char* extra) { return c != 0 && extra && std::strchr(extra, c) != nullptr; }

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// How many descriptions bear each name, regardless of case, and how many of
// them are repaired already: whether a name is unique is one lookup, not a
// comparison with every other description.
class TNameCounts {
public:
    // Counts the descriptions added since the last call.
    void CountNew(const EXPORT& exporter) {
        for (; MCounted < exporter.DescCount(); ++MCounted)
            ++MCounts[UpperAscii(exporter.Desc(MCounted + 1).Name)].All;
    }
    bool IsUnique(const std::string& name) const { return MCounts.at(UpperAscii(name)).All == 1; }
    // A repaired description bears the name: it is never free again.
    bool IsFinal(const std::string& name) const { return MCounts.at(UpperAscii(name)).Final > 0; }
    void Rename(VarDesc& desc, const std::string& name) {
        auto old = MCounts.find(UpperAscii(desc.Name));
        if (--old->second.All == 0)
            MCounts.erase(old);
        desc.SetName(name);
        ++MCounts[UpperAscii(desc.Name)].All;
    }
    void Finish(const VarDesc& desc) { ++MCounts[UpperAscii(desc.Name)].Final; }

private:
    struct TCount {
        int All = 0;
        int Final = 0;
    };
    std::unordered_map<std::string, TCount> MCounts;
    std::uint32_t MCounted = 0;
};

// Where the numbering of a clashing name goes on: the numbers below K gave
// names that repaired descriptions bear, so a later description of the same
// name would only try them in vain. Base is the length of the name's stem at K.
struct TNumbering {
    int K;
    std::size_t Base;
};

} // namespace

void MakeNamesLegal(EXPORT& exporter, TReservedWordTest test, std::uint32_t maxLength, const char* firstExtra,
                    const char* otherExtra, char firstReplacement, char otherReplacement) {
    const std::uint32_t count = exporter.VarCount();
    TNameCounts names;
    std::unordered_map<std::string, TNumbering> numberings; // by the name before numbering
    for (std::uint32_t i = 1; i <= count; ++i) {
        if (exporter.SetCurrent(i) != 0)
            break;
        names.CountNew(exporter);
        VarDesc& desc = exporter.CurrentDesc();
        std::string name = desc.Name;
        if (name.empty())
            name = "v" + std::to_string(i);
        if (test && test(name.c_str()))
            name.insert(name.begin(), firstReplacement);
        if (!IsAsciiLetter(static_cast<unsigned char>(name[0])) &&
            !IsIn(static_cast<unsigned char>(name[0]), firstExtra))
            name[0] = firstReplacement;
        for (std::size_t k = 1; k < name.size(); ++k) {
            const auto c = static_cast<unsigned char>(name[k]);
            if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && !IsIn(c, otherExtra))
                name[k] = otherReplacement;
        }
        if (name.size() > maxLength)
            name.resize(maxLength);
        names.Rename(desc, name);

        if (!names.IsUnique(desc.Name)) {
            // Each number gives the stem (its first Base characters, Base
            // shrinking so that the number fits) followed by the number.
            const std::string stem = desc.Name;
            TNumbering& numbering = numberings.try_emplace(stem, TNumbering{1, stem.size()}).first->second;
            std::size_t base = numbering.Base;
            for (int k = numbering.K; k <= MaxAttempts; ++k) {
                const std::string suffix = std::to_string(k);
                if (suffix.size() + base - 1 >= maxLength && base > 1)
                    --base;
                std::string candidate = stem.substr(0, base) + suffix;
                if (candidate.size() > maxLength)
                    candidate.resize(maxLength);
                names.Rename(desc, candidate);
                if (names.IsUnique(desc.Name))
                    break;
                if (k == numbering.K && k < MaxAttempts && names.IsFinal(desc.Name))
                    numbering = {k + 1, base};
            }
        }
        names.Finish(desc);
    }
}

} // namespace KVTstatExport
