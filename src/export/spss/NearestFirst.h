#pragma once

// The mantissas near the one nearest a value, nearest first, that a way of
// reading takes back as the value.

#include "export/spss/PowersOf30.h"

#include <algorithm>

namespace KVTstatExport {

// Of the last digits From to To of a group of 30 mantissas (one mantissa over
// 30), the first whose Reading is Value, To + 1 where none; the reading never
// falls as the last digit grows, so a group that misses the value is passed
// over after a look at its ends.
template <class R>
int FirstReadBack(R reading, double value, int from, int to) {
    const double first = reading(from);
    if (first == value)
        return from;
    if (first > value || from == to || reading(to) < value)
        return to + 1;
    // Reading(Below) < Value <= Reading(At): the first at or above the value.
    int below = from, at = to;
    while (at - below > 1) {
        const int middle = (below + at) / 2;
        (reading(middle) < value ? below : at) = middle;
    }
    return reading(at) == value ? at : to + 1;
}

// The last of them whose Reading is Value, From - 1 where none.
template <class R>
int LastReadBack(R reading, double value, int from, int to) {
    const double last = reading(to);
    if (last == value)
        return to;
    if (last < value || from == to || reading(from) > value)
        return from - 1;
    // Reading(At) <= Value < Reading(Above): the last at or below the value.
    int at = from, above = to;
    while (above - at > 1) {
        const int middle = (at + above) / 2;
        (reading(middle) > value ? above : at) = middle;
    }
    return reading(at) == value ? at : from - 1;
}

// Calls Visit with each mantissa of Low to High within Reach of Nearest whose
// Reading is Value, nearest first (Nearest, one below, one above, two
// below, ...), until it answers true. Reading(Group, Last) reads a mantissa
// by its group (its mantissa over 30 less Nearest's) and its last digit, and
// Visit(Mantissa, Group, Last) takes them too; LastDigit is Nearest's.
template <class R, class V>
void NearestFirstReadBack(TUint128 low, TUint128 high, TUint128 nearest, int lastDigit, int reach, double value,
                          R reading, V visit) {
    if (low > high)
        return;
    const auto offsetOf = [nearest, reach](TUint128 mantissa) {
        return mantissa >= nearest ? static_cast<int>(std::min<TUint128>(mantissa - nearest, reach + 1))
                                   : -static_cast<int>(std::min<TUint128>(nearest - mantissa, reach + 1));
    };
    const int first = std::max(offsetOf(low), -reach), last = std::min(offsetOf(high), reach);
    // The group of an offset and its last digit there.
    const auto place = [lastDigit](int offset, int& group) {
        const int position = lastDigit + offset;
        group = position >= 0 ? position / 30 : -((29 - position) / 30);
        return position - 30 * group;
    };
    // The first offset of From to Last read back, Last + 1 where none.
    const auto upFrom = [&](int from) {
        while (from <= last) {
            int group = 0;
            const int digit = place(from, group), end = std::min(29, digit + (last - from));
            const int found = FirstReadBack([&](int d) { return reading(group, d); }, value, digit, end);
            if (found <= end)
                return from + (found - digit);
            from += end - digit + 1;
        }
        return last + 1;
    };
    // The last offset of First to From read back, First - 1 where none.
    const auto downFrom = [&](int from) {
        while (from >= first) {
            int group = 0;
            const int digit = place(from, group), begin = std::max(0, digit - (from - first));
            const int found = LastReadBack([&](int d) { return reading(group, d); }, value, begin, digit);
            if (found >= begin)
                return from - (digit - found);
            from -= digit - begin + 1;
        }
        return first - 1;
    };
    int up = upFrom(std::max(first, 0)), down = downFrom(std::min(last, -1));
    while (up <= last || down >= first) {
        // At equal distances the one below comes first.
        if (down >= first && (up > last || -down <= up)) {
            int group = 0;
            const int digit = place(down, group);
            if (visit(nearest - static_cast<TUint128>(-down), group, digit))
                return;
            down = downFrom(down - 1);
        } else {
            int group = 0;
            const int digit = place(up, group);
            if (visit(nearest + static_cast<TUint128>(up), group, digit))
                return;
            up = upFrom(up + 1);
        }
    }
}

} // namespace KVTstatExport
