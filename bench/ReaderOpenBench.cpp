// The reader's main window over large studies, as a user meets them.
//
// BM_ReaderOpensLargeStudy: opening the study of 1,000,000 cases x 100
// variables as from the command line, until its tree is shown: the checks,
// the busy window, the reading on the worker thread, the statistics cache and
// the tree. The study is read lazily, so neither the time nor the resident
// memory grows with the case data (targets: under 0.5 s and under 100 MB).
//
// BM_ReaderShowsWideDataset: selecting the first variable of a dataset of 3
// cases and 100,000 or 1,000,000 variables, until the grid with its fitted
// columns has been painted (targets: under 1 s for 100,000 variables, under
// 5 s for 1,000,000). The window thread does nothing else meanwhile, so the
// time is also how long the window goes without repainting. The counter
// open_s is the time the study took to open, its tree of every variable
// included, and expand_s the time the tree took to show the list of variables.
//
// Counters: peak_rss_MB is the peak resident size of the whole program (Qt
// included); peak_rss_growth_MB how far it rose above the size before the
// first open (BM_ReaderOpensLargeStudy) or before the first selection
// (BM_ReaderShowsWideDataset).

#include "ProcStatus.h"
#include "foundation/Process.h"
#include "reader/Application.h"
#include "reader/ComponentSavers.h"
#include "reader/FormStateSaver.h"
#include "reader/GlobalsModule.h"
#include "reader/MainForm.h"
#include "reader/Program.h"
#include "reader/ProgramEntry.h"
#include "studywriter/Fixtures.h"

#include <QPixmap>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// The bench's folder with its settings, and the application, made once.
class TReaderBench {
public:
    static TReaderBench& Get() {
        static TReaderBench bench;
        return bench;
    }
    std::string Study(const std::string& name) const { return (MFolder / name).string(); }

private:
    TReaderBench()
        : MFolder(std::filesystem::temp_directory_path() / ("dravono-reader-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(MFolder / "config");
        setenv("XDG_CONFIG_HOME", (MFolder / "config").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Kept to the end: Qt's own objects go before a static would.
        new Reader::TReaderApplication(MArgc, MArgv);
        Shell::SetProgramPath(DRAVONO_BIN_DIR "/DravonoDataReader");
        Reader::RegisterComponentSavers();
        Reader::GlobalsModule = new Reader::TGlobalsModule();
    }
    ~TReaderBench() { std::filesystem::remove_all(MFolder); }

    std::filesystem::path MFolder;
    int MArgc = 1;
    char MName[13] = "reader_bench";
    char* MArgv[2] = {MName, nullptr};
};

void BM_ReaderOpensLargeStudy(benchmark::State& state) {
    TReaderBench& bench = TReaderBench::Get();
    const std::string file = bench.Study("large.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(1000000, 100), file);

    ResetPeakResident();
    long before = StatusKB("VmRSS");
    for (auto _ : state) {
        Reader::TMainForm form;
        form.show();
        if (!form.OpenStudy(FileUtils::TFileName(file)) || form.StudyView->topLevelItemCount() == 0)
            state.SkipWithError("the study did not open");
    }
    state.counters["peak_rss_MB"] = static_cast<double>(StatusKB("VmHWM")) / 1024.0;
    state.counters["peak_rss_growth_MB"] = static_cast<double>(StatusKB("VmHWM") - before) / 1024.0;
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReaderOpensLargeStudy)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tree item at a path of captions, each the first child that starts with it.
QTreeWidgetItem* Find(QTreeWidget& tree, std::initializer_list<const char*> path) {
    QTreeWidgetItem* item = tree.invisibleRootItem();
    for (const char* caption : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0).startsWith(caption))
                next = item->child(i);
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

void BM_ReaderShowsWideDataset(benchmark::State& state) {
    TReaderBench& bench = TReaderBench::Get();
    const std::string file = bench.Study("wide.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(3, static_cast<std::uint32_t>(state.range(0))), file);

    Reader::TMainForm form;
    form.resize(1000, 700);
    form.show();
    const auto start = std::chrono::steady_clock::now();
    if (!form.OpenStudy(FileUtils::TFileName(file))) {
        state.SkipWithError("the study did not open");
        return;
    }
    state.counters["open_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QTreeWidgetItem* datasets = Find(*form.StudyView, {"Datasets"});
    QTreeWidgetItem* variables = Find(*form.StudyView, {"Datasets", "", "Variables"});
    QTreeWidgetItem* first = Find(*form.StudyView, {"Datasets", "", "Variables", "V1 - "});
    if (!datasets || !variables || !first) {
        state.SkipWithError("no variable node");
        return;
    }
    // As the user opens the list of variables before picking one.
    const auto expanding = std::chrono::steady_clock::now();
    form.StudyView->expandItem(variables);
    form.StudyView->scrollToItem(first);
    QApplication::processEvents();
    state.counters["expand_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - expanding).count();
    QPixmap screen(form.size());
    QApplication::processEvents();
    ResetPeakResident();
    long before = StatusKB("VmRSS");
    for (auto _ : state) {
        state.PauseTiming();
        form.StudyView->setCurrentItem(datasets);
        QApplication::processEvents();
        state.ResumeTiming();
        form.StudyView->setCurrentItem(first);
        QApplication::processEvents();
        form.render(&screen);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(StatusKB("VmHWM")) / 1024.0;
    state.counters["peak_rss_growth_MB"] = static_cast<double>(StatusKB("VmHWM") - before) / 1024.0;
    form.close();
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReaderShowsWideDataset)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("variables")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
