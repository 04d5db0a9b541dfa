// Opening a large study and listing its datasets and variables reads only
// the headers, the address table and the index records: its time and the
// resident memory it adds do not grow with the case data.
//
// Counters: peak_rss_growth_MB is how far the peak resident size rose above
// the resident size before the first open.

#include "ProcStatus.h"
#include "BenchFile.h"
#include "foundation/FileName.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/Variable.h"
#include "studywriter/Fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM").
// The study of 1,000,000 cases x 100 numeric variables, written once per run.
const std::string& LargeStudyPath() {
    static const TBenchFile file("large.Dravono");
    static const bool written = (StudyWriter::Write(StudyWriter::LargeStudy(1000000, 100), file.Path), true);
    (void)written;
    return file.Path;
}

void BM_OpenLargeStudyAndListVariables(benchmark::State& state) {
    FileUtils::TFileName file(LargeStudyPath());
    // Resets the peak resident size to the current one.
    ResetPeakResident();
    long before = StatusKB("VmRSS");
    for (auto _ : state) {
        Dravono::TStudy study(file, true);
        int names = 0;
        for (int d = 0; d < study.DatasetCount(); ++d) {
            const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
            for (int v = 0; v < dataset.VarCount(); ++v)
                names += !dataset.GetVarAtIndex(v).GetName().IsEmpty();
        }
        benchmark::DoNotOptimize(names);
        if (names != 100)
            state.SkipWithError("wrong number of variables");
    }
    state.counters["peak_rss_growth_MB"] = static_cast<double>(StatusKB("VmHWM") - before) / 1024.0;
}
BENCHMARK(BM_OpenLargeStudyAndListVariables)->Unit(benchmark::kMillisecond);

} // namespace
