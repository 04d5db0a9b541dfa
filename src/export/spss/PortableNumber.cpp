#include "export/spss/PortableNumber.h"

#include "export/spss/DoubleInBase30.h"
#include "export/spss/NearestFirst.h"
#include "export/spss/PortableReadings.h"
#include "export/spss/PowersOf30.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace KVTstatExport {

namespace {

// Digits a text holds at most.
constexpr int MostDigits = 16;
// Mantissas of up to 13 digits fit 64 bits (30^13 < 2^64).
constexpr int MostDigitsIn64 = 13;
// Mantissas tried on either side of the nearest one of each number of digits:
// 32, the 65 nearest in all. Of up to 13 digits, which fit 64 bits and of
// which, at 12 and 13, far more round to a value, 512, the 1,025 nearest: a
// text of those digits is shorter than any of more.
constexpr int Window = 32;
constexpr int WideWindow = 512;
constexpr double TwoTo53 = 9007199254740992.0;
constexpr double LoMagnitude = 1.7976931348623155e+308; // the double below the largest
constexpr const char* LoText = "A9E17IR6IFKCM+6G";
const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRST";

// A point between two doubles and whether a number there rounds to the
// double between them (ties to even).
struct TBound {
    TDyadic Point;
    bool Inclusive;
};

// The integers whose numbers times 30^Exponent round to the value, Low to
// High (none where Low > High), and the one nearest the value.
struct TLevel {
    TUint128 Low = 1, High = 0, Nearest = 0;
    int Exponent = 0;
};

// The number of characters "+X" or "-X" takes after the digits.
int ExponentLength(int exponent) {
    // A double's exponents stay below 30^2.
    const int magnitude = std::abs(exponent);
    return magnitude == 0 ? 0 : magnitude < 30 ? 2 : 3;
}

// Text written into a buffer of PortableNumberSize characters.
class TText {
public:
    explicit TText(char* begin) : MBegin(begin), MEnd(begin) {}

    void Put(char c) { *MEnd++ = c; }

    void PutDigits(const std::uint8_t* digits, int count) {
        for (int i = 0; i < count; ++i)
            Put(Digits[digits[i]]);
    }

    void Put(TUint128 value) {
        std::uint8_t digits[PortableDigitsRoom];
        PutDigits(digits, DigitsOf(value, digits));
    }

    // "+X" or "-X" after the digits, nothing for 30^0.
    void PutExponent(int exponent) {
        if (exponent == 0)
            return;
        Put(exponent < 0 ? '-' : '+');
        Put(static_cast<TUint128>(std::abs(exponent)));
    }

    std::size_t Size() const { return static_cast<std::size_t>(MEnd - MBegin); }

private:
    char* MBegin;
    char* MEnd;
};

// A text of Mantissa * 30^Exponent: its digits as they stand, then the
// exponent ("1RL0-2" for 57.7), or in the point form, one digit before the
// point and the others, trailing zeros too, after it ("D.O0" for 13.8).
struct TForm {
    TUint128 Mantissa = 0;
    int Exponent = 0;
    bool PointForm = false;
    int Length = 0;

    void Put(TText& text) const {
        if (!PointForm) {
            text.Put(Mantissa);
            text.PutExponent(Exponent);
            return;
        }
        std::uint8_t digits[PortableDigitsRoom];
        const int count = DigitsOf(Mantissa, digits);
        text.PutDigits(digits, 1);
        if (count > 1) {
            text.Put('.');
            text.PutDigits(digits + 1, count - 1);
        }
        text.PutExponent(Exponent + count - 1);
    }
};

// The search for the text of a value (finite, above 0, no whole number up to
// 2^53). Level L holds the mantissas of L digits, give or take one near a
// power of 30: the numbers that round to the value in units of 30^(E - L + 1),
// 30^E the power at or below the value; level 0 holds the one digit of the
// power above, where that rounds to the value. Levels up to 13 come from level
// 13 at once, each by a division by 30; those of 14 to 16 digits, where the
// search comes to them, from the value.
//
// A level's walk asks each group of 30 mantissas (one mantissa over 30) at
// its ends whether any of it reads back, and visits only those that do, so
// that a level none of whose mantissas reads back costs a look or two a
// group, not one a mantissa.
class TSearch {
public:
    explicit TSearch(double value) : MValue(value) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        const int biased = static_cast<int>(bits >> 52);
        const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
        const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t(1) << 52;
        const int exponent = biased == 0 ? -1074 : biased - 1075;
        const bool even = (mantissa & 1) == 0;
        MValuePoint = {mantissa, exponent};
        // Below the lowest of a binade the doubles stand half as far apart.
        MLow = biased > 1 && fraction == 0 ? TBound{{4 * mantissa - 1, exponent - 2}, even}
                                           : TBound{{2 * mantissa - 1, exponent - 1}, even};
        // Above the largest double the next step is 2^1024, halfway at 2^1024 - 2^970.
        MHigh = {{2 * mantissa + 1, exponent - 1}, even};
        ShortLevels();
    }

