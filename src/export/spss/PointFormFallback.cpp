#include "export/spss/PointFormFallback.h"

#include "export/spss/NearestFirst.h"
#include "export/spss/PortableReadings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <optional>

namespace KVTstatExport {

namespace {

// Keeps of Low to High, mantissas of Level digits, those whose point
// forms, as readers that add up the fraction take them before their power of
// 30, can lie in Range. That reading, a double of 1 to 30, is the first digit
// plus the fraction after it, rounded (by half a unit in the last place of
// the reading at most), the fraction added up in doubles digit by digit,
// each over an exact power of 30 (its steps, of up to 13 digits, off by
// 6.5 x 2^-53 together at most), so that it lies within that of the mantissa
// over 30^(Level - 1).
void PointFormsReading(const TProductRange& range, int level, TUint128& low, TUint128& high) {
    if (range.High < 1 || range.Low >= 30) {
        low = high + 1;
        return;
    }
    // In units of 2^-52, in which doubles of 1 and above are whole: the
    // fraction's steps 3.25 at most, half the last place of a reading below
    // 2^(K + 1) 2^(K - 1).
    constexpr double Unit = 0x1p52;
    const auto lowest = static_cast<std::uint64_t>(std::max(range.Low, 1.0) * Unit);
    const auto highest = static_cast<std::uint64_t>(range.High * Unit);
    const int binade = 63 - std::countl_zero(highest) - 52;
    const TUint128 margin = 4 + (TUint128(1) << binade) / 2 + (binade == 0);
    const TUint128 scale = WholePowerOf30(level - 1);
    low = std::max(low, ((lowest - margin) * scale) >> 52);
    high = std::min(high, (((highest + margin) * scale) >> 52) + 1);
}

// What the readers that add up the fraction multiply the point forms of a
// group by: a group's mantissas have as many digits, so one power of 30.
double PowerOfGroup(const TLevel& range, const TLengths& lengths, const TNeighbourReadings& readings, int group) {
    // Of the group under 30, 1 to 29 (0 never rounds to a value).
    const TUint128 first = range.Nearest + static_cast<TUint128>(group * 30 - readings.LastDigit());
    return PowerOf30(range.Exponent + lengths.CountAt(lengths.IndexOf(std::max<TUint128>(first, 1))) - 1);
}

// Mantissa with its trailing zeros taken into the exponent.
TForm Shortened(TUint128 mantissa, int exponent) {
    // Mantissas of up to 13 digits fit 64 bits, where a division by 30 is a
    // product.
    auto shorter = static_cast<std::uint64_t>(mantissa);
    for (; shorter % 30 == 0; shorter /= 30)
        ++exponent;
    return {shorter, exponent, true, 0};
}

} // namespace

TForm PointFormFallback(const TLevels& levels) {
    TForm chosen;
    bool found = false;
    const double value = levels.Value();
    const int top = levels.Top();
    const double power = PowerOf30(top);
    // The doubles whose products with the powers of the point forms of
    // a count of digits (one fewer than the level, as many, one more)
    // are the value, each asked for once.
    std::array<std::optional<TProductRange>, 3> reach;
    for (int level = levels.Fewest(); power != 0 && level <= MostDigitsIn64 && !found; ++level) {
        const TLevel range = levels.At(level);
        const TLengths lengths = levels.LengthsAt(level);
        TUint128 low = range.Low, high = range.High;
        if (low > high)
            continue;
        // Point forms of as many digits as the level read times 30^Top,
        // of one fewer or more times 30 to one less or more: where no
        // double times these powers is the value, none is read back.
        const std::size_t lowest = lengths.IndexOf(std::max<TUint128>(low, 1)), highest = lengths.IndexOf(high);
        bool reachable = false;
        for (std::size_t index = lowest; index <= highest; ++index) {
            if (!reach[index])
                reach[index] = ProductRange(value, PowerOf30(top + static_cast<int>(index) - 1));
            reachable = reachable || !reach[index]->Known || reach[index]->Low <= reach[index]->High;
        }
        if (!reachable)
            continue;
        // Point forms of Level digits read as their digits over
        // 30^(Level - 1), times 30^Top.
        if (level > 0 && lowest == 1 && highest == 1) {
            if (reach[1]->Known)
                PointFormsReading(*reach[1], level, low, high);
            else if (power < DBL_MIN)
                levels.Narrow(power, static_cast<double>(WholePowerOf30(level - 1)), low, high);
            if (low > high)
                continue;
        }
        // Only the mantissas within the window of the nearest are tried:
        // where none of those kept lies there, no readings are drawn up.
        if (low > range.Nearest + Window || high + Window < range.Nearest)
            continue;
        TNeighbourReadings readings(range.Nearest);
        // A group's mantissas have as many digits, so their point forms
        // one exponent.
        int powerGroup = 0;
        double groupPower = PowerOfGroup(range, lengths, readings, 0);
        const auto pointForm = [&](int group, int last) {
            if (group != powerGroup) {
                powerGroup = group;
                groupPower = PowerOfGroup(range, lengths, readings, group);
            }
            return readings.PointForm(group, last) * groupPower;
        };
        NearestFirstReadBack(low, high, range.Nearest, readings.LastDigit(), Window, value, pointForm,
                             [&](TUint128 mantissa, int, int) {
                                 chosen = Shortened(mantissa, range.Exponent);
                                 found = true;
                                 return true;
                             });
    }
    if (found)
        return chosen;
    // The fewest digits' numbers round to the value: the nearest of them.
    const TLevel range = levels.At(levels.Fewest());
    return Shortened(std::clamp(range.Nearest, range.Low, range.High), range.Exponent);
}

} // namespace KVTstatExport
