// The export entry points: temporary copy, writer run, messages and cleanup.
#include "ExportFixture.h"

#include "export/ExcInfo.h"
#include "export/Export.h"
#include "export/entry/ExportEntryPoints.h"
#include "export/entry/FixedLayoutCheck.h"
#include "export/staging/PrivateFolder.h"
#include "export/staging/StagedOutput.h"
#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "foundation/ShellHooks.h"
#include "foundation/TempFolder.h"
#include "kvtstat/Date.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"
#include "support/StagedFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

// How a writer fails when it closes its file.
enum class TThrow {
    // The writer closes normally and returns the code it was given.
    Nothing,
    FileError,
    ExcInfo,
    // A std::logic_error the entry points must not catch.
    ProgrammingError,
    // Checks that the writer's temporary folder belongs to this export, then reports it as full.
    FullTemporaryFolder,
    // Leaves a deeply nested folder in the temporary folder and succeeds.
    LeavesTemporaryFiles,
    LeavesOutMissingValues // of 22 variables, and succeeds
};

// Writes one line per case with the first variable's value; answers a chosen
// code or throws after opening its file.
class TLineWriter : public KVTstatExport::EXPORT {
public:
    // code is what CloseOutput returns when fail is Nothing or LeavesTemporaryFiles; fail picks
    // how CloseOutput fails.
    TLineWriter(const FileUtils::TFileName& target, KVTstat::TDataset* dataset, int code, TThrow fail)
        : EXPORT(target.GetFullName(), dataset, 0, "", ""), MCode(code), MThrow(fail) {}
    ~TLineWriter() override { RunIfNotRun(); }

protected:
    // Opens whatever TargetName gives and records it in MOutputFiles.
    int OpenOutput() override {
        MOut.open(TargetName().GetFullName());
        MOutputFiles.push_back(TargetName());
        return 0;
    }
    int WriteHeader() override {
        // Notes the same two missing-value ranges for V1 to V22; the warning test expects them
        // joined as "1 THRU 5; 7" under each name.
        if (MThrow == TThrow::LeavesOutMissingValues)
            for (int n = 1; n <= 22; ++n)
                NoteMissingLeftOut("line file", "V" + std::to_string(n), {"1 THRU 5", "7"});
        return 0;
    }
    // Only variable 1 is streamed, with default precision, so the fixture's seven cases give
    // "1\n2\n3\n4\n1\n1.79769e+308\n2\n".
    int WriteNumeric(int n, double value, bool) override {
        if (n == 1)
            MOut << value << "\n";
        return 0;
    }
    int WriteString(int, const char*, bool) override { return 0; }
    int WriteDate(int, const KVTstat::TDate&) override { return 0; }
    int CloseOutput() override {
        // The file is closed before any failure, so even a throwing writer leaves a complete file
        // for the entry points to deal with.
        MOut.close();
        switch (MThrow) {
        case TThrow::Nothing: break;
        case TThrow::FileError:
            // The test expects this message to name out.lines in the user's folder, whatever
            // TargetName is while the writer runs.
            throw FileUtils::EFileError(EXCEPTION_INFO("TLineWriter", "Could not write the file " +
                                                                          TargetName().GetFullName() + ": " +
                                                                          FileUtils::WriteFailureCause(ENOSPC) + "."));
        case TThrow::ExcInfo: throw KVTstatExport::ExcInfo(104, "Unknown variable name in variable selection syntax");
        case TThrow::ProgrammingError: throw std::logic_error("writer failed");
        case TThrow::FullTemporaryFolder:
            // Where its own temporary files went, one of this export's own.
            if (TemporaryFolder().find("/.export-") == std::string::npos ||
                !std::filesystem::is_directory(TemporaryFolder()))
                return 1;
            return Failure(9, DatasetIO::TemporaryFolderMessage(TemporaryFolder(), ENOSPC));
        case TThrow::LeavesTemporaryFiles:
            // Nested deeper than the clean-up goes.
            std::filesystem::create_directories(TemporaryFolder() + "/a/b/c/d/e/f");
            break;
        }
        // Export(31) returns 31 here, which the entry points word as "Error in file format."
        return MCode;
    }

private:
    std::ofstream MOut;
    int MCode;
    TThrow MThrow;
};