    // The shortest text of the mantissas nearest the value at each level
    // that both ways of reading in doubles take back; its Length is 0 where
    // there is none.
    TForm ShortestReadBack() {
        TForm best;
        for (int level = MFewest; level <= MostDigits; ++level) {
            if (best.Length > 0 && level - 1 >= best.Length)
                break;
            const TLengths lengths = LengthsAt(level);
            // No text of the level, of one digit or more, is shorter than Best.
            if (best.Length > 0 && lengths.Shortest(static_cast<std::size_t>(std::max(2 - level, 0)), 2) >= best.Length)
                continue;
            const double power = PowerOf30(ExponentAt(level));
            // Coarser digits reach no further: a power of 0 reads every digit as 0.
            if (power == 0)
                break;
            const TLevel range = level <= MostDigitsIn64 ? ShortLevel(level) : LongLevel(level);
            TUint128 low = range.Low, high = range.High;
            // A power below the normal doubles holds few bits: only the digits
            // near the value over it can read back.
            if (power < DBL_MIN)
                Narrow(power, 1, low, high);
            Scan(range, low, high, lengths, best);
        }
        return best;
    }

    // Where no text reads back both ways: the point form of a mantissa of up
    // to 13 digits that readers adding up the fraction take back, the fewest
    // digits and nearest first; else of the nearest mantissa of the fewest
    // digits.
    TForm Fallback() const {
        TForm chosen;
        bool found = false;
        const double power = PowerOf30(MTop);
        // The doubles whose products with the powers of the point forms of
        // a count of digits (one fewer than the level, as many, one more)
        // are the value, each asked for once.
        std::array<std::optional<TProductRange>, 3> reach;
        for (int level = MFewest; power != 0 && level <= MostDigitsIn64 && !found; ++level) {
            const TLevel range = ShortLevel(level);
            const TLengths lengths = LengthsAt(level);
            TUint128 low = range.Low, high = range.High;
            if (low > high)
                continue;
            // Point forms of as many digits as the level read times 30^MTop,
            // of one fewer or more times 30 to one less or more: where no
            // double times these powers is the value, none is read back.
            const std::size_t lowest = lengths.IndexOf(std::max<TUint128>(low, 1)), highest = lengths.IndexOf(high);
            bool reachable = false;
            for (std::size_t index = lowest; index <= highest; ++index) {
                if (!reach[index])
                    reach[index] = ProductRange(MValue, PowerOf30(MTop + static_cast<int>(index) - 1));
                reachable = reachable || !reach[index]->Known || reach[index]->Low <= reach[index]->High;
            }
            if (!reachable)
                continue;
            // Point forms of Level digits read as their digits over
            // 30^(Level - 1), times 30^MTop.
            if (level > 0 && lowest == 1 && highest == 1) {
                if (reach[1]->Known)
                    PointFormsReading(*reach[1], level, low, high);
                else if (power < DBL_MIN)
                    Narrow(power, static_cast<double>(WholePowerOf30(level - 1)), low, high);
                if (low > high)
                    continue;
            }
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
            NearestFirstReadBack(low, high, range.Nearest, readings.LastDigit(), Window, MValue, pointForm,
                                 [&](TUint128 mantissa, int) {
                                     chosen = Shortened(mantissa, range.Exponent);
                                     found = true;
                                     return true;
                                 });
        }
        if (found)
            return chosen;
        // The fewest digits' numbers round to the value: the nearest of them.
        const TLevel range = ShortLevel(MFewest);
        return Shortened(std::clamp(range.Nearest, range.Low, range.High), range.Exponent);
    }

private:
    int ExponentAt(int level) const { return MTop - level + 1; }

