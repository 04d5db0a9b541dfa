#include "export/NameRepair.h"

#include "export/Export.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace KVTstatExport {

namespace {

// The numbers the name rule tries; larger ones only where these are all taken.
constexpr std::int64_t RuleAttempts = 99999;
// The most digits a number takes: the largest fits into 64 bits.
constexpr std::size_t MostDigits = 18;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsIn(unsigned char c, const char* extra) { return c != 0 && extra && std::strchr(extra, c) != nullptr; }

// The name tables of one repair (the counts, the numberings, the waiting
// numbers) take their memory from one arena of the repair: a repair that a
// stop ends gives back their million entries at once, not one by one. The
// Retry set of a numbering is the exception: its nodes come from the heap and
// go one by one with the numbering. Keyed by file values: ordered
// (CONTRIBUTING.md).
using TText = std::pmr::string;
template <class TValue>
using TTextMap = std::pmr::map<TText, TValue, std::less<>>;

// The entry of Key, made when there is none.
template <class TValue>
TValue& Entry(TTextMap<TValue>& map, std::string_view key) {
    auto found = map.find(key);
    if (found == map.end())
        found = map.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple()).first;
    return found->second;
}

// How many descriptions bear each name, regardless of case, and how many of
// them are repaired already: whether a name is unique is one lookup, not a
// comparison with every other description.
class TNameCounts {
public:
    explicit TNameCounts(std::pmr::memory_resource& arena) : MCounts(&arena) {}

    // Counts the descriptions added since the last call.
    void CountNew(const EXPORT& exporter) {
        for (; MCounted < exporter.DescCount(); ++MCounted) {
            Shell::CheckStop();
            ++Entry(MCounts, UpperAscii(exporter.Desc(MCounted + 1).Name)).All;
        }
    }
    bool IsUnique(const std::string& name) const { return Of(name).All == 1; }
    // A repaired description bears the name: it is never free again.
    bool IsFinal(const std::string& name) const { return Of(name).Final > 0; }
    // Renames the description; answers the name it left, upper-cased, when
    // no description bears that any more, else an empty text.
    std::string Rename(VarDesc& desc, const std::string& name) {
        std::string left = UpperAscii(desc.Name);
        desc.SetName(name);
        std::string taken = UpperAscii(desc.Name);
        if (taken == left)
            return {};
        ++Entry(MCounts, taken).All;
        auto old = MCounts.find(std::string_view(left));
        if (--old->second.All > 0)
            return {};
        MCounts.erase(old);
        return left;
    }
    void Finish(const VarDesc& desc) { ++Entry(MCounts, UpperAscii(desc.Name)).Final; }

private:
    struct TCount {
        int All = 0;
        int Final = 0;
    };
    // The count of a name that some description bears.
    const TCount& Of(const std::string& name) const { return MCounts.find(std::string_view(UpperAscii(name)))->second; }

    TTextMap<TCount> MCounts;
    std::uint32_t MCounted = 0;
};

// The numbers of one count of digits that follow one prefix. A stem numbered
// with k keeps its first characters as far as the digits of k leave room, so
// every stem that keeps the same prefix there, in whatever case, tries the
// same names: they share one numbering. The numbers of the count below Next
// were tried: their names are borne by repaired descriptions, which keep
// them, or by descriptions not yet repaired, which may give them up. A number
// whose name was given up since waits in Retry; no other is tried twice.
struct TNumbering {
    std::int64_t Next = 0;
    std::int64_t End = 0; // the first number of more digits
    std::set<std::int64_t> Retry;
};

// The numbers tried whose names descriptions not yet repaired bear, by the
// name upper-cased: once no description bears it, they are tried again.
class TWaitingNumbers {
public:
    explicit TWaitingNumbers(std::pmr::memory_resource& arena) : MWaiting(&arena) {}

