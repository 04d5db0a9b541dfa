// Reading case values of a study's variables.
//
// BM_ReadAllValues/<type>: all 1,000,000 values of one numeric variable of an
// integer data type through TNumericVar::GetData, against BM_ScanBytes/<type>,
// a plain scan of the same stored bytes already in memory (summing the stored
// values), and BM_DecodeBytes/<type>, the same bytes decoded into doubles in
// memory. The counter ratio_to_scan of BM_ReadAllValues is its time per
// iteration over that of the scan, measured in the same run.
//
// BM_GridWindow: the data grid's view, 100 cases x 30 variables (numeric of
// several data types, fixed strings and dates), at a new position each
// iteration, so that every variable loads a new window. BM_GridWindowScroll
// reads the same view one case further each time, inside loaded windows.
// BM_GridWindowDynamicStrings adds dynamic-string columns, whose windows read
// one block per non-empty text of up to 6144 cases.

#include "foundation/DataBuffer.h"
#include "foundation/File.h"
#include "foundation/FileName.h"
#include "study/Dataset.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "study/Study.h"
#include "study/variables/Variable.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Used as the dataset's case count, as the expected size of BM_ReadAllValues' result, and to keep
// grid positions inside the cases.
constexpr std::uint32_t CaseCount = 1000000;
// The integer data types measured, with the bytes each case takes (0: half a byte).
const std::vector<std::pair<std::uint8_t, int>> IntegerTypes = {{2, 0}, {3, 1}, {4, 2}, {5, 3},
                                                                {6, 4}, {7, 5}, {8, 6}, {9, 8}};

// The process id in the name keeps concurrent benchmark processes from sharing or removing each
// other's study file.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("dravono-bench-" + std::to_string(::getpid()) + "-" + name + ".Dravono"))
        .string();
}

// One dataset of 1,000,000 cases: a numeric variable per integer type, then
// 30 grid columns, then 5 dynamic-string columns.
struct TBenchStudy {
    std::string Path;
    // Written by StudyWriter::Write; StoredBytes looks up each variable's data block in it to read
    // the bytes directly, bypassing the reader.
    StudyWriter::TLayout Layout;
};

// Written once, on first call, by the static's initializer. The integer variables come first, in
// IntegerTypes order, so an index into IntegerTypes is also the variable's index in the dataset;
// grid columns follow at 8..37 and dynamic strings at 38..42.
const TBenchStudy& BenchStudy() {
    static const TBenchStudy study = [] {
        StudyWriter::TStudy writer;
        StudyWriter::TDataset& dataset = writer.Datasets.emplace_back();
        dataset.CaseCount = CaseCount;
        // Ids start at 1 and rise by one per variable, so names run N1..N8, then G9, G10, S12 and
        // so on.
        std::uint32_t id = 1;
        auto name = [&](const std::string& prefix) {
            std::string text = prefix + std::to_string(id);
            return std::u16string(text.begin(), text.end());
        };
        for (auto [type, bytes] : IntegerTypes) {
            auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, name("N"));
            variable->DataType = type;
            // With offset -100 the stored value is the value minus the offset, i % range; for i =
            // 1 that is 1, read back as -99, which BM_ReadAllValues checks. The 8-byte type keeps
            // offset 0, matching Decode.
            variable->Offset = type == 9 ? 0 : -100;
            // The half-byte type keeps stored values at 0..14 because 15 is its missing code in
            // DecodeAll; 250 stays below the one-byte missing code 255.
            std::uint32_t range = type == 2 ? 15 : 250;
            variable->Values = [range](std::uint32_t i) { return static_cast<double>(i % range) - 100; };
            dataset.Add(variable);
            ++id;
        }
        for (int column = 0; column < 30; ++column, ++id) {
            switch (column % 5) {
            case 0:
            case 1:
            case 2: {
                auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, name("G"));
                // Columns cycle through numeric data types 3, 5 and 10, then a fixed string, then
                // a date.
                variable->DataType = column % 5 == 0 ? 3 : column % 5 == 1 ? 5 : 10;
                variable->Values = [](std::uint32_t i) { return static_cast<double>(i % 200); };
                dataset.Add(variable);
                break;
            }
            case 3: {
                auto variable = std::make_shared<StudyWriter::TFixedStringVariable>(id, name("S"), 12);
                variable->Values = [](std::uint32_t i) { return "text " + std::to_string(i % 1000); };
                dataset.Add(variable);
                break;
            }
            default: {
                auto variable = std::make_shared<StudyWriter::TDateVariable>(id, name("D"));
                variable->Values = [](std::uint32_t i) {
                    return StudyWriter::TStoredDate::Of(1950 + static_cast<int>(i % 60), 1 + i % 12, 1 + i % 28);
                };
                dataset.Add(variable);
            }
            }
        }
        for (int column = 0; column < 5; ++column, ++id) {
            auto variable = std::make_shared<StudyWriter::TDynamicStringVariable>(id, name("T"));
            // Every case whose number is a multiple of 3 gets an empty text; the other two in
            // three have one.
            variable->Values = [](std::uint32_t i) { return i % 3 ? "answer " + std::to_string(i) : std::string(); };
            dataset.Add(variable);
        }
        TBenchStudy result{TempPath("variables"), {}};
        result.Layout = StudyWriter::Write(writer, result.Path);
        // Runs at exit, after the static is initialized, so calling BenchStudy() again only reads
        // the path.
        std::atexit([] { std::filesystem::remove(BenchStudy().Path); });
        return result;
    }();
    return study;
}

