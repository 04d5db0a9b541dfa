// The dataset writers alone on wide datasets: 2,000 cases x 10,000 and
// 20,000 numeric variables, each writer run over a temporary KVTstat copy
// made once beforehand, so that the copy's own cost stays out of the times.
// A writer whose cost per variable is constant takes twice as long at 20,000
// variables as at 10,000; more than that points at work that grows with the
// square of the variables.
//
// Counter: peak_rss_growth_MB how far the peak resident size rose while the
// writer ran.
//
// BM_NamesAndLabels: the per-variable work of each writer (name repair and
// numbering, label tables, dictionaries, headers) on studies of 20 cases,
// study-writer's hostile kinds plain-names, labelled-names (one value label
// each, names that meet once cut to 8 characters) and meeting-names (names
// that meet without regard to case once repaired), at 10,000 and 20,000
// variables. Each time is the processor time of the writer (so that a loaded
// host counts less), the median of three runs taken in turns with the
// others. Counters: ms_10k and ms_20k the times; growth the time at 20,000
// over the time at 10,000 (at most 2.2); vs_plain the time at 20,000 over
// that of plain-names (at most 2 for meeting-names: no choice of names makes
// a writer slower than plain ones; labelled-names carry more); vs_sav the
// time at 20,000 over that of the .sav writer on the same study (dta8 and
// dta7 of labelled-names at most 2).

#include "ProcStatus.h"
#include "BenchFile.h"
#include "export/Export.h"
#include "export/copy/DatasetCopy.h"
#include "export/entry/ExportEntryPoints.h"
#include "foundation/FileName.h"
#include "foundation/Progress.h"
#include "kvtstat/Dataset.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/HostileStudies.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr std::uint32_t Cases = 2000;

// The KVTstat copy of a study, made on first use.
struct TWideCopy {
    TWideCopy(const std::string& name, const StudyWriter::TStudy& written)
        : Study(name + ".Dravono"), Copy(name + ".KVTstat") {
        StudyWriter::Write(written, Study.Path);
        Dravono::TStudy study(FileUtils::TFileName(Study.Path), true);
        Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
        if (!DravonoConvert::ExportKVTstat(study, study.GetDatasetAtIndex(0).GetID(), FileUtils::TFileName(Copy.Path),
                                           progress))
            throw std::runtime_error("the copy failed");
        std::filesystem::remove(Study.Path);
    }
    TBenchFile Study;
    TBenchFile Copy;
};

const std::string& CopyOf(std::uint32_t variables) {
    static std::map<std::uint32_t, std::unique_ptr<TWideCopy>> copies;
    auto& copy = copies[variables];
    // Columns set: the fixed-format writers need the source layout.
    if (!copy)
        copy = std::make_unique<TWideCopy>("wide-" + std::to_string(variables),
                                           StudyWriter::LargeStudy(Cases, variables, true));
    return copy->Copy.Path;
}

// The KVTstat copy of a hostile kind's study of Variables variables.
const std::string& CopyOf(const std::string& kind, std::uint32_t variables) {
    static std::map<std::pair<std::string, std::uint32_t>, std::unique_ptr<TWideCopy>> copies;
    auto& copy = copies[{kind, variables}];
    if (!copy)
        copy = std::make_unique<TWideCopy>(kind + "-" + std::to_string(variables),
                                           StudyWriter::HostileStudy(kind, variables / 20000.0));
    return copy->Copy.Path;
}

void BM_WideWriter(benchmark::State& state) {
    const auto type = static_cast<DatasetIO::TExportType>(state.range(0));
    const auto variables = static_cast<std::uint32_t>(state.range(1));
    const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(type);
    state.SetLabel(format.Tag);
    const std::string& copy = CopyOf(variables);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravono-bench-wide-" + std::to_string(::getpid()));
    FileUtils::TFileName target((folder / (std::string("wide.") + format.Extension)).string());
    double peakGrowth = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Memory freed by the run before goes back first, so that the peak is this run's.
        ::malloc_trim(0);
        ResetPeakResident();
        const long before = StatusKB("VmRSS");
        KVTstat::TDataset dataset(FileUtils::TFileName(copy), true);
        std::unique_ptr<KVTstatExport::EXPORT> writer = DatasetIO::MakeWriter(type, target, &dataset, target);
        if (writer->Run() != 0)
            state.SkipWithError("the writer failed");
        writer.reset();
        peakGrowth = std::max(peakGrowth, (StatusKB("VmHWM") - before) / 1024.0);
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_rss_growth_MB"] = peakGrowth;
}

