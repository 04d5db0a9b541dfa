#include "export/spss/PortableReadings.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>

namespace KVTstatExport {

namespace {

// Past 30^13, where a mantissa leaves 64 bits, it is split at 30^8: the part
// above is below 30^9 (of up to 17 digits), which fits 64 bits and is exact
// in a double.
constexpr std::uint64_t PowerOf30To8 = 656100000000;

} // namespace

int DigitsOf(TUint128 mantissa, std::uint8_t* digits) {
    std::array<std::uint8_t, PortableDigitsRoom> reversed;
    int count = 0;
    auto take = [&](std::uint64_t part, int least) {
        do {
            reversed[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(part % 30);
            part /= 30;
        } while (part > 0 || count < least);
    };
    if (mantissa >> 64 != 0) {
        // One wide division leaves two 64-bit parts.
        take(static_cast<std::uint64_t>(mantissa % PowerOf30To8), 8);
        take(static_cast<std::uint64_t>(mantissa / PowerOf30To8), 0);
    } else {
        take(static_cast<std::uint64_t>(mantissa), 0);
    }
    for (int i = 0; i < count; ++i)
        digits[i] = reversed[static_cast<std::size_t>(count - 1 - i)];
    return count;
}

namespace {

// The steps up to 2^53 are exact, so they are taken at once; the digits below
// are split off by the constant 30.
double AddedUp64(std::uint64_t mantissa) {
    constexpr std::uint64_t TwoTo53Whole = std::uint64_t(1) << 53;
    std::array<std::uint8_t, 14> low; // 30^14 > 2^64
    int count = 0;
    for (; mantissa > TwoTo53Whole; mantissa /= 30)
        low[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(mantissa % 30);
    double sum = static_cast<double>(mantissa);
    while (count > 0)
        sum = sum * 30 + low[static_cast<std::size_t>(--count)];
    return sum;
}

} // namespace

double AddedUp(TUint128 mantissa) {
    if (mantissa >> 64 == 0)
        return AddedUp64(static_cast<std::uint64_t>(mantissa));
    // The digits above the last 8 as one number are exact.
    double sum = static_cast<double>(static_cast<std::uint64_t>(mantissa / PowerOf30To8));
    std::uint8_t low[8];
    std::uint64_t rest = static_cast<std::uint64_t>(mantissa % PowerOf30To8);
    for (int i = 8; i-- > 0; rest /= 30)
        low[i] = static_cast<std::uint8_t>(rest % 30);
    for (std::uint8_t digit : low)
        sum = sum * 30 + digit;
    return sum;
}

TProductRange ProductRange(double value, double power) {
    const double start = value / power;
    if (!std::isfinite(start) || start == 0)
        return {};
    const auto step = [](double factor, bool up) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(factor);
        return std::bit_cast<double>(up ? bits + 1 : bits - 1);
    };
    constexpr int MostSteps = 8;
    // The lowest double whose product is at or above the value.
    double low = start;
    int steps = 0;
    if (low * power >= value)
        for (double below = step(low, false); below > 0 && below * power >= value && steps < MostSteps;
             below = step(low, false), ++steps)
            low = below;
    else
        for (; low * power < value && steps < MostSteps; ++steps)
            low = step(low, true);
    if (steps == MostSteps)
        return {};
    if (low * power != value)
        return {true, 1, 0};
    double high = low;
    for (steps = 0; step(high, true) * power == value; ++steps) {
        if (steps == MostSteps)
            return {};
        high = step(high, true);
    }
    return {true, low, high};
}

TDigitsReading::TDigitsReading(int exponent, double value)
    : MExponent(exponent), MValue(value), MPower(PowerOf30(exponent)),
      MLargest(exponent > 0 ? DBL_MAX * PowerOf30(-exponent) : HUGE_VAL) {}

TNeighbourReadings::TNeighbourReadings(TUint128 nearest) {
    // In 64 bits where it fits: a wide division costs a call.
    MOver30 = nearest >> 64 == 0 ? static_cast<std::uint64_t>(nearest) / 30 : nearest / 30;
    MLastDigit = static_cast<int>(nearest - MOver30 * 30);
    for (TPrefix& side : MSides)
        side = {0, MOver30};
}

void TNeighbourReadings::Point(TPrefix& prefix) {
    const TUint128 over900 = prefix.Value / 30;
    if (over900 == 0) {
        // One digit: nothing after the point.
        prefix.Leading = static_cast<double>(static_cast<unsigned>(prefix.Value));
        prefix.Fraction = 0;
        prefix.Divisor = 30;
    } else {
        if (!MOver900.Made || MOver900.Value != over900) {
            std::uint8_t digits[PortableDigitsRoom];
            const int count = DigitsOf(over900, digits);
            double fraction = 0, divisor = 30;
            for (int i = 1; i < count; ++i) {
                fraction += digits[i] / divisor;
                divisor *= 30;
            }
            MOver900 = {over900, true, static_cast<double>(digits[0]), fraction, divisor};
        }
        const auto last = static_cast<unsigned>(prefix.Value - over900 * 30);
        prefix.Leading = MOver900.Leading;
        prefix.Fraction = MOver900.Fraction + last / MOver900.Divisor;
        prefix.Divisor = MOver900.Divisor * 30;
    }
    prefix.Pointed = true;
}

} // namespace KVTstatExport
