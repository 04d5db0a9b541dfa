// The reader opening the study of 1,000,000 cases x 100 variables as from the
// command line, until its tree is shown: the checks, the busy window, the
// reading on the worker thread, the statistics cache and the tree. The study
// is read lazily, so neither the time nor the resident memory grows with the
// case data (targets: under 0.5 s and under 100 MB).
//
// Counters: peak_rss_MB is the peak resident size of the whole program (Qt
// included); peak_rss_growth_MB how far it rose above the size before the
// first open.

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

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

void BM_ReaderOpensLargeStudy(benchmark::State& state) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravono-reader-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "config");
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string file = (folder / "large.Dravono").string();
    StudyWriter::Write(StudyWriter::LargeStudy(1000000, 100), file);

    static int argc = 1;
    static char name[] = "reader_bench";
    static char* argv[] = {name, nullptr};
    Reader::TReaderApplication application(argc, argv);
    Shell::SetProgramPath(DRAVONO_BIN_DIR "/DravonoDataReader");
    Reader::RegisterComponentSavers();
    Reader::GlobalsModule = new Reader::TGlobalsModule();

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

    delete Reader::GlobalsModule;
    Reader::GlobalsModule = nullptr;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReaderOpensLargeStudy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
