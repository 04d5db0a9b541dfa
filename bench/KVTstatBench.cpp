// Writing and reading 1,000,000 cases x 100 numeric (double) variables of a
// KVTstat dataset file: the shape of a large dataset export. The counters give
// the case data in bytes per second and, for writing, the peak resident
// memory of the run (the peak is reset before it starts).
#include "BenchFile.h"
#include "ProcStatus.h"
#include "foundation/FileName.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/Variable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Cases = 1000000;
constexpr int Variables = 100;
constexpr std::int64_t CaseDataBytes = std::int64_t(Cases) * Variables * 8;

const std::string& DatasetPath() {
    static const TBenchFile file("kvtstat.KVTstat");
    return file.Path;
}

// The peak resident set of the process in MiB since the last reset.
double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Writes the whole dataset; false when any step failed.
bool WriteDataset() {
    std::remove(DatasetPath().c_str());
    KVTstat::TDataset dataset(DatasetPath(), 1);
    if (!dataset.AddCases(Cases, false))
        return false;
    KVTstat::TNewVarInfoList list(Variables);
    if (!dataset.AddVariables(list, false))
        return false;
    std::vector<double> values(Cases);
    for (int v = 0; v < Variables; ++v) {
        for (int k = 0; k < Cases; ++k)
            values[static_cast<std::size_t>(k)] = k * 0.5 + v;
        dataset.GetNumericVariable(v)->SetValues(values);
    }
    return dataset.Save();
}

void BM_WriteCases(benchmark::State& state) {
    ResetPeakResident();
    for (auto _ : state)
        if (!WriteDataset())
            state.SkipWithError("the dataset could not be written");
    state.counters["PeakRSS_MiB"] = PeakResidentMiB();
    state.SetBytesProcessed(state.iterations() * CaseDataBytes);
}
BENCHMARK(BM_WriteCases)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void EnsureDataset() {
    if (!std::filesystem::exists(DatasetPath()))
        WriteDataset();
}

// One run per variable, as a copy of whole variables reads them.
void BM_ReadRuns(benchmark::State& state) {
    EnsureDataset();
    std::vector<double> values;
    for (auto _ : state) {
        KVTstat::TDataset dataset(DatasetPath(), true);
        double sum = 0;
        for (int v = 0; v < Variables; ++v) {
            dataset.GetNumericVariable(v)->GetValues(0, Cases - 1, values);
            sum += values[Cases / 2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * CaseDataBytes);
}
BENCHMARK(BM_ReadRuns)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Case by case over every variable, as the format writers read.
void BM_ReadCaseByCase(benchmark::State& state) {
    EnsureDataset();
    for (auto _ : state) {
        KVTstat::TDataset dataset(DatasetPath(), true);
        std::vector<const KVTstat::TNumericVariable*> variables;
        for (int v = 0; v < Variables; ++v)
            variables.push_back(dataset.GetNumericVariable(v));
        double sum = 0;
        for (int k = 0; k < Cases; ++k)
            for (const auto* variable : variables)
                sum += variable->GetValue(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * CaseDataBytes);
}
BENCHMARK(BM_ReadCaseByCase)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
