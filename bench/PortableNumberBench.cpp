// The text of one .por number (PortableNumber) for values of the kinds a
// survey holds, 200,000 values a run: items_per_second counts values.

#include "export/spss/PortableNumber.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

enum TKind { Weights, Uniform, Doubles, BigWholes, TwoDecimals, Fractions };

std::vector<double> Values(TKind kind) {
    std::mt19937_64 random(95);
    const auto unit = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    std::vector<double> values(200000);
    for (double& value : values)
        switch (kind) {
        case Weights: value = 0.2 + 3 * unit(); break;
        case Uniform: value = 0.3 + 2.2 * unit(); break;
        case Doubles:
            do
                value = std::bit_cast<double>(random());
            while (!std::isfinite(value));
            break;
        case BigWholes:
            value = std::ldexp(static_cast<double>(random() >> 11 | std::uint64_t(1) << 52),
                               1 + static_cast<int>(random() % 961));
            break;
        case TwoDecimals: value = static_cast<double>(random() % 10000000) / 100; break;
        case Fractions: value = unit(); break;
        }
    return values;
}

void BM_PortableNumber(benchmark::State& state, TKind kind) {
    const std::vector<double> values = Values(kind);
    char text[KVTstatExport::PortableNumberSize];
    for (auto _ : state)
        for (double value : values)
            benchmark::DoNotOptimize(KVTstatExport::PortableNumber(value, text));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

} // namespace

BENCHMARK_CAPTURE(BM_PortableNumber, weights, Weights)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, uniform, Uniform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, any_bits, Doubles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, big_wholes, BigWholes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, two_decimals, TwoDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, fractions, Fractions)->Unit(benchmark::kMillisecond);
