// Scrolling the data grid over 1,000,000 cases x 30 variables of every kind
// (numbers with decimals and value labels, whole numbers, fixed strings with
// labels, dynamic strings, dates).
//
// BM_GridWindow: one screen of the grid, 50 rows x 30 columns, read through
// the grid's model with every role a cell is drawn with, at a new place in
// the dataset each time (the file in the system's cache). The target is
// under 5 ms a screen. The counter RSSGrowthKB is the growth of resident
// memory over all screens read: it must not grow with the cases scrolled.
//
// BM_GridScroll: the real view, 1600 x 960 pixels, moved to a scattered place
// each time. With argument 0 only what scrolling does before the paint: the
// view reads the cells of the numeric and date columns in view and widens
// those columns to their texts; that must cost well below a screen. With 1
// the viewport is painted too.

#include "BenchFile.h"

#include "foundation/FileName.h"
#include "foundation/SafePointer.h"
#include "reader/grid/DataGridModel.h"
#include "reader/grid/DataGridView.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t CaseCount = 1000000;
constexpr int Rows = 50;
constexpr int Columns = 30;

const std::string& BenchPath() {
    static const TBenchFile file("grid.Dravono");
    return file.Path;
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "grid_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

Memory::TSafePointer<Dravono::TStudy>& BenchStudy() {
    static Memory::TSafePointer<Dravono::TStudy> study = [] {
        StudyWriter::TStudy writer;
        StudyWriter::TDataset& dataset = writer.Datasets.emplace_back();
        dataset.CaseCount = CaseCount;
        const StudyWriter::TBlock labels = StudyWriter::XmlBlock(
            R"(<Categories><Category Value="1" Label="Very satisfied"/><Category Value="2" Label="Satisfied"/>)"
            R"(<Category Value="3" Label="Dissatisfied"/></Categories>)");
        for (std::uint32_t id = 1; id <= Columns; ++id) {
            std::string digits = "var" + std::to_string(id);
            std::u16string name(digits.begin(), digits.end());
            switch (id % 5) {
            case 0: {
                auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, name);
                variable->Decimals = 2;
                variable->Values = [id](std::uint32_t i) { return (i * 7919u + id) % 100000 / 7.0; };
                dataset.Add(variable);
                break;
            }
            case 1: {
                auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, name);
                variable->DataType = 3;
                variable->Categories = labels;
                variable->Values = [](std::uint32_t i) { return double(1 + i % 5); };
                dataset.Add(variable);
                break;
            }
            case 2: {
                auto variable = std::make_shared<StudyWriter::TFixedStringVariable>(id, name, 4);
                variable->Categories =
                    StudyWriter::XmlBlock(R"(<Categories><Category Value="ab" Label="Alpha"/></Categories>)");
                variable->Values = [](std::uint32_t i) { return i % 2 ? std::string("ab") : std::string("cd"); };
                dataset.Add(variable);
                break;
            }
            case 3: {
                auto variable = std::make_shared<StudyWriter::TDynamicStringVariable>(id, name);
                variable->Values = [](std::uint32_t i) { return "answer " + std::to_string(i % 1000); };
                dataset.Add(variable);
                break;
            }
            case 4: {
                auto variable = std::make_shared<StudyWriter::TDateVariable>(id, name);
                variable->Values = [](std::uint32_t i) {
                    return StudyWriter::TStoredDate::Of(1950 + i % 60, 1 + i % 12, 1 + i % 28);
                };
                dataset.Add(variable);
                break;
            }
            }
        }
        StudyWriter::Write(writer, BenchPath());
        Memory::TSafePointer<Dravono::TStudy> pointer;
        pointer.SetPointer(new Dravono::TStudy(FileUtils::TFileName(BenchPath()), true));
        return pointer;
    }();
    return study;
}

long ResidentKB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void ReadWindow(const Reader::TDataGridModel& model, int top) {
    for (int row = top; row < top + Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            QModelIndex index = model.index(row, column);
            for (int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::BackgroundRole),
                             int(Qt::ForegroundRole), int(Qt::FontRole), int(Qt::DecorationRole)})
                benchmark::DoNotOptimize(model.data(index, role));
        }
}

void BM_GridWindow(benchmark::State& state) {
    Application();
    Reader::TDataGridModel model;
    model.SetDataset(&BenchStudy()->GetDatasetAtIndex(0));
    model.SetSelectedColumn(3);
    ReadWindow(model, 0);
    long before = ResidentKB();
    std::uint32_t step = 0;
    for (auto _ : state) {
        // Scattered over the dataset, as a user dragging the scroll bar.
        int top = int((step++ * 104729u) % (CaseCount - Rows));
        ReadWindow(model, top);
    }
    state.counters["RSSGrowthKB"] = double(ResidentKB() - before);
}
BENCHMARK(BM_GridWindow)->Unit(benchmark::kMillisecond);

void BM_GridScroll(benchmark::State& state) {
    Application();
    Reader::TDataGridModel model;
    model.SetDataset(&BenchStudy()->GetDatasetAtIndex(0));
    Reader::TDataGridView view;
    view.SetGridModel(&model);
    view.resize(1600, 960);
    view.FitDataColWidths();
    view.show();
    QPixmap screen(view.viewport()->size());
    std::uint32_t step = 1;
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(int((step++ * 104729u) % (CaseCount - Rows)));
        if (paint)
            view.viewport()->render(&screen);
    }
}
BENCHMARK(BM_GridScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
