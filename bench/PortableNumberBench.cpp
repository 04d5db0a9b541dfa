// The text of one .por number (PortableNumber) for values of the kinds a
// survey holds, 200,000 values a run: items_per_second counts values. Against
// the build before a change of the writer (the same kinds, the same values):
// two decimals within 1.15 times its time, the full-precision kinds within
// 1.3 times, subnormals and the lowest normals within 2 times.

#include "export/spss/PortableNumber.h"
#include "studywriter/Fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using StudyWriter::TNumberKind;

// The kinds of full-precision doubles, as study-writer --numbers writes them,
// and two of few digits.
enum class TKind { Weights, Uniform, Doubles, BigWholes, Subnormals, TwoDecimals, Fractions };

std::vector<double> Values(TKind kind) {
    std::mt19937_64 random(95);
    std::vector<double> values(200000);
    for (std::size_t i = 0; i < values.size(); ++i)
        switch (kind) {
        case TKind::Weights: values[i] = StudyWriter::NumberOfKind(TNumberKind::Weights, i); break;
        case TKind::Uniform: values[i] = StudyWriter::NumberOfKind(TNumberKind::Uniform, i); break;
        case TKind::Doubles: values[i] = StudyWriter::NumberOfKind(TNumberKind::Doubles, i); break;
        case TKind::BigWholes: values[i] = StudyWriter::NumberOfKind(TNumberKind::BigWholes, i); break;
        case TKind::Subnormals: values[i] = StudyWriter::NumberOfKind(TNumberKind::Subnormals, i); break;
        case TKind::TwoDecimals: values[i] = static_cast<double>(random() % 10000000) / 100; break;
        case TKind::Fractions: values[i] = static_cast<double>(random() >> 11) * 0x1p-53; break;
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

BENCHMARK_CAPTURE(BM_PortableNumber, weights, TKind::Weights)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, uniform, TKind::Uniform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, any_bits, TKind::Doubles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, big_wholes, TKind::BigWholes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, subnormals, TKind::Subnormals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, two_decimals, TKind::TwoDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortableNumber, fractions, TKind::Fractions)->Unit(benchmark::kMillisecond);
