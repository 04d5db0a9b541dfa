/*
 * Builds, on first use, one table of 30^-240 to 30^240 in two forms: 128-bit mantissas with binary
 * exponents, and the doubles std::pow returns. TLongMantissa starts at 1 and is multiplied or
 * divided by 30 one step at a time, renormalized each time so its top bit stays set. Top takes its
 * upper 128 bits at each step. WholePowerOf30 is a separate compile-time table of exact integer
 * powers.
 */
#include "export/spss/PowersOf30.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace KVTstatExport {

namespace {

constexpr int Reach = PowerOf30Reach;

// A 256-bit mantissa with its top bit set (least significant word first),
// times 2^Exponent. Each step truncates, so a power drawn from 1 by 240 steps
// stays below the exact one by less than 2^-247 of it.
struct TLongMantissa {
    // This is 1, held as 2^255 * 2^-255.
    std::array<std::uint64_t, 4> Words{0, 0, 0, std::uint64_t(1) << 63};
    int Exponent = -255;

    void MultiplyBy30() {
        std::uint64_t carry = 0;
        for (std::uint64_t& word : Words) {
            const TUint128 product = TUint128(word) * 30 + carry;
            word = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        // The carry's bit count tells how far the product overflowed, and shifting right by it
        // restores the top bit. Starting from 1, the carry is 15, so the shift is 4 and the
        // exponent rises to -251.
        const int shift = 64 - std::countl_zero(carry);
        for (std::size_t i = 0; i < Words.size(); ++i) {
            const std::uint64_t above = i + 1 < Words.size() ? Words[i + 1] : carry;
            Words[i] = (Words[i] >> shift) | (above << (64 - shift));
        }
        Exponent += shift;
    }

    void DivideBy30() {
        std::uint64_t rest = 0;
        for (std::size_t i = Words.size(); i-- > 0;) {
            const TUint128 part = (TUint128(rest) << 64) | Words[i];
            Words[i] = static_cast<std::uint64_t>(part / 30);
            rest = static_cast<std::uint64_t>(part % 30);
        }
        // After dividing by 30, the top word has a few leading zeros, and the left shift restores
        // the top bit. The shift > 0 guard keeps a shift of 64 out of the expression.
        const int shift = std::countl_zero(Words.back());
        for (std::size_t i = Words.size(); i-- > 0;)
            Words[i] = (Words[i] << shift) | (i > 0 && shift > 0 ? Words[i - 1] >> (64 - shift) : 0);
        Exponent -= shift;
    }

    // The two low words are dropped, so the exponent rises by 128.
    TBinaryPower Top() const { return {(TUint128(Words[3]) << 64) | Words[2], Exponent + 128}; }
};

struct TPowersOf30 {
    std::array<TBinaryPower, 2 * Reach + 1> Binary;
    std::array<double, 2 * Reach + 1> Double;
};

const TPowersOf30& Powers() {
    static const TPowersOf30 powers = [] {
        TPowersOf30 table;
        TLongMantissa up, down;
        // Index Reach holds 30^0, and the same pass fills outward in both directions.
        table.Binary[Reach] = up.Top();
        for (int k = 1; k <= Reach; ++k) {
            up.MultiplyBy30();
            down.DivideBy30();
            table.Binary[Reach + k] = up.Top();
            table.Binary[Reach - k] = down.Top();
        }
        for (int e = -Reach; e <= Reach; ++e)
            table.Double[e + Reach] = std::pow(30.0, e);
        return table;
    }();
    return powers;
}

} // namespace

// Exponent must lie in -240 to 240; no range check is made.
const TBinaryPower& BinaryPowerOf30(int exponent) { return Powers().Binary[exponent + Reach]; }

double PowerOf30(int exponent) { return Powers().Double[exponent + Reach]; }

TUint128 WholePowerOf30(int count) {
    static constexpr auto powers = [] {
        // 30^17 is below 2^84, so all 18 entries fit in 128 bits. Count must be 0 to 17.
        std::array<TUint128, 18> table{1};
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 30;
        return table;
    }();
    return powers[static_cast<std::size_t>(count)];
}

} // namespace KVTstatExport
