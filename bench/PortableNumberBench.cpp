// The text of one .por number (PortableNumber) for values of the kinds a
// survey holds, 200,000 values a run: items_per_second counts values. Against
// the build before a change of the writer (the same kinds, the same values):
// two decimals within 1.15 times its time, the full-precision kinds within
// 1.3 times, subnormals and the lowest normals within 2 times, each band of
// dear values (band_966 to one_ulps) within 3 times.

#include "export/spss/PortableNumber.h"
#include "studywriter/Fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using StudyWriter::TNumberKind;

// Values of few digits, beside the kinds study-writer --numbers writes.
enum class TFewDigits { TwoDecimals, Fractions };

std::vector<double> Values(TNumberKind kind) {
    std::vector<double> values(200000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = StudyWriter::NumberOfKind(kind, i);
    return values;
}

std::vector<double> Values(TFewDigits kind) {
    std::mt19937_64 random(95);
    std::vector<double> values(200000);
    for (double& value : values)
        value = kind == TFewDigits::TwoDecimals ? static_cast<double>(random() % 10000000) / 100
                                                : static_cast<double>(random() >> 11) * 0x1p-53;
    return values;
}

template <typename TKind>
void BM_PortableNumber(benchmark::State& state, TKind kind) {
    const std::vector<double> values = Values(kind);
    char text[KVTstatExport::PortableNumberSize];
    for (auto _ : state)
        for (double value : values)
            benchmark::DoNotOptimize(KVTstatExport::PortableNumber(value, text));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

} // namespace

BENCHMARK_CAPTURE(BM_PortableNumber, weights, TNumberKind::Weights)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, uniform, TNumberKind::Uniform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, any_bits, TNumberKind::Doubles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, big_wholes, TNumberKind::BigWholes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, subnormals, TNumberKind::Subnormals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, two_decimals, TFewDigits::TwoDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, fractions, TFewDigits::Fractions)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, band_966, TNumberKind::Band966)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, top_subnormals, TNumberKind::TopSubnormals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, lowest_normals, TNumberKind::LowestNormals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, near_max, TNumberKind::NearMax)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, decimals_ulps, TNumberKind::DecimalsUlps)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, one_ulps, TNumberKind::OneUlps)->Unit(benchmark::kMillisecond);