// The stored bytes of the case data of the variable at index, read once.
const std::vector<std::uint8_t>& StoredBytes(int index) {
    // Nodes of std::map never move, so the returned reference stays valid as more indexes are
    // cached.
    static std::map<int, std::vector<std::uint8_t>> cache;
    auto found = cache.find(index);
    if (found != cache.end())
        return found->second;
    // The block name uses the dataset index, which matches the variable index only for the integer
    // variables this is called with.
    const StudyWriter::TBlockEntry& block = BenchStudy().Layout.Find("dataset0.var" + std::to_string(index) + ".data");
    FileUtils::TFile file(FileUtils::TFileName(BenchStudy().Path), FileUtils::READ, FileUtils::SHARE_READ);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(block.Size));
    file.Read(block.Position, bytes.data(), block.Size);
    return cache[index] = std::move(bytes);
}

// A little-endian value of Width bytes, put together from whole loads.
template <int Width>
std::uint64_t Load(const std::uint8_t* at) {
    // Widths 3, 5 and 6 have no integer type of their own: a low part of 2 or 4 bytes is loaded,
    // and the rest is loaded recursively and shifted above it. For example, width 6 takes 4 bytes,
    // then Load<2> shifted left by 32. The memcpy relies on a little-endian host.
    if constexpr (Width == 3 || Width == 5 || Width == 6) {
        constexpr int low = Width == 3 ? 2 : 4;
        std::conditional_t<low == 2, std::uint16_t, std::uint32_t> first;
        std::memcpy(&first, at, low);
        return first | (Load<Width - low>(at + low) << (8 * low));
    } else {
        // Widths 1, 2, 4 and 8 map straight to one unsigned integer type and a single load.
        std::conditional_t<Width == 1, std::uint8_t,
                           std::conditional_t<Width == 2, std::uint16_t,
                                              std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>>>
            value;
        std::memcpy(&value, at, Width);
        return value;
    }
}

template <int Width>
double ScanSum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t sum = 0;
    // Half-byte data packs two values per byte, and both nibbles are added.
    if constexpr (Width == 0) {
        for (std::uint8_t byte : bytes)
            sum += (byte >> 4) + (byte & 0x0F);
    } else {
        // Stops at the last whole value, so a trailing partial value is ignored.
        for (std::size_t at = 0; at + Width <= bytes.size(); at += Width)
            sum += Load<Width>(bytes.data() + at);
    }
    return static_cast<double>(sum);
}

