// Names made unique for a format of 8 characters (32 for the meeting kind),
// over datasets of 20,000 and 40,000 variables whose names are plain, all
// one name, chosen so that half of them bear the numbers the other half
// would be given, one name in as many cases once "." becomes "_" (a_b.C_d...
// and A.b_c_D...), or one prefix of 8 characters (item000000_answer, ...).
// Names from a file must cost no more than plain ones: each kind takes about
// twice as long at 40,000 variables as at 20,000, and the kinds take alike.
//
// Both the repair of the writers (MakeNamesLegal) and the names that the
// descriptions get from the dataset (VarCollection) are timed.
//
// BM_NameRepairStop: how soon the repair answers a request to stop at
// 1,000,000 variables of plain or meeting names. The repair is timed once
// whole, then a stop is requested at nine points spread over it, one run
// each; the wall time from the request to the end of the run (the repair
// ends with Shell::TStopRequest) is the latency, counted only for runs that
// the request ended inside the repair. It should stay well under 0.2 s.
// Counters: repair_s the whole repair; max_latency_ms, and max_cpu_latency_ms
// the processor time the repair's thread spent in that span (a loaded host
// makes the wall time longer); stopped (of 9).
#include "BenchFile.h"
#include "export/Export.h"
#include "export/NameRepair.h"
#include "export/VarCollection.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "studywriter/HostileStudies.h"

#include "foundation/StopRequest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum TKind { PLAIN, ONE_NAME, BLOCKED, MEETING, PREFIX };

std::string PrefixName(std::size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "item%06zu_answer", i);
    return name;
}

std::vector<std::string> Names(TKind kind, std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        switch (kind) {
        case PLAIN: names.push_back("q" + std::to_string(i)); break;
        case ONE_NAME: names.push_back("x"); break;
        // "x" first, then "x1", "x2", ...: every "x" meets the numbers taken.
        case BLOCKED: names.push_back(i < count / 2 ? "x" : "x" + std::to_string(i - count / 2 + 1)); break;
        case MEETING: names.push_back(StudyWriter::MeetingName(static_cast<std::uint32_t>(i))); break;
        case PREFIX: names.push_back(PrefixName(i)); break;
        }
    }
    return names;
}

using TClock = std::chrono::steady_clock;

class TNamingWriter : public KVTstatExport::EXPORT {
public:
    TClock::time_point RepairStart, RepairEnd;
    std::atomic<bool> Repairing{false};

    TNamingWriter(KVTstat::TDataset& dataset, std::vector<std::string> names, std::uint32_t length)
        : EXPORT("null", &dataset, 0, "", ""), MNames(std::move(names)), MLength(length) {}
    ~TNamingWriter() override { RunIfNotRun(); }

protected:
    int OpenOutput() override { return 0; }
    int CloseOutput() override { return 0; }
    int WriteHeader() override { return 0; }
    void FixVarNames() override {
        for (std::uint32_t n = 1; n <= DescCount(); ++n)
            Desc(n).SetName(MNames[n - 1]);
        RepairStart = TClock::now();
        Repairing = true;
        KVTstatExport::MakeNamesLegal(*this, nullptr, MLength, "_", "_", '_', '_');
        Repairing = false;
        RepairEnd = TClock::now();
    }
    int WriteNumeric(int, double, bool) override { return 0; }
    int WriteString(int, const char*, bool) override { return 0; }
    int WriteDate(int, const KVTstat::TDate&) override { return 0; }

private:
    std::vector<std::string> MNames;
    std::uint32_t MLength;
};

void BM_MakeNamesLegal(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(1));
    const TBenchFile file("names" + std::to_string(count) + ".KVTstat");
    KVTstat::TDataset dataset(file.Path, 1);
    dataset.AddVariables(KVTstat::TNewVarInfoList(count), false);
    const std::vector<std::string> names = Names(static_cast<TKind>(state.range(0)), count);
    const std::uint32_t length = state.range(0) == MEETING ? 32 : 8;
    // Untimed: the first run over a dataset reads its variables, which would
    // outweigh the names.
    TNamingWriter(dataset, names, length).Run();
    for (auto _ : state) {
        TNamingWriter writer(dataset, names, length);
        if (writer.Run() != 0)
            state.SkipWithError("the run failed");
    }
}

void BM_NameRepairStop(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(1));
    const TBenchFile file("names-stop.KVTstat");
    KVTstat::TDataset dataset(file.Path, 1);
    dataset.AddVariables(KVTstat::TNewVarInfoList(count), false);
    const std::vector<std::string> names = Names(static_cast<TKind>(state.range(0)), count);
    const std::uint32_t length = state.range(0) == MEETING ? 32 : 8;
    std::chrono::duration<double> repair{};
    clockid_t repairClock{};
    ::pthread_getcpuclockid(::pthread_self(), &repairClock);
    const auto cpuMs = [](clockid_t clock) {
        timespec now{};
        ::clock_gettime(clock, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    double worst = 0;
    double worstCpu = 0;
    int stopped = 0;
    for (auto _ : state) {
        {
            TNamingWriter whole(dataset, names, length);
            whole.Run();
            repair = whole.RepairEnd - whole.RepairStart;
        }
        for (int point = 1; point <= 9; ++point) {
            TNamingWriter writer(dataset, names, length);
            std::atomic<bool> done{false};
            TClock::time_point requested{};
            double requestedCpu = 0;
            std::thread stopper([&] {
                while (!writer.Repairing && !done)
                    std::this_thread::yield();
                std::this_thread::sleep_for(repair * point / 10);
                requested = TClock::now();
                requestedCpu = cpuMs(repairClock);
                Shell::RequestStop();
            });
            bool ended = false;
            try {
                writer.Run();
            } catch (const Shell::TStopRequest&) {
                ended = writer.Repairing;
            }
            const TClock::time_point end = TClock::now();
            const double endCpu = cpuMs(repairClock);
            done = true;
            stopper.join();
            Shell::ClearStopRequest();
            if (ended) {
                ++stopped;
                worst = std::max(worst, std::chrono::duration<double, std::milli>(end - requested).count());
                worstCpu = std::max(worstCpu, endCpu - requestedCpu);
            }
        }
    }
    state.counters["repair_s"] = repair.count();
    state.counters["max_latency_ms"] = worst;
    state.counters["max_cpu_latency_ms"] = worstCpu;
    state.counters["stopped"] = stopped;
}

// The descriptions' own names: illegal names fall back on "V" and a number,
// which the blocked kind's names "V..." hold.
void BM_VarCollectionNames(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(1));
    std::vector<std::string> names = Names(static_cast<TKind>(state.range(0)), count);
    if (state.range(0) == BLOCKED)
        for (std::size_t i = 0; i < count; ++i)
            names[i] = i < count / 2 ? "V" + std::to_string(count / 2 + i + 1) : "1";
    for (auto _ : state) {
        KVTstatExport::VarCollection collection;
        for (const std::string& name : names)
            collection.AddDesc(name, "");
        benchmark::DoNotOptimize(collection.DescCount());
    }
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (int kind : {PLAIN, ONE_NAME, BLOCKED, MEETING, PREFIX})
        for (int count : {20000, 40000})
            b->Args({kind, count});
    b->ArgNames({"kind", "variables"});
}

BENCHMARK(BM_MakeNamesLegal)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_VarCollectionNames)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_NameRepairStop)
    ->Args({PLAIN, 1000000})
    ->Args({MEETING, 1000000})
    ->ArgNames({"kind", "variables"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
