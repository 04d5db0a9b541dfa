#pragma once

// The mantissas of a value's .por texts by their count of digits. Level L
// holds the mantissas of L digits, give or take one near a power of 30: the
// numbers that round to the value in units of 30^(E - L + 1), 30^E the power
// at or below the value; level 0 holds the one digit of the power above,
// where that rounds to the value. Levels up to 13 come from level 13 at once,
// each by a division by 30; those of 14 to 16 digits from the value, where a
// search asks for them.

#include "export/spss/DoubleInBase30.h"
#include "export/spss/PowersOf30.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace KVTstatExport {

// Digits a text holds at most.
constexpr int MostPortableDigits = 16;
// Mantissas of up to 13 digits fit 64 bits (30^13 < 2^64).
constexpr int MostDigitsIn64 = 13;

// Mantissas tried on either side of the nearest one of each number of digits:
// 32, the 65 nearest in all. Of up to 13 digits, which fit 64 bits and of
// which, at 12 and 13, far more round to a value, 512, the 1,025 nearest: a
// text of those digits is shorter than any of more.
constexpr int Window = 32;
constexpr int WideWindow = 512;

// The integers whose numbers times 30^Exponent round to the value, Low to
// High (none where Low > High), and the one nearest the value.
struct TLevel {
    TUint128 Low = 1, High = 0, Nearest = 0;
    int Exponent = 0;
};

// The lengths of the texts of a level's mantissas, plain and in the point
// form, by their count of digits: one fewer than the level, as many, or one
// more, as a mantissa lies near a power of 30.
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

// The levels of a value (finite, above 0, no whole number up to 2^53).
class TLevels {
public:
    explicit TLevels(double value);

    double Value() const { return MValue; }
    // floor(log30(Value)).
    int Top() const { return MTop; }
    // The fewest digits whose numbers round to the value.
    int Fewest() const { return MFewest; }
    int ExponentAt(int level) const { return MTop - level + 1; }

    TLevel At(int level) const { return level <= MostDigitsIn64 ? Short(level) : Long(level); }
    TLengths LengthsAt(int level) const;

    // Keeps of Low to High the mantissas whose digits, added up in doubles
    // and taken over Scale, times Power, can be the value: what is multiplied
    // lies between the doubles beside the value over Power, and the sum of
    // the digits is within 2^-48 of them.
    void Narrow(double power, double scale, TUint128& low, TUint128& high) const;

private:
    // A point between two doubles and whether a number there rounds to the
    // double between them (ties to even).
    struct TBound {
        TDyadic Point;
        bool Inclusive;
    };

    // Levels 0 to 13 and the fewest digits whose numbers round to the value.
    void ShortLevels();
    // A level of up to 13 digits; none below the fewest.
    TLevel Short(int level) const;
    // Levels 14 to 16, from the value itself.
    TLevel Long(int level) const;
    TUint128 FirstAbove(TUint128 scaled, int fraction, int exponent) const;
    TUint128 LastBelow(TUint128 scaled, int fraction, int exponent) const;

    double MValue;
    TDyadic MValuePoint{};
    TBound MLow{}, MHigh{};
    int MTop = 0;
    // Value at level 13, ShortFraction bits after the point.
    static constexpr int ShortFraction = 56;
    TUint128 MAt = 0;
    // Levels Fewest to 13: their mantissas and the nearest.
    std::array<std::uint64_t, MostDigitsIn64 + 1> MShortLow, MShortHigh, MShortNearest;
    int MFewest = MostDigitsIn64;
};

} // namespace KVTstatExport
