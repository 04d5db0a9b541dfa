// The DDI export of large studies with the default statistics options
// (frequencies, valid and invalid counts, minimum, maximum, mean and standard
// deviation), the study file in the system's cache:
// - tall: 1,000,000 cases x 100 numeric variables, where the statistics pass
//   over the cases dominates;
// - wide: 2,000 cases x 10,000 and 20,000 variables of up to 200 categories
//   each, where the document's size does (about 21 KB per variable). Its time
//   should double with the variables, and its peak memory stay flat (the
//   "bytes" counter is the document's size, not memory).
// The document is written to a new file each time.

#include "BenchFile.h"

#include "ddi/Generator.h"
#include "foundation/FileName.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// One study file per shape, written on first use and removed at exit.
Dravono::TStudy& BenchStudy(std::uint32_t cases, std::uint32_t variables) {
    struct TShape {
        std::unique_ptr<TBenchFile> File;
        std::unique_ptr<Dravono::TStudy> Study;
    };
    static std::map<std::pair<std::uint32_t, std::uint32_t>, TShape> shapes;
    TShape& shape = shapes[{cases, variables}];
    if (!shape.Study) {
        shape.File =
            std::make_unique<TBenchFile>("ddi-" + std::to_string(cases) + "x" + std::to_string(variables) + ".Dravono");
        StudyWriter::Write(StudyWriter::LargeStudy(cases, variables), shape.File->Path);
        shape.Study = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(shape.File->Path), true);
    }
    return *shape.Study;
}

void ExportDdi(benchmark::State& state, Dravono::TStudy& study) {
    const TBenchFile output("ddi.xml");
    for (auto _ : state) {
        std::filesystem::remove(output.Path);
        DDI::GenerateDDIDoc(study, "", DDI::TParams(), FileUtils::TFileName(output.Path));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(output.Path));
}

void BM_DdiExportLargeStudy(benchmark::State& state) { ExportDdi(state, BenchStudy(1000000, 100)); }
BENCHMARK(BM_DdiExportLargeStudy)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DdiExportWideStudy(benchmark::State& state) {
    ExportDdi(state, BenchStudy(2000, static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_DdiExportWideStudy)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