    // Levels 0 to 13 and the fewest digits whose numbers round to the value.
    void ShortLevels() {
        // floor(log30(Value)), or one off from it: log2 of Value's fraction
        // taken as the fraction less one is within 0.09 of it.
        int twos = 0;
        const double fraction = std::frexp(MValue, &twos);
        constexpr double Log30Of2 = 0.20379504709050617;
        MTop = static_cast<int>(std::floor((twos - 2 + 2 * fraction) * Log30Of2));
        // Level 13 with room for a digit more, where the guess was one too low.
        MAt = Scaled(MValuePoint, ExponentAt(MostDigitsIn64), ShortFraction);
        const bool above = MAt >= WholePowerOf30(MostDigitsIn64) << ShortFraction;
        if (above || MAt < WholePowerOf30(MostDigitsIn64 - 1) << ShortFraction) {
            MTop += above ? 1 : -1;
            MAt = Scaled(MValuePoint, ExponentAt(MostDigitsIn64), ShortFraction);
        }
        const int exponent = ExponentAt(MostDigitsIn64);
        std::uint64_t low = static_cast<std::uint64_t>(
            FirstAbove(Scaled(MLow.Point, exponent, ShortFraction), ShortFraction, exponent));
        std::uint64_t high = static_cast<std::uint64_t>(
            LastBelow(Scaled(MHigh.Point, exponent, ShortFraction), ShortFraction, exponent));
        MFewest = MostDigitsIn64;
        for (int level = MostDigitsIn64; level >= 0 && low <= high; --level) {
            MShortLow[static_cast<std::size_t>(level)] = low;
            MShortHigh[static_cast<std::size_t>(level)] = high;
            MFewest = level;
            low = (low + 29) / 30;
            high /= 30;
        }
    }

    // A level of up to 13 digits, its nearest mantissa from the value at
    // level 13.
    TLevel ShortLevel(int level) const {
        const std::uint64_t power = static_cast<std::uint64_t>(WholePowerOf30(MostDigitsIn64 - level));
        const std::uint64_t floor = static_cast<std::uint64_t>(MAt >> ShortFraction);
        const std::uint64_t over = floor / power, rest = floor - over * power;
        // Half a unit or more above Over: the power is even but at level 13.
        const bool upper = power == 1 ? (MAt >> (ShortFraction - 1) & 1) != 0 : rest >= power - rest;
        return {MShortLow[static_cast<std::size_t>(level)], MShortHigh[static_cast<std::size_t>(level)], over + upper,
                ExponentAt(level)};
    }

    // Levels 14 to 16, from the value itself.
    TLevel LongLevel(int level) const {
        // 30^16 < 2^79: 49 bits of fraction fit.
        constexpr int Fraction = 49;
        const int exponent = ExponentAt(level);
        const TUint128 at = Scaled(MValuePoint, exponent, Fraction);
        return {FirstAbove(Scaled(MLow.Point, exponent, Fraction), Fraction, exponent),
                LastBelow(Scaled(MHigh.Point, exponent, Fraction), Fraction, exponent),
                (at + (TUint128(1) << (Fraction - 1))) >> Fraction, exponent};
    }

    // The first integer at or above the lower bound in units of 30^Exponent
    // (above it where the bound itself rounds away), from Scaled, its fixed-
    // point figure of Fraction bits: exactly only where that lies within
    // ScaledMargin of a whole.
    TUint128 FirstAbove(TUint128 scaled, int fraction, int exponent) const {
        const TUint128 one = TUint128(1) << fraction;
        const TUint128 whole = scaled >> fraction, part = scaled & (one - 1);
        if (part != 0 && part < one - ScaledMargin)
            return whole + 1;
        const TUint128 candidate = part == 0 ? whole : whole + 1;
        const int side = Compare(candidate, exponent, MLow.Point);
        return side > 0 || (side == 0 && MLow.Inclusive) ? candidate : candidate + 1;
    }

