// Exporting a study dataset of 1,000,000 cases x 100 numeric variables to an
// SPSS system file (.sav) and an SPSS portable file (.por) through the export
// entry points, the temporary KVTstat copy included; and, as the yardstick,
// the readstat command converting the same data from a .dta file to .sav.
//
// Counters: peak_rss_growth_MB how far the peak resident size rose during the
// export; MB_written the size of the file written.

#include "ProcStatus.h"
#include "export/entry/ExportEntryPoints.h"
#include "foundation/FileName.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr std::uint32_t Cases = 1000000;
constexpr std::uint32_t Variables = 100;

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("dravono-spss-bench-" + std::to_string(::getpid()) + name))
        .string();
}

// The large study, written once and removed at exit with every output.
struct TLargeStudy {
    TLargeStudy() {
        StudyWriter::Write(StudyWriter::LargeStudy(Cases, Variables), Path);
        Study = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(Path), true);
    }
    ~TLargeStudy() {
        Study.reset();
        for (const char* name : {".Dravono", ".sav", ".por", ".dta", "-readstat.sav"})
            std::filesystem::remove(TempPath(name));
    }
    std::string Path = TempPath(".Dravono");
    std::unique_ptr<Dravono::TStudy> Study;
};

TLargeStudy& Large() {
    static TLargeStudy study;
    return study;
}

void Export(benchmark::State& state, DatasetIO::TExportType type, const char* extension) {
    TLargeStudy& large = Large();
    const std::string target = TempPath(extension);
    double peakGrowth = 0;
    for (auto _ : state) {
        std::filesystem::remove(target);
        ResetPeakResident();
        const long before = StatusKB("VmRSS");
        if (!DatasetIO::ExportDataset(type, *large.Study, large.Study->GetDatasetAtIndex(0).GetID(),
                                      FileUtils::TFileName(target), FileUtils::TFileName(TempPath(".tmp"))))
            state.SkipWithError("the export failed");
        peakGrowth = std::max(peakGrowth, (StatusKB("VmHWM") - before) / 1024.0);
    }
    state.counters["peak_rss_growth_MB"] = peakGrowth;
    state.counters["MB_written"] = static_cast<double>(std::filesystem::file_size(target)) / 1e6;
}

void BM_ExportSav(benchmark::State& state) { Export(state, DatasetIO::EXPORT_SPSS, ".sav"); }
BENCHMARK(BM_ExportSav)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExportPor(benchmark::State& state) { Export(state, DatasetIO::EXPORT_SPSS_PORTABLE, ".por"); }
BENCHMARK(BM_ExportPor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The yardstick: readstat converting the same data from .dta to .sav.
void BM_ReadstatDtaToSav(benchmark::State& state) {
    TLargeStudy& large = Large();
    const std::string sav = TempPath(".sav"), dta = TempPath(".dta"), out = TempPath("-readstat.sav");
    if (!std::filesystem::exists(sav))
        DatasetIO::ExportDataset(DatasetIO::EXPORT_SPSS, *large.Study, large.Study->GetDatasetAtIndex(0).GetID(),
                                 FileUtils::TFileName(sav), FileUtils::TFileName(TempPath(".tmp")));
    if (std::system(("readstat '" + sav + "' '" + dta + "' >/dev/null 2>&1").c_str()) != 0)
        state.SkipWithError("readstat cannot write the .dta file");
    for (auto _ : state) {
        std::filesystem::remove(out);
        if (std::system(("readstat '" + dta + "' '" + out + "' >/dev/null 2>&1").c_str()) != 0)
            state.SkipWithError("readstat cannot convert the .dta file");
    }
}
BENCHMARK(BM_ReadstatDtaToSav)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
