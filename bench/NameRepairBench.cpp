// Names made unique for a format of 8 characters, over datasets of 20,000
// and 40,000 variables whose names are plain, all one name, or chosen so
// that half of them bear the numbers the other half would be given. Names
// from a file must cost no more than plain ones: each kind takes about twice
// as long at 40,000 variables as at 20,000, and the kinds take alike.
//
// Both the repair of the writers (MakeNamesLegal) and the names that the
// descriptions get from the dataset (VarCollection) are timed.
#include "BenchFile.h"
#include "export/Export.h"
#include "export/NameRepair.h"
#include "export/VarCollection.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/variables/NewVarInfo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

enum TKind { PLAIN, ONE_NAME, BLOCKED };

std::vector<std::string> Names(TKind kind, std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        switch (kind) {
        case PLAIN: names.push_back("q" + std::to_string(i)); break;
        case ONE_NAME: names.push_back("x"); break;
        // "x" first, then "x1", "x2", ...: every "x" meets the numbers taken.
        case BLOCKED: names.push_back(i < count / 2 ? "x" : "x" + std::to_string(i - count / 2 + 1)); break;
        }
    }
    return names;
}

class TNamingWriter : public KVTstatExport::EXPORT {
public:
    TNamingWriter(KVTstat::TDataset& dataset, std::vector<std::string> names)
        : EXPORT("null", &dataset, 0, "", ""), MNames(std::move(names)) {}
    ~TNamingWriter() override { RunIfNotRun(); }

protected:
    int OpenOutput() override { return 0; }
    int CloseOutput() override { return 0; }
    int WriteHeader() override { return 0; }
    void FixVarNames() override {
        for (std::uint32_t n = 1; n <= DescCount(); ++n)
            Desc(n).SetName(MNames[n - 1]);
        KVTstatExport::MakeNamesLegal(*this, nullptr, 8, "_", "_", '_', '_');
    }
    int WriteNumeric(int, double, bool) override { return 0; }
    int WriteString(int, const char*, bool) override { return 0; }
    int WriteDate(int, const KVTstat::TDate&) override { return 0; }

private:
    std::vector<std::string> MNames;
};

void BM_MakeNamesLegal(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(1));
    const TBenchFile file("names" + std::to_string(count) + ".KVTstat");
    KVTstat::TDataset dataset(file.Path, 1);
    dataset.AddVariables(KVTstat::TNewVarInfoList(count), false);
    const std::vector<std::string> names = Names(static_cast<TKind>(state.range(0)), count);
    // Untimed: the first run over a dataset reads its variables, which would
    // outweigh the names.
    TNamingWriter(dataset, names).Run();
    for (auto _ : state) {
        TNamingWriter writer(dataset, names);
        if (writer.Run() != 0)
            state.SkipWithError("the run failed");
    }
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
    for (int kind : {PLAIN, ONE_NAME, BLOCKED})
        for (int count : {20000, 40000})
            b->Args({kind, count});
    b->ArgNames({"kind", "variables"});
}

BENCHMARK(BM_MakeNamesLegal)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_VarCollectionNames)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