    // The last integer at or below the upper bound, likewise.
    TUint128 LastBelow(TUint128 scaled, int fraction, int exponent) const {
        const TUint128 one = TUint128(1) << fraction;
        const TUint128 whole = scaled >> fraction, part = scaled & (one - 1);
        if (part != 0 && part < one - ScaledMargin)
            return whole;
        const TUint128 candidate = part == 0 ? whole : whole + 1;
        const int side = Compare(candidate, exponent, MHigh.Point);
        return side < 0 || (side == 0 && MHigh.Inclusive) ? candidate : candidate - 1;
    }

    // The lengths of the texts of a level's mantissas, plain and in the point
    // form, by their count of digits: one fewer than the level, as many, or
    // one more, as a mantissa lies near a power of 30.
    struct TLengths {
        int Level;
        TUint128 Fewer, More; // the mantissas of as many digits as the level: Fewer to More - 1
        std::array<int, 3> Plain, Point;

        std::size_t IndexOf(TUint128 mantissa) const { return mantissa < Fewer ? 0 : mantissa < More ? 1 : 2; }
        // The count of digits of the mantissas at Index.
        int CountAt(std::size_t index) const { return Level - 1 + static_cast<int>(index); }
        // The shortest text of the counts First to Last.
        int Shortest(std::size_t first, std::size_t last) const {
            int shortest = Plain[first];
            for (std::size_t i = first; i <= last; ++i)
                shortest = std::min({shortest, Plain[i], Point[i]});
            return shortest;
        }
    };

    TLengths LengthsAt(int level) const {
        TLengths lengths{level, level > 0 ? WholePowerOf30(level - 1) : 0, WholePowerOf30(level), {}, {}};
        const int exponent = ExponentAt(level);
        for (std::size_t i = 0; i < 3; ++i) {
            const int count = level - 1 + static_cast<int>(i);
            lengths.Plain[i] = count + ExponentLength(exponent);
            lengths.Point[i] = count + (count > 1) + ExponentLength(exponent + count - 1);
        }
        return lengths;
    }

    // Keeps of Low to High the mantissas whose digits, added up in doubles
    // and taken over Scale, times Power, can be the value: what is multiplied
    // lies between the doubles beside the value over Power, and the sum of
    // the digits is within 2^-48 of them.
    void Narrow(double power, double scale, TUint128& low, TUint128& high) const {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(MValue);
        const double below = std::bit_cast<double>(bits - 1) / power * scale * (1 - 0x1p-47);
        const double above = std::bit_cast<double>(bits + 1) / power * scale * (1 + 0x1p-47);
        constexpr double Largest = 0x1p126;
        if (below > static_cast<double>(high))
            low = high + 1;
        else if (below > 0)
            low = std::max(low, Whole(below));
        if (above < Largest)
            high = std::min(high, Whole(above) + 1);
    }

    // Keeps of Low to High, mantissas of Level digits, those whose point
    // forms, as readers that add up the fraction take them before their
    // power of 30, can lie in Range: that reading, a double of 1 to 30, is
    // within 2^-48 of the mantissa over 30^(Level - 1) (half a unit in its
    // last place, 2^-49 at most, and the steps of the fraction, each exact
    // but for its rounding, below 2^-50 together).
    static void PointFormsReading(const TProductRange& range, int level, TUint128& low, TUint128& high) {
        // In units of 2^-52, in which doubles of 1 and above are whole.
        constexpr double Unit = 0x1p52;
        constexpr TUint128 Margin = 16;
        if (range.High < 1 || range.Low >= 30) {
            low = high + 1;
            return;
        }
        const TUint128 scale = WholePowerOf30(level - 1);
        const auto lowest = static_cast<TUint128>(static_cast<std::uint64_t>(std::max(range.Low, 1.0) * Unit));
        const auto highest = static_cast<TUint128>(static_cast<std::uint64_t>(range.High * Unit));
        low = std::max(low, ((lowest - Margin) * scale) >> 52);
        high = std::min(high, (((highest + Margin) * scale) >> 52) + 1);
    }

