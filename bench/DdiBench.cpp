// The DDI export of a large study: 1,000,000 cases x 100 numeric variables
// with the default statistics options (frequencies, valid and invalid
// counts, minimum, maximum, mean and standard deviation), the study file in
// the system's cache. Every variable is read in one pass; the document is
// written to a new file each time.

#include "BenchFile.h"

#include "ddi/Generator.h"
#include "foundation/FileName.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

Dravono::TStudy& BenchStudy() {
    static const TBenchFile file("ddi.Dravono");
    static std::unique_ptr<Dravono::TStudy> study = [] {
        StudyWriter::Write(StudyWriter::LargeStudy(1000000, 100), file.Path);
        return std::make_unique<Dravono::TStudy>(FileUtils::TFileName(file.Path), true);
    }();
    return *study;
}

void BM_DdiExportLargeStudy(benchmark::State& state) {
    Dravono::TStudy& study = BenchStudy();
    const TBenchFile output("ddi.xml");
    for (auto _ : state) {
        std::filesystem::remove(output.Path);
        DDI::GenerateDDIDoc(study, "", DDI::TParams(), FileUtils::TFileName(output.Path));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(output.Path));
}
BENCHMARK(BM_DdiExportLargeStudy)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