void WideArguments(benchmark::internal::Benchmark* benchmark) {
    for (int type = 0; type < DatasetIO::ExportTypeCount; ++type)
        for (int variables : {10000, 20000})
            // A dBase table cannot hold that many fields: its writer refuses the dataset.
            if (type != DatasetIO::EXPORT_DBASE)
                benchmark->Args({type, variables});
}
BENCHMARK(BM_WideWriter)->Apply(WideArguments)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const char* const NameKinds[] = {"plain-names", "labelled-names", "meeting-names"};

double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds the writer of Type takes over the copy into a new folder;
// negative when it fails.
double WriterSeconds(DatasetIO::TExportType type, const std::string& copy, const std::filesystem::path& folder) {
    const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(type);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FileUtils::TFileName target((folder / (std::string("names.") + format.Extension)).string());
    KVTstat::TDataset dataset(FileUtils::TFileName(copy), true);
    const double start = CpuSeconds();
    std::unique_ptr<KVTstatExport::EXPORT> writer = DatasetIO::MakeWriter(type, target, &dataset, target);
    const int code = writer->Run();
    writer.reset();
    return code == 0 ? CpuSeconds() - start : -1;
}

void BM_NamesAndLabels(benchmark::State& state) {
    const auto type = static_cast<DatasetIO::TExportType>(state.range(0));
    const std::string kind = NameKinds[state.range(1)];
    state.SetLabel(std::string(DatasetIO::GetExportFormat(type).Tag) + " " + kind);
    // The four runs compared, taken in turns so that a busy spell of the host slows them alike.
    struct TRun {
        DatasetIO::TExportType Type;
        const std::string& Copy;
        std::vector<double> Seconds;
    };
    std::vector<TRun> runs = {{type, CopyOf(kind, 10000), {}},
                              {type, CopyOf(kind, 20000), {}},
                              {type, CopyOf("plain-names", 20000), {}},
                              {DatasetIO::EXPORT_SPSS, CopyOf(kind, 20000), {}}};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravono-bench-names-" + std::to_string(::getpid()));
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round)
            for (TRun& run : runs)
                run.Seconds.push_back(WriterSeconds(run.Type, run.Copy, folder));
    }
    std::filesystem::remove_all(folder);
    std::vector<double> medians;
    for (TRun& run : runs) {
        if (std::ranges::any_of(run.Seconds, [](double s) { return s < 0; })) {
            state.SkipWithError("a writer failed");
            return;
        }
        std::ranges::sort(run.Seconds);
        medians.push_back(run.Seconds[run.Seconds.size() / 2]);
    }
    state.counters["ms_10k"] = medians[0] * 1000;
    state.counters["ms_20k"] = medians[1] * 1000;
    state.counters["growth"] = medians[1] / medians[0];
    state.counters["vs_plain"] = medians[1] / medians[2];
    state.counters["vs_sav"] = medians[1] / medians[3];
}

void NamesArguments(benchmark::internal::Benchmark* benchmark) {
    for (int type = 0; type < DatasetIO::ExportTypeCount; ++type)
        for (int kind = 0; kind < 3; ++kind)
            // A dBase table cannot hold that many fields: its writer refuses the dataset.
            if (type != DatasetIO::EXPORT_DBASE)
                benchmark->Args({type, kind});
    benchmark->ArgNames({"type", "kind"});
}
BENCHMARK(BM_NamesAndLabels)->Apply(NamesArguments)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
