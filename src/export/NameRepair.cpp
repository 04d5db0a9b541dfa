#include "export/NameRepair.h"

#include "export/Export.h"
#include "foundation/StringUtils.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KVTstatExport {

namespace {

// The numbers the name rule tries; larger ones only where these are all taken.
constexpr std::int64_t RuleAttempts = 99999;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsIn(unsigned char c, const char* extra) { return c != 0 && extra && std::strchr(extra, c) != nullptr; }

// How many descriptions bear each name, regardless of case, and how many of
// them are repaired already: whether a name is unique is one lookup, not a
// comparison with every other description. Ordered, so that names from the
// file cost a lookup no more than any others.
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
    // Renames the description; answers the name it left, upper-cased, when
    // no description bears that any more, else an empty text.
    std::string Rename(VarDesc& desc, const std::string& name) {
        std::string left = UpperAscii(desc.Name);
        desc.SetName(name);
        std::string taken = UpperAscii(desc.Name);
        if (taken == left)
            return {};
        ++MCounts[taken].All;
        auto old = MCounts.find(left);
        if (--old->second.All > 0)
            return {};
        MCounts.erase(old);
        return left;
    }
    void Finish(const VarDesc& desc) { ++MCounts[UpperAscii(desc.Name)].Final; }

private:
    struct TCount {
        int All = 0;
        int Final = 0;
    };
    std::map<std::string, TCount> MCounts;
    std::uint32_t MCounted = 0;
};

// A number of a stem's numbering, with the length of the stem it keeps.
struct TNumber {
    std::int64_t K;
    std::size_t Base;
};

// Where the numbering of a clashing name goes on. The numbers below Next were
// tried: their names are borne by repaired descriptions, which keep them, or
// by descriptions not yet repaired, which may give them up; a number whose
// name was given up since waits in Retry. So no number is tried in vain twice,
// whatever names the dataset holds. Base is the stem's length at Next - 1.
struct TNumbering {
    std::int64_t Next;
    std::size_t Base;
    std::map<std::int64_t, std::size_t> Retry; // number -> stem length
};

// The numbers tried whose names descriptions not yet repaired bear, by the
// name upper-cased: once no description bears it, they are tried again.
class TWaitingNumbers {
public:
    void Wait(const std::string& name, TNumbering& numbering, TNumber number) {
        MWaiting[UpperAscii(name)].push_back({&numbering, number});
    }
    void Freed(const std::string& upperName) {
        auto found = MWaiting.find(upperName);
        if (found == MWaiting.end())
            return;
        for (const auto& [numbering, number] : found->second)
            numbering->Retry.emplace(number.K, number.Base);
        MWaiting.erase(found);
    }

private:
    std::map<std::string, std::vector<std::pair<TNumbering*, TNumber>>> MWaiting;
};

} // namespace

void MakeNamesLegal(EXPORT& exporter, TReservedWordTest test, std::uint32_t maxLength, const char* firstExtra,
                    const char* otherExtra, char firstReplacement, char otherReplacement) {
    const std::uint32_t count = exporter.VarCount();
    TNameCounts names;
    std::map<std::string, TNumbering> numberings; // by the name before numbering
    TWaitingNumbers waiting;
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
        if (const std::string freed = names.Rename(desc, name); !freed.empty())
            waiting.Freed(freed);

        if (!names.IsUnique(desc.Name)) {
            // Each number gives the stem (its first Base characters, Base
            // shrinking so that the number fits) followed by the number; the
            // first number whose name is free wins.
            const std::string stem = desc.Name;
            TNumbering& numbering = numberings.try_emplace(stem, TNumbering{1, stem.size(), {}}).first->second;
            const auto isFree = [&](TNumber number) {
                std::string candidate = stem.substr(0, number.Base) + std::to_string(number.K);
                if (candidate.size() > maxLength)
                    candidate.resize(maxLength);
                names.Rename(desc, candidate);
                if (names.IsUnique(desc.Name))
                    return true;
                if (!names.IsFinal(desc.Name))
                    waiting.Wait(desc.Name, numbering, number);
                return false;
            };
            bool found = false;
            while (!found && !numbering.Retry.empty()) {
                const TNumber number{numbering.Retry.begin()->first, numbering.Retry.begin()->second};
                numbering.Retry.erase(numbering.Retry.begin());
                found = isFree(number);
            }
            for (std::int64_t k = numbering.Next; !found; ++k) {
                const std::string suffix = std::to_string(k);
                // Past the rule's last number the numbering goes on while a
                // number leaves room for a character of the stem: a name
                // left as it is would clash. So it ends unique unless every
                // name of that form is taken (ten million of them at 8 characters).
                if (k > RuleAttempts && suffix.size() >= maxLength)
                    break;
                if (suffix.size() + numbering.Base - 1 >= maxLength && numbering.Base > 1)
                    --numbering.Base;
                numbering.Next = k + 1;
                found = isFree({k, numbering.Base});
            }
        }
        names.Finish(desc);
    }
}

} // namespace KVTstatExport
