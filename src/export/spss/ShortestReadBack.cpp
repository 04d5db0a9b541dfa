#include "export/spss/ShortestReadBack.h"

#include "export/spss/NearestFirst.h"
#include "export/spss/PortableReadings.h"

#include <algorithm>
#include <cfloat>

namespace KVTstatExport {

namespace {

// The mantissas Low to High of a level, nearest first, each offered as
// Best in its shorter text that both ways of reading take back where that
// is shorter than Best. Readers that take the digits as one number read
// both forms alike, and so do those that add up the fraction a text
// without a point. The digits of a mantissa are added up from those of
// the mantissa over 30, which up to 30 neighbours share.
void Scan(double value, const TLevel& range, TUint128 low, TUint128 high, const TLengths& lengths, TForm& best) {
    if (low > high)
        return;
    // The search of the level ends where Best is no longer than any text
    // of Low to High can be.
    const int shortest = lengths.Shortest(lengths.IndexOf(low), lengths.IndexOf(high));
    if (best.Length > 0 && shortest >= best.Length)
        return;
    const int exponent = range.Exponent;
    TNeighbourReadings readings(range.Nearest);
    const TDigitsReading digits(exponent, value);
    const auto addedUp = [&](int group, int last) { return digits.Reading(readings.AddedUp(group, last)); };
    NearestFirstReadBack(
        low, high, range.Nearest, readings.LastDigit(), lengths.Level <= MostDigitsIn64 ? WideWindow : Window, value,
        addedUp, [&](TUint128 mantissa, int group, int last) {
            const std::size_t index = lengths.IndexOf(mantissa);
            const int count = lengths.CountAt(index);
            const int plain = lengths.Plain[index], point = lengths.Point[index];
            if (count > MostPortableDigits || (best.Length > 0 && std::min(plain, point) >= best.Length))
                return false;
            if (point < plain && (best.Length == 0 || point < best.Length) &&
                Times30To(readings.PointForm(group, last), exponent + count - 1) == value)
                best = {mantissa, exponent, true, point};
            else if (best.Length == 0 || plain < best.Length)
                best = {mantissa, exponent, false, plain};
            return best.Length <= shortest;
        });
}

} // namespace

TForm ShortestReadBack(const TLevels& levels) {
    TForm best;
    for (int level = levels.Fewest(); level <= MostPortableDigits; ++level) {
        if (best.Length > 0 && level - 1 >= best.Length)
            break;
        const TLengths lengths = levels.LengthsAt(level);
        // No text of the level, of one digit or more, is shorter than Best.
        if (best.Length > 0 && lengths.Shortest(static_cast<std::size_t>(std::max(2 - level, 0)), 2) >= best.Length)
            continue;
        const double power = PowerOf30(levels.ExponentAt(level));
        // Coarser digits reach no further: a power of 0 reads every digit as 0.
        if (power == 0)
            break;
        const TLevel range = levels.At(level);
        TUint128 low = range.Low, high = range.High;
        // A power below the normal doubles holds few bits: only the digits
        // near the value over it can read back.
        if (power < DBL_MIN)
            levels.Narrow(power, 1, low, high);
        Scan(levels.Value(), range, low, high, lengths, best);
    }
    return best;
}

} // namespace KVTstatExport
