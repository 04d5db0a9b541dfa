#pragma once

// The tally of a pass over a variable's cases: each distinct value with its
// count and, in a weighted pass, the exact total of its weights, which the
// rows of its frequency table take as they are.

#include "foundation/SeededHash.h"
#include "views/statistics/ExactSum.h"
#include "views/statistics/Statistics.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Statistics {

// The tally of one distinct value: a count, exact in a double, and in a
// weighted pass the exact total of its weights.
struct TFrequency {
    double N = 0;
    std::unique_ptr<TValueSum> WN;

    void Count(double W, bool Weighted) {
        N += 1;
        if (Weighted) {
            if (!WN)
                WN = std::make_unique<TValueSum>();
            if (W != 0)
                WN->Add(W);
        }
    }
};

// Ascending key order. A category may hold NaN, which no counted value is
// (cases holding NaN count as system-missing): it sorts above every number
// and is equivalent only to itself, so that looking it up finds no other
// value's entry.
struct TKeyOrder {
    template <class TKey>
    bool operator()(const TKey& a, const TKey& b) const {
        return a < b;
    }
    bool operator()(double a, double b) const { return a < b || (std::isnan(b) && !std::isnan(a)); }
};

template <class TKey>
using TCounts = std::map<TKey, TFrequency, TKeyOrder>;

// The distinct values of one pass with their counts. Counting is hashed,
// since it runs once per case; the rows want ascending key order, which
// Ordered gives once at the end. A pass that meets more than
// MaxDistinctValues keys forgets them all and counts no further value.
template <class TKey, class THash = Utils::TSeededHash>
class TTally {
public:
    void Count(const TKey& Key, double W, bool Weighted) {
        if (MOverflowed)
            return;
        auto [entry, inserted] = MCounts.try_emplace(Key);
        entry->second.Count(W, Weighted);
        if (inserted && MCounts.size() > MaxDistinctValues) {
            MCounts.clear();
            MOverflowed = true;
        }
    }

    TCounts<TKey> Ordered() {
        return TCounts<TKey>(std::make_move_iterator(MCounts.begin()), std::make_move_iterator(MCounts.end()));
    }

private:
    std::unordered_map<TKey, TFrequency, THash> MCounts;
    bool MOverflowed = false;
};

// Numbers are counted in an open-addressed table: a variable's values are few
// and repeat case after case, and this is the one lookup of the pass over the
// cases. The slot comes from the seeded hash, so that values a file chooses
// do not pile up in one run of slots. 0 and -0 are one key, kept as first
// met, as in the hashed tally. The slots hold keys and counts only, so that
// the table stays small; the weight totals of a weighted pass stand apart,
// in the order in which their keys were first met.
template <>
class TTally<double> {
public:
    TTally() : MSlots(16) {}

    void Count(double Key, double W, bool Weighted) {
        if (MOverflowed)
            return;
        TSlot* slot = Find(Key);
        if (!slot->Used()) {
            if (MKeys == MaxDistinctValues) {
                MSlots.clear();
                MWeights.clear();
                MRecent.clear();
                MOverflowed = true;
                return;
            }
            if (2 * (MKeys + 1) > MSlots.size()) {
                Grow();
                slot = Find(Key);
            }
            *slot = {Key, 0, static_cast<std::int32_t>(MKeys++)};
            if (Weighted) {
                MWeights.emplace_back(std::make_unique<TValueSum>());
                MRecent.emplace_back();
            }
        }
        slot->N += 1;
        if (Weighted && W != 0)
            MRecent[static_cast<std::size_t>(slot->Entry)].Add(W, *MWeights[static_cast<std::size_t>(slot->Entry)]);
    }

    TCounts<double> Ordered() {
        for (std::size_t entry = 0; entry < MRecent.size(); ++entry)
            MRecent[entry].Flush(*MWeights[entry]);
        TCounts<double> counts;
        for (const TSlot& slot : MSlots)
            if (slot.Used()) {
                TFrequency& frequency = counts[slot.Key];
                frequency.N = slot.N;
                if (!MWeights.empty())
                    frequency.WN = std::move(MWeights[static_cast<std::size_t>(slot.Entry)]);
            }
        return counts;
    }

private:
    struct TSlot {
        double Key = 0;
        double N = 0;
        std::int32_t Entry = -1; // of the weight total; -1: a free slot

        bool Used() const { return Entry >= 0; }
    };

    // The slot of the key, or the free slot where it goes.
    TSlot* Find(double Key) {
        const std::size_t mask = MSlots.size() - 1;
        std::size_t at = Utils::TSeededHash()(Key) & mask;
        while (MSlots[at].Used() && !(MSlots[at].Key == Key))
            at = (at + 1) & mask;
        return &MSlots[at];
    }

    void Grow() {
        std::vector<TSlot> old(MSlots.size() * 2);
        old.swap(MSlots);
        for (const TSlot& slot : old)
            if (slot.Used())
                *Find(slot.Key) = slot;
    }

    std::vector<TSlot> MSlots; // a power of 2 of slots, at most half used
    std::size_t MKeys = 0;
    // The weights of a key lately met that lie within a window of 11
    // exponents, summed as whole numbers in units of 2^Low: each below 2^63,
    // their sum over at most 2^31 cases below 2^94. A weight outside the
    // window passes the sum to the key's total and opens a window around it.
    struct TRecentWeights {
        static constexpr int Window = 10;
        __int128 Sum = 0;
        int Low = INT_MAX / 2; // no window yet

        void Add(double W, TValueSum& Total) {
            const TBinaryDouble w(W); // above 0
            int shift = w.Exponent - Low;
            if (shift < 0 || shift > Window) {
                Flush(Total);
                Low = w.Exponent - Window / 2;
                shift = Window / 2;
            }
            Sum += static_cast<__int128>(w.Mantissa << shift);
        }
        void Flush(TValueSum& Total) {
            if (Sum != 0)
                Total.AddWhole(Sum, Low);
            Sum = 0;
        }
    };

    std::vector<std::unique_ptr<TValueSum>> MWeights; // of a weighted pass
    std::vector<TRecentWeights> MRecent;              // beside each weight total
    bool MOverflowed = false;
};

} // namespace Statistics
