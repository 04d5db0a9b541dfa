// The export run loop alone: a writer that does nothing, run over a dataset of
// 1,000,000 cases x 100 numeric variables. Every real export pays this cost
// on top of its own writing.
#include "BenchFile.h"
#include "export/Export.h"
#include "foundation/FileName.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/Variable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Cases = 1000000;
constexpr int Variables = 100;

const std::string& DatasetPath() {
    static const TBenchFile file("export.KVTstat");
    return file.Path;
}

void EnsureDataset() {
    if (std::filesystem::exists(DatasetPath()))
        return;
    KVTstat::TDataset dataset(DatasetPath(), 1);
    dataset.AddCases(Cases, false);
    dataset.AddVariables(KVTstat::TNewVarInfoList(Variables), false);
    std::vector<double> values(Cases);
    for (int v = 0; v < Variables; ++v) {
        for (int k = 0; k < Cases; ++k)
            values[static_cast<std::size_t>(k)] = k * 0.5 + v;
        dataset.GetNumericVariable(v)->SetValues(values);
        // Decimals never set: the export works them out from the values.
        dataset.GetNumericVariable(v)->SetDecimals(2147483647);
    }
    dataset.Save();
}

class TNullWriter : public KVTstatExport::EXPORT {
public:
    explicit TNullWriter(KVTstat::TDataset& dataset) : EXPORT("null", &dataset, 0, "", "") {}
    ~TNullWriter() override { RunIfNotRun(); }
    double Sum = 0;

protected:
    int OpenOutput() override { return 0; }
    int CloseOutput() override { return 0; }
    int WriteHeader() override { return 0; }
    int WriteNumeric(int, double value, bool) override {
        Sum += value;
        return 0;
    }
    int WriteString(int, const char*, bool) override { return 0; }
    int WriteDate(int, const KVTstat::TDate&) override { return 0; }
};

void BM_RunNullWriter(benchmark::State& state) {
    EnsureDataset();
    for (auto _ : state) {
        KVTstat::TDataset dataset(DatasetPath(), true);
        TNullWriter writer(dataset);
        if (writer.Run() != 0)
            state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(writer.Sum);
    }
}
BENCHMARK(BM_RunNullWriter)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
