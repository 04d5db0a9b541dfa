// A request to stop while a dataset export writes its files, or as a writer's
// header pass begins: the export ends with Shell::TStopRequest (no message, no
// result), the user's old files stay byte for byte, nothing of the export is
// left beside them or in the temporary folder, and the next export runs as if
// nothing had happened.
#include "foundation/StopRequest.h"
#include "export/dbase/DBaseExport.h"
#include "export/dif/DifExport.h"
#include "export/entry/ExportEntryPoints.h"
#include "export/kvf/KvtExport.h"
#include "export/spss/SpssPortableWriter.h"
#include "export/spss/SpssSystemWriter.h"
#include "export/stata/Stata7Export.h"
#include "export/stata/StataExport.h"
#include "export/statistica/StatisticaExport.h"
#include "export/text/FixedFormat.h"
#include "export/text/TextData.h"
#include "foundation/TempFolder.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/AtStopCheck.h"
#include "support/StagedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// A writer that makes the request itself as its header pass begins, and
// notes whether the run got past that pass to AfterHeader: a pass that walks
// the variables answers the request before.
template <class TWriter>
class TStopInHeader : public TWriter {
public:
    template <class... TArgs>
    explicit TStopInHeader(bool& pastHeader, TArgs&&... args)
        : TWriter(std::forward<TArgs>(args)...), MPastHeader(pastHeader) {}
    ~TStopInHeader() override { this->RunIfNotRun(); }

protected:
    int WriteHeader() override {
        Shell::RequestStop();
        return TWriter::WriteHeader();
    }
    int AfterHeader() override {
        MPastHeader = true;
        return TWriter::AfterHeader();
    }

private:
    bool& MPastHeader;
};

// The writer of each type as the export entry point makes it, stopping in
// its header pass. The text type writes its line of names, the header it has.
DatasetIO::TWriterFactory HeaderStopWriter(DatasetIO::TExportType type, bool& pastHeader) {
    using namespace KVTstatExport;
    return
        [type, &pastHeader](const FileUtils::TFileName& target, KVTstat::TDataset* dataset) -> std::unique_ptr<EXPORT> {
            const std::string name = target.GetFullName();
            switch (type) {
            case DatasetIO::EXPORT_SPSS:
                return std::make_unique<TStopInHeader<EXPORT_SPSS>>(pastHeader, name, dataset, 0, "", "");
            case DatasetIO::EXPORT_SPSS_PORTABLE:
                return std::make_unique<TStopInHeader<EXPORT_SPSSPORT>>(pastHeader, name, dataset, 0, "", "");
            case DatasetIO::EXPORT_SPSS_SYNTAX:
            case DatasetIO::EXPORT_FIXED_ASCII:
                return std::make_unique<TStopInHeader<EXPORT_FIXEDFORMAT>>(
                    pastHeader, name, dataset, type == DatasetIO::EXPORT_SPSS_SYNTAX, "", false, "", "", 0, "", "");
            case DatasetIO::EXPORT_SAS_SYNTAX:
                return std::make_unique<TStopInHeader<EXPORT_SASSYNTAX>>(pastHeader, name, dataset, "",
                                                                         target.GetDirectory(), 0, "", "");
            case DatasetIO::EXPORT_STATA8:
                return std::make_unique<TStopInHeader<EXPORT_STATA>>(pastHeader, name, dataset, 8, 8, "", "");
            case DatasetIO::EXPORT_STATA7:
                return std::make_unique<TStopInHeader<EXPORT_STATA7>>(pastHeader, name, dataset, 7, 8, "", "");
            case DatasetIO::EXPORT_STATISTICA:
                return std::make_unique<TStopInHeader<EXPORT_STATISTICA>>(pastHeader, name, dataset, 8, "", "");
            case DatasetIO::EXPORT_KVF96:
                return std::make_unique<TStopInHeader<EXPORT_KVT>>(pastHeader, name, dataset, 8, "", "", 9600);
            case DatasetIO::EXPORT_DBASE:
                return std::make_unique<TStopInHeader<EXPORT_DBASE>>(pastHeader, name, dataset, 0, "", "");
            case DatasetIO::EXPORT_DIF:
                return std::make_unique<TStopInHeader<EXPORT_DIF>>(pastHeader, name, dataset, 0, "", "");
            case DatasetIO::EXPORT_DELIMITED_TEXT:
                return std::make_unique<TStopInHeader<EXPORT_TEXTDATA>>(pastHeader, name, dataset, "\t",
                                                                        EXPORT_TEXTDATA::NamesLine, "", "");
            }
            return nullptr;
        };
}

// Where the request lands: at the first check for one after the writer has
// made its first file, or as its header pass begins.
enum class TStopAt { WhileWriting, HeaderPass };

TEST_F(StopRequestTest, EveryTypeStoppedWhileItWritesOrInItsHeaderKeepsTheOldFilesAndLeavesNothing) {
    const Dravono::TStudy study(FileUtils::TFileName(Folder->Path("wide.Dravono")), true);
    for (TStopAt at : {TStopAt::WhileWriting, TStopAt::HeaderPass})
        for (int t = 0; t < DatasetIO::ExportTypeCount; ++t) {
            const auto type = static_cast<DatasetIO::TExportType>(t);
            const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(type);
            SCOPED_TRACE(std::string(format.Tag) + (at == TStopAt::HeaderPass ? " in its header pass" : ""));
            TTempFolder run;
            fs::create_directory(run.Path("out"));
            fs::create_directory(run.Path("tmp"));
            // Every file a type writes is there from an earlier export.
            for (const char* extension : {"sav", "por", "sps", "sas", "dat", "dta", "missRecode", "sta", "kvf", "ind",
                                          "dkm", "dbf", "dif", "txt"})
                run.Write(std::string("out/x.") + extension, std::string("old ") + extension);
            const std::map<std::string, std::string> before = FolderSnapshot(run.Path(""));

            bool stopped = false;
            bool pastHeader = false;
            try {
                if (at == TStopAt::WhileWriting) {
                    const TAtStopCheck stop([&] { return ExportWriterBegun(run.Path("out")); });
                    DatasetIO::ExportDataset(type, study, 1, FileUtils::TFileName(run.Path("out/x")),
                                             FileUtils::TFileName(run.Path("tmp/")));
                } else
                    DatasetIO::ExportDataset(HeaderStopWriter(type, pastHeader), format.Extension, study, 1,
                                             FileUtils::TFileName(run.Path("out/x")),
                                             FileUtils::TFileName(run.Path("tmp/")));
            } catch (const Shell::TStopRequest&) {
                stopped = true;
            }
            EXPECT_TRUE(stopped);
            EXPECT_EQ(SnapshotDifference(before, FolderSnapshot(run.Path(""))), "");
            // Fixed-column data has no header: the first variable of the cases answers.
            if (at == TStopAt::HeaderPass) {
                EXPECT_EQ(pastHeader, type == DatasetIO::EXPORT_FIXED_ASCII);
            }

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
