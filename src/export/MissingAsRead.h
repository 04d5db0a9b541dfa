#pragma once

#include "kvtstat/variables/Missing.h"

#include <array>
#include <vector>

namespace KVTstatExport {

// The three numeric missing-value slots of a variable as the reader tests a
// value against them, as a list every writer can take over unchanged:
// - an INTERVAL in slots 1 and 2 stays a closed interval (two INTERVAL
//   entries, low then high); with one end open (system-missing, or infinite
//   on its own side) it becomes LESS_EQUAL high or GREATER_EQUAL low; with
//   both ends open it covers every value (GREATER_EQUAL the lowest double),
//   unless both are system-missing, which sets no end at all; slot 3 follows;
// - otherwise the slots are taken in order, and a NONE ends the list: the
//   definitions behind it never make a value missing;
// - a definition that matches no value a writer sees (a NaN bound, a
//   system-missing discrete value) is left out; LESS_EQUAL system-missing
//   covers every value and becomes GREATER_EQUAL the lowest double.
std::vector<KVTstat::TMissing> NumericMissingAsRead(const std::array<KVTstat::TMissing, 3>& slots);

// One set of values a variable's missing values make missing: Low..High,
// infinite at an open end (the outermost doubles count as open); Low == High
// for a single value. Order is the position of its first definition.
struct TMissingPiece {
    double Low;
    double High;
    std::size_t Order;

    bool IsPoint() const { return Low == High; }
};

// The values that a list of definitions as NumericMissingAsRead gives makes
// missing, in as few pieces as say them: ranges that meet or contain one
// another are one, a range of one value is a single value, a single value
// inside a range or given again is left out; in the order of each piece's
// first definition. An interval without its upper bound, or upside down,
// makes nothing missing.
std::vector<TMissingPiece> MissingPieces(const std::vector<KVTstat::TMissing>& list);

// The same list laid out in three slots again (NONE behind the last).
std::array<KVTstat::TMissing, 3> MissingSlots(const std::vector<KVTstat::TMissing>& list);

} // namespace KVTstatExport
