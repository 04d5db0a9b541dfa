#include "views/statistics/CategoryFrequencyOrder.h"

#include "study/variables/Missing.h"

#include <cmath>

namespace Statistics {
namespace {

// -1, 0 or 1 as a is below, equal to or above b. NaN, which the study model
// can hand out as a category value, sorts above every number and equal to
// itself, so that the order stays total.
int CompareNumbers(double a, double b) {
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Weighted counts, which are numbers.
int CompareNumbers(const TFigure& a, const TFigure& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Byte-wise on the unsigned UTF-8 bytes, a proper prefix first.
int CompareTexts(const TUnicode& a, const TUnicode& b) {
    int c = a.GetValue().compare(b.GetValue());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// 2 for the system-missing row, 1 for a missing value, 0 for a valid one.
// The first row decides whether the table is textual or numeric.
int MissingRank(const TCategoryFrequency& Row, bool IsText) {
    if (IsText ? IsStringMissing(Row.Text) : IsSysMissing(Row.Value))
        return 2;
    return Row.Missing ? 1 : 0;
}

enum TKey { VALUE, LABEL, COUNT, WEIGHTED_COUNT };

struct TKeyOrder {
    TKey Key;
    bool Descending;
};

// The three keys of each sort order with their directions.
const TKeyOrder KeyOrders[8][3] = {
    {{VALUE, false}, {LABEL, false}, {COUNT, false}},                  // VALUE_ASCENDING
    {{VALUE, true}, {LABEL, true}, {COUNT, true}},                     // VALUE_DESCENDING
    {{LABEL, false}, {VALUE, false}, {COUNT, false}},                  // LABEL_ASCENDING
    {{LABEL, true}, {VALUE, true}, {COUNT, false}},                    // LABEL_DESCENDING
    {{COUNT, false}, {VALUE, false}, {LABEL, false}},                  // N_ASCENDING
    {{COUNT, true}, {VALUE, true}, {LABEL, false}},                    // N_DESCENDING
    {{WEIGHTED_COUNT, false}, {VALUE, false}, {LABEL, false}},         // WN_ASCENDING
    {{WEIGHTED_COUNT, true}, {VALUE, true}, {LABEL, false}},           // WN_DESCENDING
};

int CompareKey(TKey Key, const TCategoryFrequency& a, const TCategoryFrequency& b, bool IsText) {
    switch (Key) {
    case VALUE: return IsText ? CompareTexts(a.Text, b.Text) : CompareNumbers(a.Value, b.Value);
    case LABEL: return CompareTexts(a.Label, b.Label);
    case COUNT: return CompareNumbers(a.N, b.N);
    case WEIGHTED_COUNT: return CompareNumbers(a.WN, b.WN);
    }
    return 0;
}

} // namespace

bool TCategoryFrequencyOrder::operator()(const TCategoryFrequency& a, const TCategoryFrequency& b) const {
    const bool isText = a.IsText;
    if (MMissingAtEnd) {
        int rankA = MissingRank(a, isText), rankB = MissingRank(b, isText);
        if (rankA != rankB)
            return rankA < rankB;
    }
    const unsigned sorting = static_cast<unsigned>(MSorting);
    if (sorting >= 8)
        return false;
    for (const TKeyOrder& order : KeyOrders[sorting]) {
        int c = CompareKey(order.Key, a, b, isText);
        if (c != 0)
            return order.Descending ? c > 0 : c < 0;
    }
    return false;
}

} // namespace Statistics