    // A double of 0 up to 2^126 without its fraction; in 64 bits where it fits,
    // a wider conversion taking a call.
    static TUint128 Whole(double value) {
        return value < 0x1p64 ? static_cast<std::uint64_t>(value) : static_cast<TUint128>(value);
    }

    // What the readers that add up the fraction multiply the point forms of a
    // group by: a group's mantissas have as many digits, so one power of 30.
    static double PowerOfGroup(const TLevel& range, const TLengths& lengths, const TNeighbourReadings& readings,
                               int group) {
        // Of the group under 30, 1 to 29 (0 never rounds to a value).
        const TUint128 first = range.Nearest + static_cast<TUint128>(group * 30 - readings.LastDigit());
        return PowerOf30(range.Exponent + lengths.CountAt(lengths.IndexOf(std::max<TUint128>(first, 1))) - 1);
    }

    // Mantissa with its trailing zeros taken into the exponent.
    static TForm Shortened(TUint128 mantissa, int exponent) {
        for (; mantissa % 30 == 0; mantissa /= 30)
            ++exponent;
        return {mantissa, exponent, true, 0};
    }

    // The mantissas Low to High of a level, nearest first, each offered as
    // Best in its shorter text that both ways of reading take back where that
    // is shorter than Best. Readers that take the digits as one number read
    // both forms alike, and so do those that add up the fraction a text
    // without a point. The digits of a mantissa are added up from those of
    // the mantissa over 30, which up to 30 neighbours share.
    void Scan(const TLevel& range, TUint128 low, TUint128 high, const TLengths& lengths, TForm& best) const {
        if (low > high)
            return;
        // The search of the level ends where Best is no longer than any text
        // of Low to High can be.
        const int shortest = lengths.Shortest(lengths.IndexOf(low), lengths.IndexOf(high));
        if (best.Length > 0 && shortest >= best.Length)
            return;
        const int exponent = range.Exponent;
        TNeighbourReadings readings(range.Nearest);
        const TDigitsReading digits(exponent, MValue);
        const auto addedUp = [&](int group, int last) { return digits.Reading(readings.AddedUp(group, last)); };
        NearestFirstReadBack(
            low, high, range.Nearest, readings.LastDigit(), lengths.Level <= MostDigitsIn64 ? WideWindow : Window,
            MValue, addedUp, [&](TUint128 mantissa, int offset) {
                const std::size_t index = lengths.IndexOf(mantissa);
                const int count = lengths.CountAt(index);
                const int plain = lengths.Plain[index], point = lengths.Point[index];
                if (count > MostDigits || (best.Length > 0 && std::min(plain, point) >= best.Length))
                    return false;
                const int group = (readings.LastDigit() + offset) >= 0 ? (readings.LastDigit() + offset) / 30
                                                                       : -((29 - readings.LastDigit() - offset) / 30);
                const int last = readings.LastDigit() + offset - 30 * group;
                if (point < plain && (best.Length == 0 || point < best.Length) &&
                    Times30To(readings.PointForm(group, last), exponent + count - 1) == MValue)
                    best = {mantissa, exponent, true, point};
                else if (best.Length == 0 || plain < best.Length)
                    best = {mantissa, exponent, false, plain};
                return best.Length <= shortest;
            });
    }

    double MValue;
    TDyadic MValuePoint{};
    TBound MLow{}, MHigh{};
    int MTop = 0;
    // Value at level 13, ShortFraction bits after the point.
    static constexpr int ShortFraction = 56;
    TUint128 MAt = 0;
    std::array<std::uint64_t, MostDigitsIn64 + 1> MShortLow{}, MShortHigh{};
    int MFewest = MostDigitsIn64;
};

