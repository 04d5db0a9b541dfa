#include "export/spss/DoubleInBase30.h"

#include <algorithm>
#include <array>
#include <bit>

namespace KVTstatExport {

namespace {

// An unsigned integer as long as needed to compare a base-30 number of up to
// 16 digits near a double with the point between two doubles exactly: some
// 1,000 bits at most, the subnormal doubles needing the most.
class TWide {
public:
    explicit TWide(TUint128 value) {
        for (; value != 0; value >>= 32)
            MLimbs[MSize++] = static_cast<std::uint32_t>(value);
    }

    void MultiplyByPowerOf15(int count) {
        for (; count >= 8; count -= 8)
            MultiplyBy(2562890625u); // 15^8
        std::uint32_t rest = 1;
        while (count-- > 0)
            rest *= 15;
        MultiplyBy(rest);
    }

    void ShiftLeft(int bits) {
        if (MSize == 0)
            return;
        const std::size_t whole = static_cast<std::size_t>(bits / 32);
        const int shift = bits % 32;
        std::uint32_t carry = 0;
        for (std::size_t i = MSize; i-- > 0;) {
            const std::uint64_t moved = std::uint64_t(MLimbs[i]) << shift;
            if (i == MSize - 1)
                carry = static_cast<std::uint32_t>(moved >> 32);
            MLimbs[i + whole] =
                static_cast<std::uint32_t>(moved) | (i > 0 && shift != 0 ? MLimbs[i - 1] >> (32 - shift) : 0);
        }
        std::fill_n(MLimbs.begin(), whole, 0);
        MSize += whole;
        if (carry != 0)
            MLimbs[MSize++] = carry;
    }

    // Below zero, zero or above zero as A is below, at or above B.
    friend int Compare(const TWide& a, const TWide& b) {
        if (a.MSize != b.MSize)
            return a.MSize < b.MSize ? -1 : 1;
        for (std::size_t i = a.MSize; i-- > 0;)
            if (a.MLimbs[i] != b.MLimbs[i])
                return a.MLimbs[i] < b.MLimbs[i] ? -1 : 1;
        return 0;
    }

private:
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < MSize; ++i) {
            carry += std::uint64_t(MLimbs[i]) * factor;
            MLimbs[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            MLimbs[MSize++] = static_cast<std::uint32_t>(carry);
    }

    std::array<std::uint32_t, 64> MLimbs; // least significant first, MSize of them
    std::size_t MSize = 0;                // limbs in use, none zero on top
};

} // namespace

int Compare(TUint128 mantissa, int exponent, const TDyadic& point) {
    // Both sides times 30 to the number's exponent where that is negative,
    // then both as integers times a power of 2.
    TWide left(mantissa), right(point.Mantissa);
    left.MultiplyByPowerOf15(std::max(exponent, 0));
    right.MultiplyByPowerOf15(std::max(-exponent, 0));
    const int leftTwos = std::max(exponent, 0), rightTwos = point.Exponent + std::max(-exponent, 0);
    if (leftTwos > rightTwos)
        left.ShiftLeft(leftTwos - rightTwos);
    else
        right.ShiftLeft(rightTwos - leftTwos);
    return Compare(left, right);
}

TUint128 Scaled(const TDyadic& point, int exponent, int fraction) {
    const int shift = std::countl_zero(point.Mantissa);
    const std::uint64_t mantissa = point.Mantissa << shift;
    const TBinaryPower& power = BinaryPowerOf30(-exponent);
    const TUint128 low = TUint128(mantissa) * static_cast<std::uint64_t>(power.Mantissa);
    const TUint128 high = TUint128(mantissa) * static_cast<std::uint64_t>(power.Mantissa >> 64);
    // The 192-bit product as words: top, middle, bottom.
    const TUint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
    const std::uint64_t top = static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
    const TUint128 lower = (middle << 64) | static_cast<std::uint64_t>(low);
    const int right = -(point.Exponent - shift + power.Exponent + fraction);
    if (right >= 192)
        return 0;
    if (right >= 128)
        return top >> (right - 128);
    // The callers' fractions keep what is left below 2^128.
    return (TUint128(top) << (128 - right)) | (lower >> right);
}

} // namespace KVTstatExport
