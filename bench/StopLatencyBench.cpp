// How soon each dataset writer answers a request to stop: on a wide dataset
// (2,000 cases x 20,000 numeric variables and a text, which makes the .sav
// library spool its cases), each writer is run once whole to learn how long it
// takes, then stopped at nine points spread over that time, one run each. The
// processor time the writer spends from the request to its end
// (Shell::TStopRequest, its files removed) is the latency, so that a loaded
// machine does not count; the writers check the request per case, per
// variable and in their longer loops after the cases, so it should stay well
// under 0.2 s wherever the request lands. dBase, whose tables take at most
// 2,046 fields, refuses the dataset and is skipped.
//
// Counters: run_s the whole writer's time; max_latency_ms and mean_latency_ms
// over the nine stops.

#include "BenchFile.h"
#include "export/Export.h"
#include "export/copy/DatasetCopy.h"
#include "export/entry/ExportEntryPoints.h"
#include "foundation/FileName.h"
#include "foundation/Progress.h"
#include "foundation/StopRequest.h"
#include "kvtstat/Dataset.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::uint32_t Cases = 2000;
constexpr std::uint32_t Variables = 20000;

// The KVTstat copy of the wide study, made on first use.
const std::string& WideCopy() {
    static TBenchFile study("stop-wide.Dravono");
    static TBenchFile copy("stop-wide.KVTstat");
    static bool made = false;
    if (!made) {
        StudyWriter::TStudy written = StudyWriter::LargeStudy(Cases, Variables, true);
        auto& text = written.Datasets[0].Add(
            std::make_shared<StudyWriter::TDynamicStringVariable>(Variables + 1, u"remark"));
        text.Values = [](std::uint32_t i) { return "remark " + std::to_string(i); };
        text.StartColumn = 1 + 3 * Variables;
        text.Width = 20;
        StudyWriter::Write(written, study.Path);
        Dravono::TStudy opened(FileUtils::TFileName(study.Path), true);
        Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
        if (!DravonoConvert::ExportKVTstat(opened, 1, FileUtils::TFileName(copy.Path), progress))
            throw std::runtime_error("the copy failed");
        std::filesystem::remove(study.Path);
        made = true;
    }
    return copy.Path;
}

double CpuSeconds(clockid_t clock) {
    timespec now{};
    if (::clock_gettime(clock, &now) != 0)
        return 0;
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the writer of Type into Folder; true when it ran to its end, false
// when a stop ended it.
bool RunWriter(DatasetIO::TExportType type, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const FileUtils::TFileName target(
        (folder / (std::string("wide.") + DatasetIO::GetExportFormat(type).Extension)).string());
    KVTstat::TDataset dataset(FileUtils::TFileName(WideCopy()), true);
    try {
        std::unique_ptr<KVTstatExport::EXPORT> writer = DatasetIO::MakeWriter(type, target, &dataset, target);
        if (writer->Run() != 0)
            throw std::runtime_error("the writer failed");
    } catch (const Shell::TStopRequest&) {
        return false;
    }
    return true;
}

void BM_StopLatency(benchmark::State& state) {
    const auto type = static_cast<DatasetIO::TExportType>(state.range(0));
    state.SetLabel(DatasetIO::GetExportFormat(type).Tag);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravono-bench-stop-" + std::to_string(::getpid()));
    WideCopy();
    double run = 0, worst = 0, sum = 0;
    int stops = 0;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        try {
            RunWriter(type, folder);
        } catch (const std::runtime_error&) {
            // A dBase table takes at most 2,046 fields.
            state.SkipWithError("the writer refuses the wide dataset");
            break;
        }
        run = std::chrono::duration<double>(TClock::now() - start).count();
        for (int point = 1; point <= 9; ++point) {
            Shell::ClearStopRequest();
            // Times on the writer thread's own clock: the work it does, whatever else the machine runs.
            std::promise<clockid_t> clock;
            std::promise<double> ended;
            std::thread writer([&] {
                clockid_t own;
                ::pthread_getcpuclockid(::pthread_self(), &own);
                clock.set_value(own);
                RunWriter(type, folder);
                ended.set_value(CpuSeconds(own));
            });
            const clockid_t writerClock = clock.get_future().get();
            std::this_thread::sleep_for(std::chrono::duration<double>(run * point / 10));
            const double requested = CpuSeconds(writerClock);
            Shell::RequestStop();
            const double end = ended.get_future().get();
            writer.join();
            if (end < requested || requested == 0)
                continue; // ended before the request
            const double latency = 1000 * (end - requested);
            worst = std::max(worst, latency);
            sum += latency;
            ++stops;
        }
        Shell::ClearStopRequest();
    }
    std::filesystem::remove_all(folder);
    state.counters["run_s"] = run;
    state.counters["max_latency_ms"] = worst;
    state.counters["mean_latency_ms"] = stops ? sum / stops : 0;
}

} // namespace

BENCHMARK(BM_StopLatency)->DenseRange(0, DatasetIO::ExportTypeCount - 1)->Iterations(1)->Unit(benchmark::kSecond);
