// Feeds values and weights decoded from the input to the summary pass of the
// statistics, in chunks as the pass over a variable's cases gives them, and
// checks every figure against exact GMP rationals (tests/views/ExactReference.h):
// counts, weight totals, sums and means the nearest double, standard
// deviations within 1e-15. The same cases go to the tally that the frequency
// rows of a numeric variable take their counts and weight totals from
// (views/statistics/Tally.h); each distinct value's count, weight total and
// shares in tenths of a percent are checked as the rows take them. A wrong
// figure or a failed check aborts, so that libFuzzer keeps the input; a pass
// that does not end is a timeout.
//
// Input: a head of two bytes, then cases until the input ends. Head byte 0:
// the chunk length (1, 7, 64, 4096, 65,536 or 65,537 cases); head byte 1:
// below 200 the cases once, else repeated 2^(byte - 200) times (at most
// 2^17 cases in all); its lowest bit set makes the pass unweighted. Each case:
// a control byte, whose low three bits choose the value and the next three
// the weight, each followed by the bytes it reads:
//
//   value   0 code 1 to 8 (1 byte)     1 two decimals (3 bytes)
//           2 three decimals (3 bytes) 3 money, cents (5 bytes)
//           4 any double (8 bytes)     5 mantissa and exponent (8 + 1 bytes)
//           6 system-missing           7 NaN
//   weight  0 1                        1 three decimals from 0.001 (2 bytes)
//           2 whole (2 bytes)          3 any double (8 bytes)
//           4 mantissa and exponent (8 + 1 bytes)   5 0
//           6 -1                       7 system-missing

#include "ExactReference.h"
#include "foundation/Shell.h"
#include "views/statistics/Percent.h"
#include "views/statistics/SummaryPass.h"
#include "views/statistics/Tally.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class TReader {
public:
    TReader(const std::uint8_t* Data, std::size_t Size) : MData(Data), MSize(Size) {}
    bool AtEnd() const { return MAt >= MSize; }
    std::uint64_t Bytes(int Count) {
        std::uint64_t value = 0;
        for (int i = 0; i < Count; ++i)
            value = value << 8 | (MAt < MSize ? MData[MAt++] : 0);
        return value;
    }
    double Double() {
        const std::uint64_t bits = Bytes(8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A full mantissa times 2^e, e from -600 to 600 (a signed byte times 5)
    double Scaled() {
        const std::uint64_t mantissa = (Bytes(8) >> 11) | (std::uint64_t(1) << 52);
        const int exponent = static_cast<std::int8_t>(Bytes(1)) * 5;
        return std::ldexp(static_cast<double>(mantissa), exponent - 52);
    }

private:
    const std::uint8_t* MData;
    std::size_t MSize;
    std::size_t MAt = 0;
};

double Value(int Kind, TReader& In) {
    switch (Kind) {
    case 0: return static_cast<double>(1 + In.Bytes(1) % 8);
    case 1: return static_cast<double>(static_cast<std::int64_t>(In.Bytes(3) % 2000001) - 1000000) / 100;
    case 2: return static_cast<double>(In.Bytes(3) % 1000000) / 1000;
    case 3: return static_cast<double>(In.Bytes(5) % 100000000000ull) / 100;
    case 4: return In.Double();
    case 5: return In.Scaled() * (In.Bytes(1) & 1 ? -1 : 1);
    case 6: return ExactReference::SM;
    default: return std::nan("");
    }
}

double Weight(int Kind, TReader& In) {
    switch (Kind) {
    case 0: return 1;
    case 1: return static_cast<double>(1 + In.Bytes(2) % 3000) / 1000;
    case 2: return static_cast<double>(In.Bytes(2));
    case 3: return In.Double();
    case 4: return In.Scaled();
    case 5: return 0;
    case 6: return -1;
    default: return ExactReference::SM;
    }
}

[[noreturn]] void Fail(const std::vector<std::string>& Problems) {
    for (const std::string& problem : Problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Shell::SetFatalHandler([](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::abort();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static const std::size_t chunkLengths[] = {1, 7, 64, 4096, 65536, 65537};
    const std::size_t chunkLength = chunkLengths[data[0] % std::size(chunkLengths)];
    const bool weighted = !(data[1] & 1);
    TReader in(data + 2, size - 2);
    std::vector<double> x, w;
    while (!in.AtEnd() && x.size() < 4096) {
        const auto control = static_cast<int>(in.Bytes(1));
        x.push_back(Value(control & 7, in));
        const double weight = Weight((control >> 3) & 7, in);
        if (weighted)
            w.push_back(weight);
    }
    if (data[1] >= 200) {
        const std::size_t times = std::size_t(1) << std::min(data[1] - 200, 17);
        const std::size_t cases = x.size();
        for (std::size_t t = 1; t < times && x.size() + cases <= (std::size_t(1) << 17); ++t)
            for (std::size_t i = 0; i < cases; ++i) {
                x.push_back(x[i]);
                if (weighted)
                    w.push_back(w[i]);
            }
    }

    // The pass as the statistics run it: every case to the tally (a value
    // that is no finite number as system-missing), missing cases apart, valid
    // numbers in chunks.
    Statistics::TSummaryPass pass(weighted, true);
    Statistics::TValueChunk chunk;
    Statistics::TTally<double> tally;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const bool missing = ExactReference::IsMissingValue(x[i]);
        const double usable = weighted ? ExactReference::Usable(w[i]) : 0;
        tally.Count(missing ? ExactReference::SM : x[i], usable, weighted);
        if (missing) {
            pass.AddMissing(usable);
            continue;
        }
        chunk.Values.push_back(x[i]);
        if (weighted)
            chunk.Weights.push_back(usable);
        if (chunk.Values.size() == chunkLength) {
            pass.AddValues(chunk);
            chunk.Clear();
        }
    }
    pass.AddValues(chunk);
    const Statistics::TSummaryStatistics summary = pass.Finish();

    const ExactReference::TFigures exact(x, w, weighted);
    ExactReference::TChecker checker("input");
    checker.Summary(summary, exact);
    // Past MaxDistinctValues the tally holds nothing, and the reference
    // keeps the first distinct values only.
    for (const auto& [value, frequency] : tally.Ordered()) {
        const auto found = exact.Rows.find(value);
        if (found == exact.Rows.end())
            continue;
        const auto& want = found->second;
        checker.Count("row count", frequency.N, want.N);
        const Statistics::TExactNumber wn = frequency.WN ? frequency.WN->Value() : Statistics::TExactNumber();
        if (weighted)
            checker.Rounded("row weight total", wn.Rounded(), want.WN);
        if (want.Missing)
            continue;
        checker.Tenths("row percent", Statistics::TenthsOfPercent(frequency.N, summary.Valid),
                       ExactReference::TFigures::Tenths(want.N, exact.Valid));
        if (weighted && exact.WeightedValid > 0)
            checker.Tenths("row weighted percent", Statistics::TenthsOfPercent(wn, pass.WeightedValid()),
                           ExactReference::TFigures::Tenths(want.WN, exact.WeightedValid));
    }
    if (!checker.Problems().empty())
        Fail(checker.Problems());
    return 0;
}
