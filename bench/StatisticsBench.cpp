// Statistics of a variable over 1,000,000 cases.
//
// BM_NumericStatistics: one numeric variable of 1,000 distinct values (one
// of them a missing value), unweighted, the file in the system's cache.
// BM_WeightedStatistics: the same variable through a fresh statistics cache,
// weighted by two weight variables: the weights are read and multiplied,
// then the pass runs. BM_CachedRequest: a repeated request to a warm cache.
// BM_StatisticsPage: the statistics page of that variable, 1,000 rows with
// counts, weighted counts and bars, from a warm cache.
// BM_StudyStatistics: the statistics of every variable of a study of
// 1,000,000 cases x 8 variables, through a fresh cache, as study-dump --stats
// computes them: integers, values near 1e12 and 1e18 and fractions, three of
// them weighted by fractional weights. BM_StudyDumpStats: study-dump --stats
// itself over that study, its JSON thrown away.
// BM_LargeDumpStats/0 and /1: study-dump --stats over the study of
// study-writer large, 1,000,000 cases x 20 variables, plain and (/1) with
// every variable weighted by fractional weights (study-writer large
// --weighted).
// BM_DecimalDumpStats: study-dump --stats over 1,000,000 cases x 20
// variables of two-decimal values (0 to 199.99), each weighted by
// three-decimal weights from 0.1 to 3 (study-writer large --decimals
// --weighted): full mantissas in values and weights, the survey data that
// the whole-number sums of small codes do not take.

#include "BenchFile.h"

#include "foundation/FileName.h"
#include "foundation/SafePointer.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/NumericVar.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/Statistics.h"
#include "views/statistics/StatisticsPreview.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t CaseCount = 1000000;
constexpr int ValueID = 1;

const std::string& BenchPath() {
    static const TBenchFile file("stats.Dravono");
    return file.Path;
}

// Variable 1: 1,000 distinct values in two bytes, 999 a missing value,
// weighted by variables 2 (doubles) and 3 (one byte).
Memory::TSafePointer<Dravono::TStudy>& BenchStudy() {
    static Memory::TSafePointer<Dravono::TStudy> study = [] {
        StudyWriter::TStudy writer;
        StudyWriter::TDataset& dataset = writer.Datasets.emplace_back();
        dataset.CaseCount = CaseCount;
        auto value = std::make_shared<StudyWriter::TNumericVariable>(ValueID, u"Value");
        value->DataType = 4;
        value->Values = [](std::uint32_t i) { return double((i * 7919u) % 1000); };
        value->Missing[0] = {StudyWriter::MISSING_DISCRETE, 999};
        value->ExtendedInfo = StudyWriter::XmlBlock(
            R"(<ExtVarInf><Weighting><Vars><Var ID="2"/><Var ID="3"/></Vars></Weighting></ExtVarInf>)");
        dataset.Add(value);
        auto first = std::make_shared<StudyWriter::TNumericVariable>(2, u"W1");
        first->Values = [](std::uint32_t i) { return 0.5 + (i % 17) * 0.125; };
        dataset.Add(first);
        auto second = std::make_shared<StudyWriter::TNumericVariable>(3, u"W2");
        second->DataType = 3;
        second->Values = [](std::uint32_t i) { return double(1 + i % 3); };
        dataset.Add(second);
        StudyWriter::Write(writer, BenchPath());
        Memory::TSafePointer<Dravono::TStudy> pointer;
        pointer.SetPointer(new Dravono::TStudy(FileUtils::TFileName(BenchPath()), true));
        return pointer;
    }();
    return study;
}

void BM_NumericStatistics(benchmark::State& state) {
    const Dravono::TNumericVar& variable = BenchStudy()->GetNumericVar(ValueID);
    Statistics::CalculateStatistics(variable, nullptr, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Statistics::CalculateStatistics(variable, nullptr, false));
}
BENCHMARK(BM_NumericStatistics)->Unit(benchmark::kMillisecond);

void BM_WeightedStatistics(benchmark::State& state) {
    BufferedStatistics::TBufferedStatistics(Memory::TShared<Progress::TProgress>()).GetStatistics(BenchStudy(), ValueID);
    for (auto _ : state) {
        BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
        benchmark::DoNotOptimize(&cache.GetStatistics(BenchStudy(), ValueID));
    }
}
BENCHMARK(BM_WeightedStatistics)->Unit(benchmark::kMillisecond);

void BM_CachedRequest(benchmark::State& state) {
    BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
    cache.GetStatistics(BenchStudy(), ValueID);
    for (auto _ : state)
        benchmark::DoNotOptimize(&cache.GetStatistics(BenchStudy(), ValueID));
}
BENCHMARK(BM_CachedRequest)->Unit(benchmark::kMicrosecond);