// The text of a value of few base-30 places (two decimals are exact in two,
// 30^2 being 9 x 100), from 2^-20 to below 2^50, found with no search: the
// mantissa of at most six places that rounds to the value, where the doubles
// beside it lie closer than such a unit, so that it and its multiples by 30
// are the only mantissas of their levels. The first of them, fewest digits
// first, that the readers that take the digits as one number read back is
// the shortest text both read back. False where there is none.
bool ShortExactForm(double value, TForm& form) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    if (biased < 1023 - 20 || biased >= 1023 + 50)
        return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(1) << 52;
    const int twos = biased - 1075; // value = mantissa * 2^twos
    // The most places, up to 6, whose unit 30^-Places exceeds the step
    // 2^Twos between doubles: 30^k < 2^(5k).
    int most = 0;
    while (most < 6 && 5 * (most + 1) <= -twos)
        ++most;
    if (most == 0)
        return false;
    // Value * 30^Most = Mantissa * 15^Most / 2^Shift, below 2^77.
    const TUint128 scaled = TUint128(mantissa) * static_cast<std::uint64_t>(WholePowerOf30(most) >> most);
    const int shift = -(twos + most);
    TUint128 nearest = (scaled + (TUint128(1) << (shift - 1))) >> shift;
    // Nearest * 30^-Most rounds to the value where it lies within half the
    // step below or above it, in units of 2^-Shift times 15^Most / 2 (the
    // step below a power of 2 is half as long); 15^Most being odd, no tie.
    const TUint128 unit = static_cast<std::uint64_t>(WholePowerOf30(most) >> most);
    const TUint128 at = nearest << shift;
    const bool below = at < scaled;
    const TUint128 distance = below ? scaled - at : at - scaled;
    if (nearest == 0 || (below && mantissa == std::uint64_t(1) << 52 ? 4 * distance : 2 * distance) >= unit)
        return false;
    int places = most;
    for (; nearest % 30 == 0 && places > 0; nearest /= 30)
        --places;
    if (places == 0)
        return false;
    for (; places <= most; ++places, nearest *= 30) {
        const int exponent = -places;
        const auto digits = static_cast<double>(static_cast<std::uint64_t>(nearest));
        if (digits * PowerOf30(exponent) != value)
            continue;
        std::uint8_t figures[PortableDigitsRoom];
        const int count = DigitsOf(nearest, figures);
        const int plain = count + ExponentLength(exponent);
        const int point = count + (count > 1) + ExponentLength(exponent + count - 1);
        if (point < plain) {
            TNeighbourReadings readings(nearest);
            if (Times30To(readings.PointForm(0, readings.LastDigit()), exponent + count - 1) == value) {
                form = {nearest, exponent, true, point};
                return true;
            }
        }
        form = {nearest, exponent, false, plain};
        return true;
    }
    return false;
}

// The text of Value into Out; its length, and whether both ways of reading
// in doubles take it back as Value.
struct TWritten {
    std::size_t Size;
    bool ReadAlike;
};

TWritten Write(double value, char* out) {
    if (!std::isfinite(value))
        throw std::invalid_argument("A portable file holds no digits of an infinite value or NaN.");
    TText text(out);
    if (std::signbit(value) && value != 0)
        text.Put('-');
    value = std::fabs(value);
    if (value == std::floor(value) && value <= TwoTo53) {
        text.Put(static_cast<TUint128>(value));
        return {text.Size(), true};
    }
    // LO, the lowest number SPSS files hold, keeps the text earlier exports
    // gave it, which both ways of reading take back as well as the nearest.
    if (value == LoMagnitude) {
        for (const char* c = LoText; *c != 0; ++c)
            text.Put(*c);
        return {text.Size(), true};
    }
    if (TForm form; ShortExactForm(value, form)) {
        form.Put(text);
        return {text.Size(), true};
    }
    TSearch search(value);
    if (const TForm best = search.ShortestReadBack(); best.Length > 0) {
        best.Put(text);
        return {text.Size(), true};
    }
    search.Fallback().Put(text);
    return {text.Size(), false};
}

} // namespace

std::size_t PortableNumber(double value, char* text) { return Write(value, text).Size; }

std::string PortableNumber(double value) {
    char text[PortableNumberSize];
    return std::string(text, Write(value, text).Size);
}

bool PortableNumberReadAlike(double value) {
    char text[PortableNumberSize];
    return Write(value, text).ReadAlike;
}

} // namespace KVTstatExport