template <int Width>
void DecodeAll(const std::vector<std::uint8_t>& bytes, std::int64_t offset, std::vector<double>& values) {
    // The missing code is the all-ones value of the width, except at 8 bytes, where it is the
    // largest signed value, and for a half byte, where it is 15.
    constexpr std::uint64_t missing = Width == 8   ? 0x7FFFFFFFFFFFFFFFull
                                      : Width == 0 ? 15
                                                   : (std::uint64_t(1) << (8 * Width)) - 1;
    // Sized to two values per byte for half bytes, otherwise one per Width bytes; resize reuses
    // the buffer across iterations.
    values.resize(Width == 0 ? bytes.size() * 2 : bytes.size() / Width);
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::uint64_t stored;
        if constexpr (Width == 0)
            stored = k % 2 ? bytes[k / 2] & 0x0F : bytes[k / 2] >> 4;
        else
            stored = Load<Width>(bytes.data() + k * Width);
        // Missing values decode to the largest finite double; the others are read as signed and
        // shifted by the offset.
        values[k] = stored == missing ? 1.7976931348623157e308
                                      : static_cast<double>(static_cast<std::int64_t>(stored) + offset);
    }
}

// Turns the runtime width into a compile-time constant, so each width gets its own instantiation
// of ScanSum or DecodeAll.
template <class F>
auto ByWidth(int width, F&& f) {
    switch (width) {
    case 0: return f(std::integral_constant<int, 0>());
    case 1: return f(std::integral_constant<int, 1>());
    case 2: return f(std::integral_constant<int, 2>());
    case 3: return f(std::integral_constant<int, 3>());
    case 4: return f(std::integral_constant<int, 4>());
    case 5: return f(std::integral_constant<int, 5>());
    case 6: return f(std::integral_constant<int, 6>());
    // Width 8 lands here, and so does any width not listed above.
    default: return f(std::integral_constant<int, 8>());
    }
}

double Scan(int width, const std::vector<std::uint8_t>& bytes) {
    return ByWidth(width, [&](auto w) { return ScanSum<decltype(w)::value>(bytes); });
}

void Decode(int width, const std::vector<std::uint8_t>& bytes, std::int64_t offset, std::vector<double>& values) {
    // Width 8 decodes with offset 0, matching the study's 8-byte variable, whatever offset is
    // passed.
    ByWidth(width, [&](auto w) { DecodeAll<decltype(w)::value>(bytes, w == 8 ? 0 : offset, values); });
}

// Seconds per scan of the variable's bytes, measured here for the ratio.
double ScanSeconds(int index) {
    const std::vector<std::uint8_t>& bytes = StoredBytes(index);
    int width = IntegerTypes[static_cast<std::size_t>(index)].second;
    // The best of 20 scans is taken, so that a slow run from a busy host does not inflate the
    // denominator.
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Scan(width, bytes));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_ScanBytes(benchmark::State& state) {
    int index = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t>& bytes = StoredBytes(index);
    int width = IntegerTypes[static_cast<std::size_t>(index)].second;
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(width, bytes));
    state.SetLabel("data type " + std::to_string(IntegerTypes[static_cast<std::size_t>(index)].first));
}

void BM_DecodeBytes(benchmark::State& state) {
    int index = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t>& bytes = StoredBytes(index);
    int width = IntegerTypes[static_cast<std::size_t>(index)].second;
    std::vector<double> values;
    for (auto _ : state) {
        // -100 is the offset written for every integer variable except the 8-byte one, which
        // Decode overrides to 0.
        Decode(width, bytes, -100, values);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetLabel("data type " + std::to_string(IntegerTypes[static_cast<std::size_t>(index)].first));
}

void BM_ReadAllValues(benchmark::State& state) {
    int index = static_cast<int>(state.range(0));
    // Opened once outside the timed loop, so the ratio covers only GetData and not the study
    // opening.
    Dravono::TStudy study(FileUtils::TFileName(BenchStudy().Path), true);
    auto& variable = dynamic_cast<Dravono::TNumericVar&>(study.GetDatasetAtIndex(0).GetVarAtIndex(index));
    std::vector<double> values;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        variable.GetData(values);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(values.data());
    }
    // Checks the values of the last iteration only.
    if (values.size() != CaseCount || values[1] != -99)
        state.SkipWithError("wrong values");
    state.SetLabel("data type " + std::to_string(IntegerTypes[static_cast<std::size_t>(index)].first));
    // Mean seconds per GetData call divided by the best scan time of the same variable. For
    // example, 2 ms against 0.5 ms gives 4.
    state.counters["ratio_to_scan"] = seconds / static_cast<double>(state.iterations()) / ScanSeconds(index);
}