void BM_StatisticsPage(benchmark::State& state) {
    BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
    cache.GetStatistics(BenchStudy(), ValueID);
    DravonoPublisher::TDravonoStatPreview preview;
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.GetFormattedStatistics(BenchStudy(), ValueID, cache));
    state.counters["rows"] = double(cache.GetStatistics(BenchStudy(), ValueID).Categories.Frequencies.size());
}
BENCHMARK(BM_StatisticsPage)->Unit(benchmark::kMillisecond);

constexpr int StudyVarCount = 8;

const std::string& StudyPath() {
    static const std::string path = [] {
        static const TBenchFile file("stats-study.Dravono");
        StudyWriter::TStudy writer;
        StudyWriter::TDataset& dataset = writer.Datasets.emplace_back();
        dataset.CaseCount = CaseCount;
        // A variable weighted by the Var elements given, or unweighted.
        auto add = [&](std::uint32_t id, const char16_t* name, const std::string& weighting,
                       std::function<double(std::uint32_t)> values) {
            auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, name);
            variable->Values = std::move(values);
            if (!weighting.empty())
                variable->ExtendedInfo = StudyWriter::XmlBlock("<ExtVarInf><Weighting><Vars>" + weighting +
                                                               "</Vars></Weighting></ExtVarInf>");
            dataset.Add(variable);
        };
        const std::string byW1 = R"(<Var ID="7"/>)";
        add(1, u"Byte", "", [](std::uint32_t i) { return double((i * 31u + 7u) % 200u + 1u); });
        add(2, u"Code", byW1 + R"(<Var ID="8"/>)", [](std::uint32_t i) { return double((i * 7919u) % 1000); });
        add(3, u"Near1e12", byW1, [](std::uint32_t i) { return 1e12 + 1 + i % 3; });
        add(4, u"Near1e18", byW1, [](std::uint32_t i) { return 1e18 + 128 * (1 + i % 3); });
        add(5, u"Fraction", "", [](std::uint32_t i) { return i * 0.001; });
        add(6, u"Signed", "", [](std::uint32_t i) { return (i % 2 ? -1.0 : 1.0) * (i % 1001); });
        add(7, u"W1", "", [](std::uint32_t i) { return std::array{0.3, 0.7, 1.1}[i % 3]; });
        add(8, u"W2", "", [](std::uint32_t i) { return double(1 + i % 3); });
        StudyWriter::Write(writer, file.Path);
        return file.Path;
    }();
    return path;
}

void BM_StudyStatistics(benchmark::State& state) {
    Memory::TSafePointer<Dravono::TStudy> study;
    study.SetPointer(new Dravono::TStudy(FileUtils::TFileName(StudyPath()), true));
    for (auto _ : state) {
        BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
        for (int id = 1; id <= StudyVarCount; ++id)
            benchmark::DoNotOptimize(&cache.GetStatistics(study, id));
    }
}
BENCHMARK(BM_StudyStatistics)->Unit(benchmark::kMillisecond);

void BM_StudyDumpStats(benchmark::State& state) {
    const std::string command =
        std::string("'") + DRAVONO_BIN_DIR + "/study-dump' --stats '" + StudyPath() + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("study-dump failed");
}
BENCHMARK(BM_StudyDumpStats)->Unit(benchmark::kMillisecond);

const std::string& LargePath(bool Weighted) {
    static const TBenchFile plain("large-stats.Dravono"), weighted("large-weighted-stats.Dravono");
    static bool written[2] = {false, false};
    const TBenchFile& file = Weighted ? weighted : plain;
    if (!written[Weighted]) {
        StudyWriter::TStudy study = StudyWriter::LargeStudy(CaseCount, 20);
        if (Weighted)
            StudyWriter::WeightEveryVariable(study);
        StudyWriter::Write(study, file.Path);
        written[Weighted] = true;
    }
    return file.Path;
}

void BM_LargeDumpStats(benchmark::State& state) {
    const std::string command =
        std::string("'") + DRAVONO_BIN_DIR + "/study-dump' --stats '" + LargePath(state.range(0) != 0) + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("study-dump failed");
}
BENCHMARK(BM_LargeDumpStats)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const std::string& DecimalPath() {
    static const TBenchFile file("decimal-weighted-stats.Dravono");
    static const bool written = [] {
        StudyWriter::TStudy study = StudyWriter::LargeStudy(CaseCount, 20);
        StudyWriter::UseDecimalValues(study);
        StudyWriter::WeightEveryVariable(study, true);
        StudyWriter::Write(study, file.Path);
        return true;
    }();
    (void)written;
    return file.Path;
}

void BM_DecimalDumpStats(benchmark::State& state) {
    const std::string command =
        std::string("'") + DRAVONO_BIN_DIR + "/study-dump' --stats '" + DecimalPath() + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("study-dump failed");
}
BENCHMARK(BM_DecimalDumpStats)->Unit(benchmark::kMillisecond);

} // namespace