// Collects the messages the entry points show.
struct TMessages : Shell::TShellHooks {
    // Installs this object as the shell hooks and keeps the previous ones; the destructor puts
    // them back, so nested instances must end in reverse order.
    TMessages() { MPrevious = Shell::SetShellHooks(this); }
    ~TMessages() override { Shell::SetShellHooks(MPrevious); }
    // Records "caption: text" and answers 1 to every message.
    int ShowMessage(Shell::TMessageKind, const std::string& text, const std::string& caption) override {
        Shown.push_back(caption + ": " + text);
        return 1;
    }
    std::vector<std::string> Shown;
    Shell::TShellHooks* MPrevious;
};

class EntryPointsTest : public ::testing::Test {
protected:
    // Each test opens a freshly written study of the variable kinds fixture.
    void SetUp() override {
        StudyWriter::Write(StudyWriter::VariableKindsStudy(), MFolder.Path("survey.Dravono"));
        MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MFolder.Path("survey.Dravono")), true);
    }

    // Exports dataset 1 as type "lines" through TLineWriter to out.txt, with "x" in MFolder as the
    // name the temporary copy is derived from; returns what ExportDataset returns.
    bool Export(int code, TThrow fail = TThrow::Nothing) {
        auto make = [code, fail](const FileUtils::TFileName& target, KVTstat::TDataset* dataset) {
            return std::make_unique<TLineWriter>(target, dataset, code, fail);
        };
        return DatasetIO::ExportDataset(make, "lines", *MStudy, 1, FileUtils::TFileName(MFolder.Path("out.txt")),
                                        FileUtils::TFileName(MFolder.Path("x")));
    }

    // Sorted names of everything in MFolder, so whole-folder state can be compared with a literal
    // list.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(MFolder.Path("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TTempFolder MFolder;
    std::unique_ptr<Dravono::TStudy> MStudy;
    // Declared after MFolder and MStudy, so the hooks are in place before each test body runs.
    TMessages MMessages;
};

TEST_F(EntryPointsTest, ASuccessfulExportTakesTheNextFreeTempNameAndDeletesIt) {
    MFolder.Write("Temp#1.KVTstat", "older");
    MFolder.Write("Temp#2.KVTstat", "older");
    // Temp#1 and Temp#2 are taken, so the next free temporary name is Temp#3.
    EXPECT_EQ(DatasetIO::GetKVTstatTempFileName(FileUtils::TFileName(MFolder.Path("x"))).GetFullName(),
              MFolder.Path("Temp#3.KVTstat"));
    EXPECT_TRUE(Export(0));
    EXPECT_TRUE(MMessages.Shown.empty());
    // out.txt is written as out.lines, and the temporary copy is gone again.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Temp#1.KVTstat", "Temp#2.KVTstat", "out.lines", "survey.Dravono"}))
        << "the target gets the type's extension; the temporary file is gone";
    EXPECT_EQ(TTempFolder::Read(MFolder.Path("out.lines")), "1\n2\n3\n4\n1\n1.79769e+308\n2\n");
}

TEST_F(EntryPointsTest, AWriterErrorIsShownAndLeavesNoOutput) {
    EXPECT_FALSE(Export(31));
    ASSERT_EQ(MMessages.Shown.size(), 1u);
    EXPECT_EQ(MMessages.Shown[0],
              "Export: Export failed. The export routine returned the following error:\nError in file format.");
    EXPECT_EQ(Files(), (std::vector<std::string>{"survey.Dravono"}));
    // A code without known text is named in words: 77 gives "Undefined Error number: 77."
    EXPECT_EQ(DatasetIO::ExportErrorMessage(77),
              "Export failed. The export routine returned the following error:\nUndefined Error number: 77.");
}