// Reads 100 cases x the columns starting at the given case.
template <class F>
void ReadView(Dravono::TDataset& dataset, int firstColumn, int columns, int firstCase, F&& sink) {
    // Columns form the outer loop, so each column reads its 100 consecutive cases together, as one
    // window.
    for (int column = firstColumn; column < firstColumn + columns; ++column) {
        Dravono::TVariable& variable = dataset.GetVarAtIndex(column);
        for (int i = firstCase; i < firstCase + 100; ++i) {
            // Strings and dates contribute a length or a year, so every type feeds the same double
            // sink.
            switch (variable.GetType()) {
            case Dravono::TVariable::NUMERIC: sink(static_cast<Dravono::TNumericVar&>(variable).GetData(i)); break;
            case Dravono::TVariable::FIXED_STRING:
                sink(static_cast<Dravono::TFixedStringVar&>(variable).GetData(i).size());
                break;
            case Dravono::TVariable::DYNAMIC_STRING:
                sink(static_cast<Dravono::TDynamicStringVar&>(variable).GetData(i).GetValue().size());
                break;
            case Dravono::TVariable::DATE:
                sink(static_cast<Dravono::TDateVar&>(variable).GetData(i).GetYear());
                break;
            }
        }
    }
}

// The grid columns start right after the integer variables: 8 here.
const int GridFirstColumn = static_cast<int>(IntegerTypes.size());

// Reads a view of 100 cases of each column range (first column, columns)
// per iteration, the first case moving by Step cases each time.
void ReadGridViews(benchmark::State& state, int step, std::initializer_list<std::pair<int, int>> views) {
    Dravono::TStudy study(FileUtils::TFileName(BenchStudy().Path), true);
    Dravono::TDataset& dataset = study.GetDatasetAtIndex(0);
    double sum = 0;
    int position = 0;
    for (auto _ : state) {
        // Wraps at CaseCount - 100 = 999,900 so that firstCase + 100 never passes the last case.
        // With FarStep the positions run 104729, 209458 and so on.
        position = (position + step) % (static_cast<int>(CaseCount) - 100);
        for (const auto& [firstColumn, columns] : views)
            ReadView(dataset, firstColumn, columns, position, [&](double value) { sum += value; });
    }
    benchmark::DoNotOptimize(sum);
}

// Positions far apart: every column loads a new window.
constexpr int FarStep = 104729;

void BM_GridWindow(benchmark::State& state) { ReadGridViews(state, FarStep, {{GridFirstColumn, 30}}); }

void BM_GridWindowScroll(benchmark::State& state) { ReadGridViews(state, 1, {{GridFirstColumn, 30}}); }

// 25 columns of the grid and the 5 dynamic-string columns.
void BM_GridWindowDynamicStrings(benchmark::State& state) {
    // Starts 5 columns into the grid, dropping its first five (three numerics, a fixed string and
    // a date), and adds the 5 dynamic-string columns at 38..42.
    ReadGridViews(state, FarStep, {{GridFirstColumn + 5, 25}, {GridFirstColumn + 30, 5}});
}

// Registers one run per IntegerTypes entry, and the argument is both the IntegerTypes index and
// the variable index.
void IntegerTypeArgs(benchmark::internal::Benchmark* benchmark) {
    for (std::size_t index = 0; index < IntegerTypes.size(); ++index)
        benchmark->Arg(static_cast<int>(index));
}

BENCHMARK(BM_ScanBytes)->Apply(IntegerTypeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBytes)->Apply(IntegerTypeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAllValues)->Apply(IntegerTypeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridWindowScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridWindowDynamicStrings)->Unit(benchmark::kMicrosecond);

} // namespace
