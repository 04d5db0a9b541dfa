// A request to stop while a dataset export writes its files: the export ends
// with Shell::TStopRequest (no message, no result), the user's old files stay
// byte for byte, nothing of the export is left beside them or in the
// temporary folder, and the next export runs as if nothing had happened.
#include "foundation/StopRequest.h"
#include "export/entry/ExportEntryPoints.h"
#include "foundation/TempFolder.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/StagedFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Many numeric columns, a dynamic text (it makes the .sav library spool its
// cases) and a date, each with columns of its own for the fixed-column types.
StudyWriter::TStudy WideStudy() {
    constexpr std::uint32_t Numbers = 600;
    StudyWriter::TStudy study = StudyWriter::LargeStudy(3000, Numbers, true);
    StudyWriter::TDataset& dataset = study.Datasets[0];
    auto& text = dataset.Add(std::make_shared<StudyWriter::TDynamicStringVariable>(Numbers + 1, u"remark"));
    text.Values = [](std::uint32_t i) { return i % 3 ? "Grüße – 日本語 " + std::to_string(i) : std::string(); };
    text.StartColumn = 1 + 3 * Numbers;
    text.Width = 40;
    auto& date = dataset.Add(std::make_shared<StudyWriter::TDateVariable>(Numbers + 2, u"asked"));
    date.Values = [](std::uint32_t i) { return StudyWriter::TStoredDate::Of(2000 + int(i % 20), 1 + int(i % 12), 1); };
    date.Minimum = StudyWriter::TStoredDate::Of(2000, 1, 1);
    date.Maximum = StudyWriter::TStoredDate::Of(2019, 12, 1);
    date.StartColumn = 1 + 3 * Numbers + 40;
    date.Width = 10;
    return study;
}

class StopRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = new TTempFolder();
        StudyWriter::Write(WideStudy(), Folder->Path("wide.Dravono"));
    }
    static void TearDownTestSuite() {
        delete Folder;
        Folder = nullptr;
    }
    void TearDown() override { Shell::ClearStopRequest(); }

    static TTempFolder* Folder;
};

TTempFolder* StopRequestTest::Folder = nullptr;

TEST_F(StopRequestTest, EveryTypeStoppedWhileItWritesKeepsTheOldFilesAndLeavesNothing) {
    const Dravono::TStudy study(FileUtils::TFileName(Folder->Path("wide.Dravono")), true);
    for (int t = 0; t < DatasetIO::ExportTypeCount; ++t) {
        const auto type = static_cast<DatasetIO::TExportType>(t);
        const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(type);
        SCOPED_TRACE(format.Tag);
        TTempFolder run;
        fs::create_directory(run.Path("out"));
        fs::create_directory(run.Path("tmp"));
        // Every file a type writes is there from an earlier export.
        for (const char* extension :
             {"sav", "por", "sps", "sas", "dat", "dta", "missRecode", "sta", "kvf", "ind", "dkm", "dbf", "dif", "txt"})
            run.Write(std::string("out/x.") + extension, std::string("old ") + extension);
        const std::map<std::string, std::string> before = FolderSnapshot(run.Path(""));

        std::atomic<bool> done{false};
        std::thread watcher([&] {
            while (!done && !ExportWriterBegun(run.Path("out")))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            Shell::RequestStop();
        });
        bool stopped = false;
        try {
            DatasetIO::ExportDataset(type, study, 1, FileUtils::TFileName(run.Path("out/x")),
                                     FileUtils::TFileName(run.Path("tmp/")));
        } catch (const Shell::TStopRequest&) {
            stopped = true;
        }
        done = true;
        watcher.join();
        EXPECT_TRUE(stopped);
        EXPECT_EQ(SnapshotDifference(before, FolderSnapshot(run.Path(""))), "");

        // Nothing of the stopped export is in the way of the next one.
        Shell::ClearStopRequest();
        EXPECT_TRUE(DatasetIO::ExportDataset(type, study, 1, FileUtils::TFileName(run.Path("out/x")),
                                             FileUtils::TFileName(run.Path("tmp/"))));
        EXPECT_NE(TTempFolder::Read(run.Path(std::string("out/x.") + format.Extension)),
                  std::string("old ") + format.Extension);
        EXPECT_TRUE(fs::is_empty(run.Path("tmp")));
    }
}

TEST_F(StopRequestTest, AStopBeforeTheFilesArePutInPlaceKeepsTheOldOnes) {
    // The writer has finished its files when the request comes.
    TTempFolder run;
    run.Write("x.txt", "old");
    EXPECT_THROW(DatasetIO::RunStaged(FileUtils::TFileName(run.Path("x.txt")),
                                      [](const FileUtils::TFileName& staged, std::string&) {
                                          std::ofstream(staged.GetFullName()) << "new";
                                          Shell::RequestStop();
                                          return true;
                                      }),
                 Shell::TStopRequest);
    EXPECT_EQ(SnapshotDifference({{"x.txt", "old"}}, FolderSnapshot(run.Path(""))), "");
}

} // namespace