// A failing file system or refused input is a message naming the user's file,
// never the staging folder the writer wrote into; the reader goes on.
TEST_F(EntryPointsTest, AWriterExceptionOfTheSystemIsAMessageNamingTheTarget) {
    const std::string prefix = "Export: Export failed. The export routine returned the following error:\n";
    EXPECT_FALSE(Export(0, TThrow::FileError));
    EXPECT_FALSE(Export(0, TThrow::ExcInfo));
    // The ExcInfo text gets a closing period; each failure gives exactly one message, and no
    // output is left behind.
    EXPECT_EQ(MMessages.Shown,
              (std::vector<std::string>{prefix + "Could not write the file " + MFolder.Path("out.lines") +
                                            ": Not enough free disk space.",
                                        prefix + "Unknown variable name in variable selection syntax."}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"survey.Dravono"}));
}

// A writer keeps its temporary files (the .sav spool) where the temporary
// copy goes, in a folder of the export's own; a message about it names the
// temporary folder the user knows.
TEST_F(EntryPointsTest, AWritersTemporaryFilesGoWhereTheCopyGoes) {
    EXPECT_FALSE(Export(0, TThrow::FullTemporaryFolder));
    // The message names the folder of "x", not the export's own ".export-" folder inside it.
    EXPECT_EQ(MMessages.Shown, std::vector<std::string>{"Export: Export failed. The export routine returned the "
                                                        "following error:\nUnable to write into the temporary "
                                                        "folder \"" +
                                                        DatasetIO::FolderOf(FileUtils::TFileName(MFolder.Path("x"))) +
                                                        "\": Not enough free disk space."});
    EXPECT_EQ(Files(), (std::vector<std::string>{"survey.Dravono"}));
}

// A clean-up that fails once the files are in place leaves the export a
// success, with one warning that says what is left, where and why.
TEST_F(EntryPointsTest, WhatTheCleanUpLeavesIsOneWarningOfASuccess) {
    EXPECT_TRUE(Export(0, TThrow::LeavesTemporaryFiles));
    ASSERT_EQ(MMessages.Shown.size(), 1u);
    const std::string folder = DatasetIO::FolderOf(FileUtils::TFileName(MFolder.Path("x"))) + "/.export-";
    const std::string& shown = MMessages.Shown[0];
    // rfind(…, 0) == 0 checks that the message starts with this text.
    EXPECT_EQ(shown.rfind("Export: The export is complete. The folder \"" + folder, 0), 0u) << shown;
    EXPECT_NE(shown.find("/a/b/c/d/e\" could not be removed (Directory not empty)."), std::string::npos) << shown;
    // The output is complete despite the warning.
    EXPECT_EQ(TTempFolder::Read(MFolder.Path("out.lines")), "1\n2\n3\n4\n1\n1.79769e+308\n2\n");
}

// What a writer's file cannot hold of the missing values reaches the user as
// one warning of the finished export, in the reader as from the tools, naming
// every variable.
TEST_F(EntryPointsTest, MissingValuesAFileCannotHoldAreOneWarningOfASuccess) {
    EXPECT_TRUE(Export(0, TThrow::LeavesOutMissingValues));
    ASSERT_EQ(MMessages.Shown.size(), 1u);
    std::string expected = "Export: The export is complete, but the line file cannot hold every missing value: "
                           "these values count as valid there.";
    for (int n = 1; n <= 22; ++n)
        expected += "\nV" + std::to_string(n) + ": 1 THRU 5; 7";
    EXPECT_EQ(MMessages.Shown[0], expected);
    EXPECT_EQ(TTempFolder::Read(MFolder.Path("out.lines")), "1\n2\n3\n4\n1\n1.79769e+308\n2\n");
}

// A programming error stays one: it passes on to the crash report.
TEST_F(EntryPointsTest, AProgrammingErrorOfAWriterPassesOnAndLeavesNoFiles) {
    // The exception passes through ExportDataset, and still no message is shown and no file is
    // left.
    EXPECT_THROW(Export(0, TThrow::ProgrammingError), std::logic_error);
    EXPECT_TRUE(MMessages.Shown.empty());
    EXPECT_EQ(Files(), (std::vector<std::string>{"survey.Dravono"}));
}

