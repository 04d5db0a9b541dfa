// How soon the reader's dataset export answers a request to stop, whatever
// it is doing: a study of 10^6 numeric variables (names of 24 characters,
// which the 8-character types repair, and one value label each) and a few
// cases, so that the per-variable phases (the copy, the descriptions, name
// repair, headers, dictionaries and label tables) take most of the time.
// Each type is run once whole through the export entry point, as the reader
// runs it, to learn how long it takes; then it is run again and stopped at
// points spread over that time, one run per point, so that every phase longer
// than a step is hit. The latency is the wall time from the request to the
// end of the run: whatever the export then does, blocking I/O included,
// counts. Only runs that the request ended (Shell::TStopRequest) count; a run
// that ended before the request came, or refused the dataset, is no latency.
// Every type should stay under 0.2 s wherever the request lands. The types
// whose files hold fewer variables (Stata, Statistica, KVTstat, dBase) refuse
// the dataset once its variables are described; they are stopped before that.
//
// Counters: run_s the whole export's time; stops the runs the request ended;
// max_latency_ms and mean_latency_ms over them.

#include "BenchFile.h"
#include "export/entry/ExportEntryPoints.h"
#include "foundation/FileName.h"
#include "foundation/StopRequest.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::uint32_t Cases = 2;
constexpr std::uint32_t Variables = 1000000;
constexpr std::uint32_t NameWidth = 24;
// Stops per type, spread over the time of a whole run.
constexpr int Points = 4;

// The wide study, written and opened on first use.
const Dravono::TStudy& WideStudy() {
    static TBenchFile file("stop-wide.Dravono");
    static std::unique_ptr<Dravono::TStudy> study;
    if (!study) {
        // Columns set: the fixed-column types need the source layout.
        StudyWriter::TStudy written = StudyWriter::LargeStudy(Cases, Variables, true);
        StudyWriter::LabelEveryVariable(written);
        StudyWriter::WidenNames(written, NameWidth);
        StudyWriter::Write(written, file.Path);
        study = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(file.Path), true);
    }
    return *study;
}

// How a run ended.
enum class TEnd { Finished, Stopped };

TEnd RunExport(DatasetIO::TExportType type, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "out");
    std::filesystem::create_directories(folder / "tmp");
    try {
        // A refusal (too many variables for the type) answers false: it finished.
        DatasetIO::ExportDataset(type, WideStudy(), 1, FileUtils::TFileName((folder / "out" / "wide").string()),
                                 FileUtils::TFileName((folder / "tmp").string() + "/"));
    } catch (const Shell::TStopRequest&) {
        return TEnd::Stopped;
    }
    return TEnd::Finished;
}

void BM_StopLatency(benchmark::State& state) {
    const auto type = static_cast<DatasetIO::TExportType>(state.range(0));
    state.SetLabel(DatasetIO::GetExportFormat(type).Tag);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravono-bench-stop-" + std::to_string(::getpid()));
    WideStudy();
    double run = 0, worst = 0, sum = 0;
    int stops = 0;
    for (auto _ : state) {
        Shell::ClearStopRequest();
        const TClock::time_point start = TClock::now();
        RunExport(type, folder);
        run = std::chrono::duration<double>(TClock::now() - start).count();
        for (int point = 1; point <= Points; ++point) {
            Shell::ClearStopRequest();
            std::promise<std::pair<TEnd, TClock::time_point>> ended;
            std::thread exporter([&] {
                const TEnd end = RunExport(type, folder);
                ended.set_value({end, TClock::now()});
            });
            std::this_thread::sleep_for(std::chrono::duration<double>(run * point / (Points + 1)));
            const TClock::time_point requested = TClock::now();
            Shell::RequestStop();
            const auto [end, at] = ended.get_future().get();
            exporter.join();
            if (end != TEnd::Stopped)
                continue;
            const double latency = 1000 * std::chrono::duration<double>(at - requested).count();
            worst = std::max(worst, latency);
            sum += latency;
            ++stops;
        }
        Shell::ClearStopRequest();
    }
    std::filesystem::remove_all(folder);
    state.counters["run_s"] = run;
    state.counters["stops"] = stops;
    state.counters["max_latency_ms"] = worst;
    state.counters["mean_latency_ms"] = stops ? sum / stops : 0;
}

} // namespace

BENCHMARK(BM_StopLatency)->DenseRange(0, DatasetIO::ExportTypeCount - 1)->Iterations(1)->Unit(benchmark::kSecond);
