/*
 * Turns a numeric variable's three missing-value slots into the definitions as they act on the
 * finite, non-system-missing values a writer sees. It then merges such a list into non-overlapping
 * pieces and packs a list back into slots. NumericMissingAsRead drops definitions that can match
 * no such value and replaces infinite or system-missing ends with open bounds or the lowest
 * double. MissingPieces orders its result by the position of each piece's first definition in the
 * list, and MissingSlots keeps at most the first three entries.
 */
#include "export/MissingAsRead.h"

#include "kvtstat/Module.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KVTstatExport {

namespace {

// A lower end that is system-missing or minus infinity leaves the range without a lower bound;
// IsOpenHigh does the same for the upper end.
bool IsOpenLow(double value) { return value == KVTstat::SysMissValue || value == -HUGE_VAL; }
bool IsOpenHigh(double value) { return value == KVTstat::SysMissValue || value == HUGE_VAL; }

// One definition other than an interval, as it acts on the values a writer
// sees (finite and not system-missing); false when it acts on none.
bool Effective(const KVTstat::TMissing& missing, KVTstat::TMissing& result) {
    const double value = missing.Value;
    if (std::isnan(value))
        return false;
    switch (missing.Kind) {
    case KVTstat::DISCRETE:
        result = missing;
        return std::isfinite(value) && value != KVTstat::SysMissValue;
    case KVTstat::GREATER_EQUAL:
        result = missing;
        // ">= minus infinity" becomes ">= the lowest double", which holds every finite value; ">=
        // plus infinity" and ">= system-missing" match nothing a writer sees and are dropped.
        if (value == -HUGE_VAL)
            result.Value = std::numeric_limits<double>::lowest();
        return value != KVTstat::SysMissValue && value != HUGE_VAL;
    case KVTstat::LESS_EQUAL:
        // "<= plus infinity" and "<= system-missing" are taken as covering every value and
        // rewritten as ">= the lowest double"; "<= minus infinity" is dropped below.
        if (value == KVTstat::SysMissValue || value == HUGE_VAL) {
            result = KVTstat::TMissing(KVTstat::GREATER_EQUAL, std::numeric_limits<double>::lowest());
            return true;
        }
        result = missing;
        return value != -HUGE_VAL;
    default: return false;
    }
}

void AddInterval(double low, double high, std::vector<KVTstat::TMissing>& list) {
    if (std::isnan(low) || std::isnan(high))
        return;
    const bool openLow = IsOpenLow(low), openHigh = IsOpenHigh(high);
    KVTstat::TMissing result;
    if (!openLow && !openHigh) {
        // Only a well-ordered finite interval is kept, as two INTERVAL entries, low then high;
        // 5..3 adds nothing.
        if (low <= high && std::isfinite(low) && std::isfinite(high)) {
            list.emplace_back(KVTstat::INTERVAL, low);
            list.emplace_back(KVTstat::INTERVAL, high);
        }
    } else if (openLow && openHigh) {
        // Without a bound on either side every value is missing, as long as
        // one end is set at all: an infinite end is one, system-missing
        // stands for an end not set.
        if (low != KVTstat::SysMissValue || high != KVTstat::SysMissValue)
            list.emplace_back(KVTstat::GREATER_EQUAL, std::numeric_limits<double>::lowest());
    } else if (!openLow) {
        // A set low end with an open high end acts as ">= low", normalised the same way as a
        // single definition.
        if (Effective(KVTstat::TMissing(KVTstat::GREATER_EQUAL, low), result))
            list.push_back(result);
    } else if (!openHigh) {
        if (Effective(KVTstat::TMissing(KVTstat::LESS_EQUAL, high), result))
            list.push_back(result);
    }
}

} // namespace

std::vector<KVTstat::TMissing> NumericMissingAsRead(const std::array<KVTstat::TMissing, 3>& slots) {
    std::vector<KVTstat::TMissing> list;
    KVTstat::TMissing effective;
    // An interval fills slots 0 and 1; slot 2 may add one non-interval definition, and an interval
    // in slot 2 is ignored.
    if (slots[0].Kind == KVTstat::INTERVAL) {
        AddInterval(slots[0].Value, slots[1].Value, list);
        if (slots[2].Kind != KVTstat::INTERVAL && Effective(slots[2], effective))
            list.push_back(effective);
        return list;
    }
    for (const KVTstat::TMissing& slot : slots) {
        // Slots after the first NONE are not read.
        if (slot.Kind == KVTstat::NONE)
            break;
        if (Effective(slot, effective))
            list.push_back(effective);
    }
    return list;
}

std::vector<TMissingPiece> MissingPieces(const std::vector<KVTstat::TMissing>& list) {
    constexpr double lowest = std::numeric_limits<double>::lowest();
    constexpr double highest = std::numeric_limits<double>::max();
    std::vector<TMissingPiece> ranges, points;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double value = list[i].Value;
        switch (list[i].Kind) {
        case KVTstat::DISCRETE: points.push_back({value, value, i}); break;
        case KVTstat::INTERVAL:
            // A trailing INTERVAL entry without its upper bound is skipped.
            if (i + 1 < list.size()) {
                ranges.push_back({value, list[i + 1].Value, i});
                ++i; // the upper bound is not a definition of its own
            }
            break;
        case KVTstat::GREATER_EQUAL: ranges.push_back({value, HUGE_VAL, i}); break;
        case KVTstat::LESS_EQUAL: ranges.push_back({-HUGE_VAL, value, i}); break;
        default: break;
        }
    }
    // Ends at the lowest or highest double are widened to infinities, so ">= lowest" becomes
    // [-inf, +inf].
    for (TMissingPiece& range : ranges) {
        if (range.Low <= lowest)
            range.Low = -HUGE_VAL;
        if (range.High >= highest)
            range.High = HUGE_VAL;
    }
    // Drops reversed ranges and those with a NaN end, for which the comparison is false.
    std::erase_if(ranges, [](const TMissingPiece& range) { return !(range.Low <= range.High); });
    std::sort(ranges.begin(), ranges.end(),
              [](const TMissingPiece& a, const TMissingPiece& b) { return a.Low < b.Low; });
    std::vector<TMissingPiece> pieces;
    for (const TMissingPiece& range : ranges) {
        // Overlapping or touching ranges merge and keep the earlier Order: [1,5] at 2 and [3,8] at
        // 0 give [1,8] at 0.
        if (!pieces.empty() && range.Low <= pieces.back().High) {
            pieces.back().High = std::max(pieces.back().High, range.High);
            pieces.back().Order = std::min(pieces.back().Order, range.Order);
        } else {
            pieces.push_back(range);
        }
    }
    for (const TMissingPiece& point : points) {
        // Within a range (a single value is one too), or the same value again.
        const bool held = std::any_of(pieces.begin(), pieces.end(), [&](const TMissingPiece& piece) {
            return piece.Low <= point.Low && point.Low <= piece.High;
        });
        if (!held && std::isfinite(point.Low))
            pieces.push_back(point);
    }
    // Every Order is a distinct list index, so this sort gives a single, definite order.
    std::sort(pieces.begin(), pieces.end(),
              [](const TMissingPiece& a, const TMissingPiece& b) { return a.Order < b.Order; });
    return pieces;
}

std::array<KVTstat::TMissing, 3> MissingSlots(const std::vector<KVTstat::TMissing>& list) {
    std::array<KVTstat::TMissing, 3> slots;
    // Entries beyond three are dropped; unfilled slots keep their default-constructed value.
    for (std::size_t i = 0; i < list.size() && i < slots.size(); ++i)
        slots[i] = list[i];
    return slots;
}

} // namespace KVTstatExport