TEST_F(EntryPointsTest, TypesHaveTheDialogsTagsAndExtensions) {
    // Listed in TExportType order; indexes 2, 3 and 10 (sps, sas and dat) are the fixed-layout
    // types.
    const std::pair<const char*, const char*> expected[] = {
        {"sav", "sav"}, {"por", "por"}, {"sps", "dat"}, {"sas", "dat"}, {"dta8", "dta"}, {"dta7", "dta"},
        {"sta", "sta"}, {"kvf96", "kvf"}, {"dbf", "dbf"}, {"dif", "dif"}, {"dat", "dat"}, {"txt", "txt"}};
    for (int i = 0; i < DatasetIO::ExportTypeCount; ++i) {
        const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(static_cast<DatasetIO::TExportType>(i));
        EXPECT_STREQ(format.Tag, expected[i].first);
        EXPECT_STREQ(format.Extension, expected[i].second);
        EXPECT_EQ(DatasetIO::FindExportFormat(format.Tag), &format);
        EXPECT_EQ(format.FixedLayout, i == 2 || i == 3 || i == 10) << format.Tag;
    }
    // An unknown tag yields nullptr rather than a format.
    EXPECT_EQ(DatasetIO::FindExportFormat("xls"), nullptr);
}

// The entry points refuse a dataset without variables. Run on one directly,
// the writers whose format needs a variable say so in words, never by a bare
// code; the others write their table without columns.
TEST(WritersWithoutVariables, RefuseInWordsOrWriteATableWithoutColumns) {
    // Only these four types refuse; every other writer must return 0 for a dataset without
    // variables.
    const std::map<std::string, std::string> refusals = {
        {"sav", "The SPSS dictionary is empty"},
        {"dta8", "A Stata file needs at least one variable"},
        {"dta7", "A Stata file needs at least one variable"},
        {"sta", "A Statistica file needs at least one variable"},
    };
    for (int i = 0; i < DatasetIO::ExportTypeCount; ++i) {
        const auto type = static_cast<DatasetIO::TExportType>(i);
        const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(type);
        SCOPED_TRACE(format.Tag);
        TDatasetFile data(2, {});
        FileUtils::TFileName target(data.Folder.Path("x"));
        target.SetExtension(format.Extension);
        // The writer is built directly, bypassing the entry points that would refuse the empty
        // dataset.
        std::unique_ptr<KVTstatExport::EXPORT> writer = DatasetIO::MakeWriter(type, target, data.Dataset.get(), target);
        const int code = writer->Run();
        const auto refusal = refusals.find(format.Tag);
        if (refusal == refusals.end()) {
            EXPECT_EQ(code, 0) << writer->ResultText(code);
            continue;
        }
        EXPECT_NE(code, 0);
        EXPECT_EQ(writer->ResultText(code), refusal->second);
        // The writer is destroyed first, so the check sees whatever it leaves once it is gone.
        writer.reset();
        EXPECT_FALSE(std::filesystem::exists(target.GetFullName()));
    }
}

// The types whose files hold a limited number of variables refuse a wider
// dataset before the temporary copy is made, in the words of their writers.
const std::string Failed = "Export failed. The export routine returned the following error:\n";

// One variable more than the widest limit (65535): every limited type refuses it.
constexpr std::uint32_t WideCount = 65536;

// The refusal of each limited type for WideCount variables, as its writer words it.
const std::map<DatasetIO::TExportType, std::string> WideRefusals = {
    {DatasetIO::EXPORT_DBASE, "A dBase file holds at most 2046 fields; the dataset has 65536 variables"},
    {DatasetIO::EXPORT_STATA8, "A Stata file holds at most 32767 variables; the dataset has 65536"},
    {DatasetIO::EXPORT_STATA7, "A Stata file holds at most 32767 variables; the dataset has 65536"},
    {DatasetIO::EXPORT_STATISTICA, "A Statistica file holds at most 65535 variables; the dataset has 65536"},
    {DatasetIO::EXPORT_KVF96, "A KVTstat system file holds at most 65535 variables; the dataset has 65536"},
};

