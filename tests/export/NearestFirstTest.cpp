// The walk over the mantissas near the nearest one that a way of reading
// takes back, and the doubles whose products with a power are a value, held
// against plain searches that try every one.
#include "export/spss/NearestFirst.h"
#include "export/spss/PortableReadings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace KVTstatExport;

// Readings that never fall within a group of 30 but jump about between
// groups, as sums rounded in doubles do: a group reads below the value up to
// its first taken-back digit, the value up to its last, above it after.
struct TGroupReadings {
    TUint128 Nearest;
    std::vector<int> First, Last; // by mantissa over 30

    double operator()(TUint128 mantissa) const {
        const auto group = static_cast<std::size_t>(mantissa / 30);
        const int digit = static_cast<int>(mantissa % 30);
        return digit < First[group] ? 0.0 : digit > Last[group] ? 2.0 : 1.0;
    }
};

TEST(NearestFirst, VisitsWhatEveryMantissaTriedInTurnFindsInTheSameOrder) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        TGroupReadings readings{TUint128(2000 + random() % 1000), {}, {}};
        for (int group = 0; group < 200; ++group) {
            // Empty groups, whole ones, single digits and runs at either end.
            const int first = static_cast<int>(random() % 32) - 1;
            readings.First.push_back(first);
            readings.Last.push_back(first + static_cast<int>(random() % 6) - 2 + (random() % 8 == 0 ? 30 : 0));
        }
        const int reach = static_cast<int>(random() % 600);
        const TUint128 low = readings.Nearest - random() % 700, high = readings.Nearest + random() % 700;
        const int lastDigit = static_cast<int>(readings.Nearest % 30);
        std::vector<int> visited;
        const auto reading = [&](int group, int digit) {
            return readings(readings.Nearest - static_cast<TUint128>(lastDigit) + static_cast<TUint128>(30 * group) +
                            static_cast<TUint128>(digit));
        };
        NearestFirstReadBack(
            low, high, readings.Nearest, lastDigit, reach, 1.0, reading, [&](TUint128 mantissa, int, int) {
                visited.push_back(static_cast<int>(static_cast<long long>(mantissa - readings.Nearest)));
                return visited.size() == 40;
            });
        // Offsets 0, -1, 1, -2, 2, ... tried one by one.
        std::vector<int> expected;
        for (int step = 0; step <= 2 * reach && expected.size() < 40; ++step) {
            const int offset = step % 2 == 0 ? step / 2 : -(step + 1) / 2;
            const TUint128 mantissa = readings.Nearest + static_cast<TUint128>(offset);
            if (mantissa >= low && mantissa <= high && readings(mantissa) == 1.0)
                expected.push_back(offset);
        }
        ASSERT_EQ(visited, expected) << "trial " << trial;
    }
}

TEST(NearestFirst, ProductRangeHoldsEveryDoubleWhoseProductIsTheValue) {
    std::mt19937_64 random(11);
    // Powers of full precision, below the normal doubles and of a few bits.
    const double powers[] = {std::pow(30.0, -2),
                             std::pow(30.0, 5),
                             std::pow(30.0, -209),
                             std::pow(30.0, -213),
                             std::pow(30.0, -217),
                             0.1,
                             3.0};
    for (double power : powers)
        for (int trial = 0; trial < 2000; ++trial) {
            const double value = power * (1 + static_cast<double>(random() >> 11) * 0x1p-53 * 29);
            if (value == 0 || !std::isfinite(value))
                continue;
            const TProductRange range = ProductRange(value, power);
            if (!range.Known)
                continue;
            // The doubles about Value over Power, a hundred either side.
            double factor = value / power;
            for (int i = 0; i < 100; ++i)
                factor = std::nextafter(factor, 0.0);
            for (int i = 0; i < 200; ++i, factor = std::nextafter(factor, HUGE_VAL))
                ASSERT_EQ(factor * power == value, factor >= range.Low && factor <= range.High)
                    << std::hexfloat << value << " " << power << " " << factor;
        }
}

} // namespace
