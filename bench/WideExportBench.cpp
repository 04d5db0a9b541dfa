// The dataset writers alone on wide datasets: 2,000 cases x 10,000 and
// 20,000 numeric variables, each writer run over a temporary KVTstat copy
// made once beforehand, so that the copy's own cost stays out of the times.
// A writer whose cost per variable is constant takes twice as long at 20,000
// variables as at 10,000; more than that points at work that grows with the
// square of the variables.
//
// Counter: peak_rss_growth_MB how far the peak resident size rose while the
// writer ran.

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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t Cases = 2000;

// The KVTstat copy of the 2,000 x Variables study, made on first use.
struct TWideCopy {
    explicit TWideCopy(std::uint32_t variables)
        : Study("wide-" + std::to_string(variables) + ".Dravono"),
          Copy("wide-" + std::to_string(variables) + ".KVTstat") {
        // Columns set: the fixed-format writers need the source layout.
        StudyWriter::Write(StudyWriter::LargeStudy(Cases, variables, true), Study.Path);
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
    if (!copy)
        copy = std::make_unique<TWideCopy>(variables);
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

} // namespace
