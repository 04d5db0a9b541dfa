// Copying a study dataset into a new KVTstat dataset file, as every dataset
// export does first: the tall shape of 1,000,000 cases x 100 numeric variables
// and the wide ones of 2,000 cases x 10,000 and x 20,000.
//
// Counters: case_data_MB_per_s is the rate of the copied case data (8 bytes a
// value); peak_rss_growth_MB how far the peak resident size rose during the copy.

#include "ProcStatus.h"
#include "export/copy/DatasetCopy.h"
#include "foundation/FileName.h"
#include "foundation/Progress.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("dravono-bench-" + std::to_string(::getpid()) + name)).string();
}

void BM_CopyLargeDatasetIntoKVTstat(benchmark::State& state) {
    const auto Cases = static_cast<std::uint32_t>(state.range(0));
    const auto Variables = static_cast<std::uint32_t>(state.range(1));
    const std::string study = TempPath(".Dravono");
    const std::string copy = TempPath(".KVTstat");
    StudyWriter::Write(StudyWriter::LargeStudy(Cases, Variables), study);
    Dravono::TStudy opened{FileUtils::TFileName(study), true};
    double peakGrowth = 0;
    for (auto _ : state) {
        std::filesystem::remove(copy);
        ResetPeakResident();
        const long before = StatusKB("VmRSS");
        Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
        if (!DravonoConvert::ExportKVTstat(opened, opened.GetDatasetAtIndex(0).GetID(), FileUtils::TFileName(copy),
                                           progress))
            state.SkipWithError("the copy found the disk full");
        peakGrowth = std::max(peakGrowth, (StatusKB("VmHWM") - before) / 1024.0);
    }
    const double bytes = 8.0 * Cases * Variables;
    state.counters["case_data_MB_per_s"] =
        benchmark::Counter(bytes * state.iterations() / 1e6, benchmark::Counter::kIsRate);
    state.counters["peak_rss_growth_MB"] = peakGrowth;
    std::filesystem::remove(copy);
    std::filesystem::remove(study);
}
BENCHMARK(BM_CopyLargeDatasetIntoKVTstat)
    ->ArgNames({"cases", "variables"})
    ->Args({1000000, 100})
    ->Args({2000, 10000})
    ->Args({2000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
