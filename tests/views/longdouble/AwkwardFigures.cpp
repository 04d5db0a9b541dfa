// Prints the figures of the awkward studies as the statistics compute them:
// counts, weight totals, means, standard deviations and the shares of the
// values, each figure's bits in hexadecimal. Built with the compiler's own
// long double and with one of 64 bits, the two must print the same.

#include "AwkwardStudies.h"
#include "views/statistics/FigureText.h"
#include "views/statistics/Percent.h"
#include "views/statistics/SummaryPass.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace Statistics;

std::string Bits(const TFigure& Figure) {
    if (Figure.IsMissing())
        return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%a*2^%d", Figure.Mantissa(), Figure.Exponent());
    return text;
}

bool Usable(double Value) { return std::isfinite(Value) && Value != SysMissing; }

} // namespace

int main() {
    for (const Awkward::TCase& study : Awkward::AwkwardStudies()) {
        TSummaryPass pass(study.Weighted, true);
        TValueChunk chunk;
        std::map<double, std::pair<double, TValueSum>> values; // count and weight total
        for (const Awkward::TRun& run : study.Runs)
            for (std::uint32_t t = 0; t < run.Times; ++t)
                for (std::size_t i = 0; i < run.X.size(); ++i) {
                    const double w = study.Weighted && run.W[i] > 0 && Usable(run.W[i]) ? run.W[i] : 0;
                    if (!Usable(run.X[i])) {
                        pass.AddMissing(w);
                        continue;
                    }
                    chunk.Values.push_back(run.X[i]);
                    if (study.Weighted)
                        chunk.Weights.push_back(w);
                    auto& [count, total] = values[run.X[i]];
                    count += 1;
                    if (w != 0)
                        total.Add(w);
                    if (chunk.Values.size() == 1 << 16) {
                        pass.AddValues(chunk);
                        chunk.Clear();
                    }
                }
        pass.AddValues(chunk);
        const TSummaryStatistics summary = pass.Finish();
        std::printf("%s: valid %.0f weighted %s (%s) mean %s %s stddev %s %s\n", study.Name, summary.Valid,
                    Bits(summary.WeightedValid).c_str(), FigureText(summary.WeightedValid).c_str(),
                    Bits(summary.Mean).c_str(), Bits(summary.WeightedMean).c_str(), Bits(summary.StdDev).c_str(),
                    Bits(summary.WeightedStdDev).c_str());
        for (const auto& [value, counts] : values)
            std::printf("  %a: %d %d\n", value, TenthsOfPercent(counts.first, summary.Valid),
                        study.Weighted ? TenthsOfPercent(counts.second.Value(), pass.WeightedValid()) : -1);
    }
    return 0;
}