TEST(VariableLimits, EachTypeRefusesOneVariableMoreThanItsFilesHold) {
    // Each limited type accepts exactly its limit and refuses one more, in its writer's words.
    const std::map<DatasetIO::TExportType, std::pair<std::uint64_t, std::string>> limits = {
        {DatasetIO::EXPORT_DBASE, {2046, "A dBase file holds at most 2046 fields; the dataset has 2047 variables"}},
        {DatasetIO::EXPORT_STATA8, {32767, "A Stata file holds at most 32767 variables; the dataset has 32768"}},
        {DatasetIO::EXPORT_STATA7, {32767, "A Stata file holds at most 32767 variables; the dataset has 32768"}},
        {DatasetIO::EXPORT_STATISTICA,
         {65535, "A Statistica file holds at most 65535 variables; the dataset has 65536"}},
        {DatasetIO::EXPORT_KVF96,
         {65535, "A KVTstat system file holds at most 65535 variables; the dataset has 65536"}},
    };
    for (int i = 0; i < DatasetIO::ExportTypeCount; ++i) {
        const auto type = static_cast<DatasetIO::TExportType>(i);
        SCOPED_TRACE(DatasetIO::GetExportFormat(type).Tag);
        const auto limit = limits.find(type);
        if (limit == limits.end()) {
            // A type without a limit accepts even 100000000 variables.
            EXPECT_EQ(DatasetIO::VariableCountRefusal(type, 100000000), "");
            continue;
        }
        EXPECT_EQ(DatasetIO::VariableCountRefusal(type, limit->second.first), "");
        EXPECT_EQ(DatasetIO::VariableCountRefusal(type, limit->second.first + 1), limit->second.second);
    }
}

// The temporary folder does not exist: an export that made its copy first
// would refuse with that folder instead.
TEST(VariableLimits, TheEntryRefusesAWideDatasetBeforeTheCopyAndLeavesNothing) {
    // "missing/x" names a folder that does not exist, so a refusal that came after the copy would
    // complain about that folder instead.
    TTempFolder folder;
    const std::string path = folder.Path("wide.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(2, WideCount), path);
    const auto before = FolderSnapshot(folder.Path(""));
    Dravono::TStudy study(FileUtils::TFileName(path), true);
    for (const auto& [type, refusal] : WideRefusals) {
        SCOPED_TRACE(DatasetIO::GetExportFormat(type).Tag);
        TMessages messages;
        EXPECT_FALSE(DatasetIO::ExportDataset(type, study, 1, FileUtils::TFileName(folder.Path("out")),
                                              FileUtils::TFileName(folder.Path("missing/x"))));
        EXPECT_EQ(messages.Shown, std::vector<std::string>{"Export: " + Failed + refusal + "."});
        // The folder is unchanged after each type: no output and no temporary copy.
        EXPECT_EQ(SnapshotDifference(before, FolderSnapshot(folder.Path(""))), "");
    }
}

TEST(VariableLimits, StudyExportRefusesAWideDatasetWithTheWritersMessage) {
    TTempFolder folder;
    const std::string path = folder.Path("wide.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(2, WideCount), path);
    const auto before = FolderSnapshot(folder.Path(""));
    for (const auto& [type, refusal] : WideRefusals) {
        const char* tag = DatasetIO::GetExportFormat(type).Tag;
        SCOPED_TRACE(tag);
        const TCommandRun run = RunTool(folder, "study-export", {tag, folder.Path("out"), path});
        // Exit code 2 with the entry point's message on stderr and nothing on stdout.
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "Error: Export: " + Failed + refusal + ".\n");
        EXPECT_EQ(run.Out, "");
        // The run leaves tool-stderr.txt in the folder; it is removed so the snapshot compares
        // only what the export leaves.
        std::filesystem::remove(folder.Path("tool-stderr.txt"));
        EXPECT_EQ(SnapshotDifference(before, FolderSnapshot(folder.Path(""))), "") << "no output, no copy";
    }
}

// Variables of the fixed-layout check: width and start column per variable.
StudyWriter::TStudy LayoutStudy(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& columns,
                                int dateWidthAt = -1) {
    // Variables are named va, vb, vc and so on in order; the one at dateWidthAt is a date
    // variable, all others are numeric.
    StudyWriter::TStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::shared_ptr<StudyWriter::AVariable> variable;
        std::u16string name = u"v" + std::u16string(1, char16_t(u'a' + i));
        if (static_cast<int>(i) == dateWidthAt)
            variable = std::make_shared<StudyWriter::TDateVariable>(i + 1, name);
        else
            variable = std::make_shared<StudyWriter::TNumericVariable>(i + 1, name);
        variable->Width = columns[i].first;
        variable->StartColumn = columns[i].second;
        dataset.Variables.push_back(variable);
    }
    return study;
}

