// The DDI export of a large study: 1,000,000 cases x 100 numeric variables
// with the default statistics options (frequencies, valid and invalid
// counts, minimum, maximum, mean and standard deviation), the study file in
// the system's cache. Every variable is read in one pass; the document is
// written to a new file each time.

#include "ddi/Generator.h"
#include "foundation/FileName.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

std::string BenchPath(const std::string& suffix) {
    return (std::filesystem::temp_directory_path() /
            ("dravono-bench-" + std::to_string(::getpid()) + "-ddi" + suffix))
        .string();
}

Dravono::TStudy& BenchStudy() {
    static std::unique_ptr<Dravono::TStudy> study = [] {
        StudyWriter::Write(StudyWriter::LargeStudy(1000000, 100), BenchPath(".Dravono"));
        std::atexit([] { std::filesystem::remove(BenchPath(".Dravono")); });
        return std::make_unique<Dravono::TStudy>(FileUtils::TFileName(BenchPath(".Dravono")), true);
    }();
    return *study;
}

void BM_DdiExportLargeStudy(benchmark::State& state) {
    Dravono::TStudy& study = BenchStudy();
    const std::string output = BenchPath(".xml");
    for (auto _ : state) {
        std::filesystem::remove(output);
        DDI::GenerateDDIDoc(study, "", DDI::TParams(), FileUtils::TFileName(output));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(output));
    std::filesystem::remove(output);
}
BENCHMARK(BM_DdiExportLargeStudy)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
