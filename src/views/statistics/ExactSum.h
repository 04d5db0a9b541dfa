#pragma once

// Sums of doubles and of their products without any rounding: a fixed-point
// accumulator over every bit position the terms can reach.

#include "views/statistics/ExactNumber.h"

#include <cstdint>
#include <cstring>

namespace Statistics {

// A double as Mantissa x 2^Exponent, Mantissa a whole number of 53 bits at
// most, and its sign as a mask (0, or all ones for a negative double).
struct TBinaryDouble {
    std::uint64_t Mantissa;
    int Exponent;
    std::int64_t SignMask;

    explicit TBinaryDouble(double Value) {
        std::uint64_t bits;
        std::memcpy(&bits, &Value, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        Mantissa = bits & ((std::uint64_t(1) << 52) - 1);
        if (biased)
            Mantissa |= std::uint64_t(1) << 52;
        Exponent = (biased ? biased : 1) - 1075;
        SignMask = static_cast<std::int64_t>(bits) >> 63;
    }
};

// The exact sum of finite doubles, or of products of two or three of them,
// whose bit positions all lie from 2^LowBit up (LowBit a multiple of 32)
// and whose sum stays below 2^HighBit. Each term goes into 32-bit limbs of
// 64-bit signed counters, whose upper halves take the carries; the carries
// are passed on before a counter could overflow, and when Value is read.
template <int LowBit, int HighBit>
class TExactSum {
    static_assert(LowBit % 32 == 0, "limbs start at a multiple of 32 bits");

public:
    void Add(double Value) {
        const TBinaryDouble x(Value);
        AddWord(x.Mantissa, x.Exponent, x.SignMask);
        Counted();
    }

    void AddProduct(double a, double b) {
        const TBinaryDouble x(a), y(b);
        AddWide(TWide(x.Mantissa) * y.Mantissa, x.Exponent + y.Exponent, x.SignMask ^ y.SignMask);
        Counted();
    }

    void AddProduct(double a, double b, double c) {
        const TBinaryDouble x(a), y(b), z(c);
        const TWide xy = TWide(x.Mantissa) * y.Mantissa; // 106 bits at most
        const TWide low = TWide(static_cast<std::uint64_t>(xy)) * z.Mantissa;
        const TWide high = TWide(static_cast<std::uint64_t>(xy >> 64)) * z.Mantissa + (low >> 64);
        const int exponent = x.Exponent + y.Exponent + z.Exponent;
        const std::int64_t sign = x.SignMask ^ y.SignMask ^ z.SignMask;
        AddWord(static_cast<std::uint64_t>(low), exponent, sign);
        AddWide(high, exponent + 64, sign);
        Counted();
    }

    // A whole number of 127 bits at most times 2^Exponent.
    void AddWhole(__int128 Value, int Exponent) {
        const std::int64_t sign = Value < 0 ? -1 : 0;
        AddWide(static_cast<TWide>(Value < 0 ? -Value : Value), Exponent, sign);
        Counted();
    }

    void Add(const TExactSum& Other) {
        TExactSum other = Other;
        other.Carry();
        for (int i = 0; i < Limbs; ++i)
            MLimbs[i] += other.MLimbs[i];
        Counted();
    }

    TExactNumber Value() const { return TExactNumber::FromLimbs(MLimbs, Limbs, LowBit); }

private:
    using TWide = unsigned __int128;
    // The widest term, 106 bits shifted by up to 31, reaches five limbs
    // past its first; one more holds the sign.
    static constexpr int Limbs = (HighBit - LowBit + 31) / 32 + 6;
    // Two additions per term at most reach one counter, each below 2^32.
    static constexpr std::uint32_t CarryEvery = 1u << 29;

    static std::int64_t Signed(std::uint64_t Part, std::int64_t Sign) {
        return (static_cast<std::int64_t>(Part) ^ Sign) - Sign;
    }

    // Mantissa (64 bits at most) x 2^Exponent, negated when Sign is all ones.
    void AddWord(std::uint64_t Mantissa, int Exponent, std::int64_t Sign) {
        const int position = Exponent - LowBit;
        std::int64_t* limb = MLimbs + (position >> 5);
        const TWide shifted = TWide(Mantissa) << (position & 31);
        limb[0] += Signed(static_cast<std::uint32_t>(shifted), Sign);
        limb[1] += Signed(static_cast<std::uint32_t>(shifted >> 32), Sign);
        limb[2] += Signed(static_cast<std::uint64_t>(shifted >> 64), Sign);
    }

    // The same for a mantissa of 128 bits at most.
    void AddWide(TWide Mantissa, int Exponent, std::int64_t Sign) {
        const int position = Exponent - LowBit, shift = position & 31;
        std::int64_t* limb = MLimbs + (position >> 5);
        const TWide shifted = Mantissa << shift;
        const auto top = static_cast<std::uint64_t>(shift ? Mantissa >> (128 - shift) : 0);
        limb[0] += Signed(static_cast<std::uint32_t>(shifted), Sign);
        limb[1] += Signed(static_cast<std::uint32_t>(shifted >> 32), Sign);
        limb[2] += Signed(static_cast<std::uint32_t>(shifted >> 64), Sign);
        limb[3] += Signed(static_cast<std::uint32_t>(shifted >> 96), Sign);
        limb[4] += Signed(top, Sign);
    }

    void Counted() {
        if (++MTerms == CarryEvery)
            Carry();
    }

    // Leaves every counter but the last from 0 to 2^32.
    void Carry() {
        for (int i = 0; i + 1 < Limbs; ++i) {
            const std::int64_t high = MLimbs[i] >> 32;
            MLimbs[i] -= high * (std::int64_t(1) << 32);
            MLimbs[i + 1] += high;
        }
        MTerms = 0;
    }

    std::int64_t MLimbs[Limbs] = {};
    std::uint32_t MTerms = 0;
};

// The ranges of the sums of the statistics. A double's bits lie from
// 2^-1074 to below 2^1024, those of a product of two from 2^-2148 to below
// 2^2048, of three from 2^-3222 to below 2^3072; a sum of at most 2^31
// terms needs 31 bits more.
using TValueSum = TExactSum<-1088, 1024 + 32>;
using TProductSum = TExactSum<-2176, 2048 + 32>;
using TTripleProductSum = TExactSum<-3232, 3072 + 32>;

} // namespace Statistics