TEST(FixedLayoutCheck, ReportsTheFirstProblemOfTheThreePasses) {
    const std::uint32_t NotSet = StudyWriter::IntNotSet;
    struct TCase {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> Columns;
        int DateAt;
        std::string Message;
    };
    // Worked examples: {5,1},{3,5} spans 1-5 and 5-7 and overlaps; {5,1},{3,6} spans 1-5 and 6-8
    // and passes; {5,20},{5,1},{3,22} overlaps at 22-24, so indexes 1 and 3 are named.
    const std::vector<TCase> cases = {
        {{{5, 1}, {3, 6}}, -1, ""},
        {{{5, 1}, {3, 5}}, -1, "The variables at index 1 and index 2 overlaps."},
        {{{2, 10}, {2, 10}}, -1, "There already exists a variable at index 1 with start column=10. Variable index=2."},
        // The first variable in dataset order that fails names the problem.
        {{{2, 10}, {2, 10}, {4, NotSet}},
         -1,
         "There already exists a variable at index 1 with start column=10. Variable index=2."},
        {{{2, 10}, {4, NotSet}, {2, 10}}, -1, "Start column is undefined for variable at index 2."},
        {{{1, 20}, {1, 10}, {1, 10}, {1, 20}},
         -1,
         "There already exists a variable at index 2 with start column=10. Variable index=3."},
        {{{5, 20}, {5, 1}, {3, 22}}, -1, "The variables at index 1 and index 3 overlaps."},
        {{{5, NotSet}, {NotSet, 1}}, -1, "Width of field is undefined for variable at index 2."},
        {{{5, 1}, {4, NotSet}}, -1, "Start column is undefined for variable at index 2."},
        {{{5, 1}, {8, 6}}, 1, "Width must be 10 for date variables. Variable index=2."},
        {{{5, 1}, {10, 6}}, 1, ""},
        // Columns read from 32 bits that no layout can hold: refused with the variable and the limit.
        {{{5, 1}, {4294967295u, 6}},
         -1,
         "The width 4294967295 of variable vb (index 2) is beyond the largest width a layout can hold, 2147483646."},
        {{{5, 1}, {4, 3000000000u}},
         -1,
         "The start column 3000000000 of variable vb (index 2) is beyond the largest start column a layout can hold, "
         "2147483646."},
    };
    // Each case writes and reopens its own study in a fresh folder.
    for (const TCase& c : cases) {
        TTempFolder folder;
        StudyWriter::Write(LayoutStudy(c.Columns, c.DateAt), folder.Path("layout.Dravono"));
        Dravono::TStudy study(FileUtils::TFileName(folder.Path("layout.Dravono")), true);
        EXPECT_EQ(DatasetIO::CheckFixedFormatLayout(study.GetDatasetAtIndex(0)), c.Message);
    }
}

TEST(StudyExportCommand, RefusesUnknownTypesLayoutsAndDatasets) {
    TTempFolder folder;
    StudyWriter::Write(LayoutStudy({{5, 1}, {3, 5}}), folder.Path("layout.Dravono"));
    const std::string study = folder.Path("layout.Dravono");
    // An unknown type exits with 1; an overlapping layout or an unknown dataset ID exits with 2
    // and writes no output.
    EXPECT_EQ(RunTool(folder, "study-export", {"xls", folder.Path("out"), study}).ExitCode, 1);
    TCommandRun run = RunTool(folder, "study-export", {"dat", folder.Path("out"), study});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("The variables at index 1 and index 2 overlaps."), std::string::npos) << run.Err;
    run = RunTool(folder, "study-export", {"txt", folder.Path("out"), study, "9"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("no dataset with ID 9"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.dat")));
}

} // namespace