    void Wait(const std::string& name, TNumbering& numbering, std::int64_t number) {
        Entry(MWaiting, UpperAscii(name)).emplace_back(&numbering, number);
    }
    void Freed(const std::string& upperName) {
        auto found = MWaiting.find(std::string_view(upperName));
        if (found == MWaiting.end())
            return;
        for (const auto& [numbering, number] : found->second)
            numbering->Retry.insert(number);
        MWaiting.erase(found);
    }

private:
    TTextMap<std::pmr::vector<std::pair<TNumbering*, std::int64_t>>> MWaiting;
};

// Gives clashing names the first number k = 1, 2, ... under which the name
// is free: the name's first characters, as many as leave room for k within
// MaxLength (one at least), followed by k.
class TNumberer {
public:
    TNumberer(TNameCounts& names, std::uint32_t maxLength, std::pmr::memory_resource& arena)
        : MNames(names), MMaxLength(maxLength), MNumberings(&arena), MWaiting(arena) {}

    void Renamed(const std::string& freed) {
        if (!freed.empty())
            MWaiting.Freed(freed);
    }

    // Numbers Desc, whose name clashes. Past the rule's last number the
    // numbering goes on while a number leaves room for a character of the
    // stem: a name left as it is would clash. So it ends unique unless every
    // name of that form is taken (ten million of them at 8 characters); then
    // the last name tried stays.
    void Number(VarDesc& desc) {
        const std::string stem = desc.Name;
        std::int64_t first = 1;
        for (std::size_t digits = 1; digits <= MostDigits; ++digits, first *= 10) {
            if (first > RuleAttempts && digits >= MMaxLength)
                return;
            const auto room = std::max<std::int64_t>(1, std::int64_t(MMaxLength) - std::int64_t(digits));
            const std::string prefix = stem.substr(0, std::min(stem.size(), static_cast<std::size_t>(room)));
            TNumbering& numbering = Entry(MNumberings, static_cast<char>('A' + digits) + UpperAscii(prefix));
            if (numbering.End == 0) {
                numbering.Next = first;
                numbering.End = first * 10;
            }
            while (!numbering.Retry.empty()) {
                Shell::CheckStop();
                const std::int64_t k = *numbering.Retry.begin();
                numbering.Retry.erase(numbering.Retry.begin());
                if (IsFree(desc, prefix, numbering, k))
                    return;
            }
            while (numbering.Next < numbering.End) {
                Shell::CheckStop();
                if (IsFree(desc, prefix, numbering, numbering.Next++))
                    return;
            }
        }
    }

private:
    // Gives Desc the name of number K; true when no other description bears it.
    bool IsFree(VarDesc& desc, const std::string& prefix, TNumbering& numbering, std::int64_t k) {
        std::string candidate = prefix + std::to_string(k);
        if (candidate.size() > MMaxLength)
            candidate.resize(MMaxLength);
        MNames.Rename(desc, candidate);
        if (MNames.IsUnique(desc.Name))
            return true;
        if (!MNames.IsFinal(desc.Name))
            MWaiting.Wait(desc.Name, numbering, k);
        return false;
    }

    TNameCounts& MNames;
    const std::uint32_t MMaxLength;
    // By a letter for the count of digits and the prefix upper-cased.
    TTextMap<TNumbering> MNumberings;
    TWaitingNumbers MWaiting;
};

} // namespace

void MakeNamesLegal(EXPORT& exporter, TReservedWordTest test, std::uint32_t maxLength, const char* firstExtra,
                    const char* otherExtra, char firstReplacement, char otherReplacement) {
    const std::uint32_t count = exporter.VarCount();
    std::pmr::monotonic_buffer_resource arena;
    TNameCounts names(arena);
    TNumberer numberer(names, maxLength, arena);
    for (std::uint32_t i = 1; i <= count; ++i) {
        Shell::CheckStop();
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
        numberer.Renamed(names.Rename(desc, name));
        if (!names.IsUnique(desc.Name))
            numberer.Number(desc);
        names.Finish(desc);
    }
}

} // namespace KVTstatExport
