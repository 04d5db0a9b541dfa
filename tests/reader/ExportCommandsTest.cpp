/*
 * Runs the reader's export commands end to end and checks the save dialog each shows, the file
 * type chosen by filter index, the extension that type forces, the overwrite questions, the
 * messages on failure, and the remembered folder and type. The fixture scripts the dialogs,
 * installs the reader's shell hooks, points TMP at the test folder and creates an empty "out"
 * folder for targets. TearDown restores hooks and dialogs in reverse order. Recorder supplies a
 * writer that logs each call, while tests that pass no exporter run the real writers. Each test
 * keeps the study file's bytes so it can check that no export touches the study.
 */
#include "ReaderFixture.h"

#include "foundation/FileName.h"
#include "foundation/NodeMap.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/FatalErrors.h"
#include "reader/StudyNodes.h"
#include "reader/commands/DocumentExportCommands.h"
#include "reader/commands/ExportDatasetCommand.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "studywriter/Fixtures.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/HangBound.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using DatasetIO::TExportType;

// Reads in binary mode so the bytes compare exactly with what was written.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sorts the names, so comparisons do not depend on directory order.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Save dialogs answer from a script; questions answer Yes or No in turn.
class TExportDialogs : public TScriptedDialogs {
public:
    std::deque<std::optional<Reader::TFileDialogResult>> SaveAnswers;
    std::vector<Reader::TFileDialogSettings> SaveDialogs;
    std::deque<bool> YesNoAnswers;
    std::vector<std::string> Questions;

    // Records "caption: text" for each question. The answer comes from the front of the queue, and
    // is No once the queue runs out. Every question is expected to have No as its default.
    bool AskYesNo(QWidget*, const std::string& text, const std::string& caption, bool yesIsDefault) override {
        Questions.push_back(caption + ": " + text);
        EXPECT_FALSE(yesIsDefault);
        bool yes = !YesNoAnswers.empty() && YesNoAnswers.front();
        if (!YesNoAnswers.empty())
            YesNoAnswers.pop_front();
        return yes;
    }
    // Keeps each dialog's settings. An empty script answers with a cancel, so a command that
    // reopens its dialog ends there.
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*,
                                                             const Reader::TFileDialogSettings& settings) override {
        SaveDialogs.push_back(settings);
        if (SaveAnswers.empty())
            return std::nullopt;
        auto answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
};

// One export of the command: what it was asked to write, and on which thread.
struct TExportCall {
    TExportType Type;
    int DatasetID;
    std::string Target;
    // True when the writer ran on a thread other than the one that called Recorder.
    bool OnWorkerThread;
};

class ExportCommandsTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        MPrevious = Reader::SetDialogs(&MExport);
        MPreviousHooks = Shell::SetShellHooks(&MHooks);
        // TMP points into the test folder, so temporary files land where the test can list them.
        SetEnvironment("TMP", MFolder.Path(""));
        std::filesystem::create_directory(Out(""));
    }
    void TearDown() override {
        Shell::SetShellHooks(MPreviousHooks);
        Reader::SetDialogs(MPrevious);
        ReaderTest::TearDown();
    }

    std::string Out(const std::string& name) const { return MFolder.Path("out/" + name); }
    // Writes the fixture study into the test folder and keeps its bytes, so a test can later check
    // that the export left the study file unchanged.
    std::unique_ptr<Dravono::TStudy> OpenStudy(const StudyWriter::TStudy& written, const std::string& name) {
        MStudyPath = MFolder.Path(name);
        StudyWriter::Write(written, MStudyPath);
        MStudyBytes = ReadAll(MStudyPath);
        return std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MStudyPath), true);
    }
    // Queues one dialog answer. Filter indexes count from 1: 1 is the first filter (SPSS, .sav)
    // and 12 the last (Delimited Text).
    void Answer(const std::string& file, int filterIndex = 1) {
        MExport.SaveAnswers.push_back(Reader::TFileDialogResult{file, filterIndex});
    }
    void Cancel() { MExport.SaveAnswers.push_back(std::nullopt); }
    // Writes "new" where the command asks, as a writer would.
    Reader::TDatasetExporter Recorder(bool succeed = true) {
        // The thread ID is captured when Recorder is called, on the test's own thread, so each
        // writer call can be compared with it. The writer returns succeed, so a test can make the
        // export fail without throwing.
        const std::thread::id windowThread = std::this_thread::get_id();
        return [this, succeed, windowThread](TExportType type, const Dravono::TStudy&, int datasetID,
                                             const FileUtils::TFileName& target, const FileUtils::TFileName&) {
            MCalls.push_back({type, datasetID, target.GetFullName(), std::this_thread::get_id() != windowThread});
            WriteAll(target.GetFullName(), "new");
            return succeed;
        };
    }

    TExportDialogs MExport;
    Reader::TReaderShellHooks MHooks;
    std::vector<TExportCall> MCalls;
    std::string MStudyPath;
    std::string MStudyBytes;

private:
    Reader::ADialogs* MPrevious = nullptr;
    Shell::TShellHooks* MPreviousHooks = nullptr;
};

TEST_F(ExportCommandsTest, ExportDatasetIsEnabledForTheOnlyDatasetOrTheSelectedOne) {
    auto one = OpenStudy(StudyWriter::LargeStudy(3, 2), "one.Dravono");
    auto two = OpenStudy(StudyWriter::SmallStudy(), "two.Dravono");
    Utils::TNodeMap nodes;
    Utils::TMappedNode& plain = nodes.AddNode(Reader::NODE_DATASETS);
    Utils::TMappedNode& dataset = nodes.AddNode(Reader::NODE_VARIABLE);
    const int secondID = two->GetDatasetAtIndex(1).GetID();
    dataset.SetIntProperty(Reader::DatasetIDProperty, secondID);

    // With no study the result is 0. For the study named one, the first dataset is chosen whatever
    // the node. For SmallStudy, which has two datasets, the result is 0 unless the node carries a
    // dataset ID.
    EXPECT_EQ(Reader::ExportDatasetID(nullptr, &dataset), 0);
    EXPECT_EQ(Reader::ExportDatasetID(one.get(), nullptr), one->GetDatasetAtIndex(0).GetID());
    EXPECT_EQ(Reader::ExportDatasetID(one.get(), &plain), one->GetDatasetAtIndex(0).GetID());
    EXPECT_EQ(Reader::ExportDatasetID(two.get(), nullptr), 0);
    EXPECT_EQ(Reader::ExportDatasetID(two.get(), &plain), 0);
    EXPECT_EQ(Reader::ExportDatasetID(two.get(), &dataset), secondID);
}

TEST_F(ExportCommandsTest, TheTypeForcesItsExtensionAndIsRememberedForTheNextRun) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2), "survey 2004.Dravono");
    const int id = study->GetDatasetAtIndex(0).GetID();
    // The answer names .txt under filter 1, yet the file comes out as data.sav, because the type
    // decides the extension. The dialog's default name is the study file name without its
    // extension.
    Answer(Out("data.txt"), 1);
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());

    ASSERT_EQ(MExport.SaveDialogs.size(), 1u);
    const Reader::TFileDialogSettings& first = MExport.SaveDialogs[0];
    EXPECT_EQ(first.Title, "Export Dataset");
    ASSERT_EQ(first.Filters.size(), 12u);
    EXPECT_EQ(first.Filters[0].Description, "SPSS");
    EXPECT_EQ(first.Filters[0].Patterns, "*.sav");
    EXPECT_EQ(first.Filters[5].Description, "STATA 7");
    EXPECT_EQ(first.Filters[11].Description, "Delimited Text");
    EXPECT_EQ(first.FilterIndex, 1);
    EXPECT_EQ(first.FileName, "survey 2004");
    ASSERT_EQ(MCalls.size(), 1u);
    EXPECT_EQ(MCalls[0].Type, DatasetIO::EXPORT_SPSS);
    EXPECT_EQ(MCalls[0].DatasetID, id);
    // The writer is expected to run on a worker thread, not the window thread.
    EXPECT_TRUE(MCalls[0].OnWorkerThread);
    EXPECT_EQ(FolderEntries(Out("")), std::vector<std::string>{"data.sav"});
    EXPECT_EQ(ReadAll(Out("data.sav")), "new");

    // Filter 6 is the sixth entry, STATA 7, so "data" becomes data.dta.
    Answer(Out("data"), 6);
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
    EXPECT_EQ(MCalls.back().Type, DatasetIO::EXPORT_STATA7);
    EXPECT_TRUE(std::filesystem::exists(Out("data.dta")));

    // No answer is queued, so this run cancels. It only shows that the dialog reopens with the
    // last type and folder.
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
    EXPECT_EQ(MExport.SaveDialogs.back().FilterIndex, 6);
    EXPECT_EQ(MExport.SaveDialogs.back().InitialDirectory, MFolder.Path("out"));
    EXPECT_EQ(ReadAll(MStudyPath), MStudyBytes);
}

TEST_F(ExportCommandsTest, AnExistingTargetIsReplacedOnlyAfterYesAndOnlyByACompleteExport) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2), "study.Dravono");
    const int id = study->GetDatasetAtIndex(0).GetID();
    WriteAll(Out("data.sav"), "old");
    // The caption "Export Dataset" is followed by the overwrite question, which quotes the target
    // path after its extension has been forced.
    const std::string question = "Export Dataset: Do you want to overwrite the dataset \"" + Out("data.sav") + "\"?";

    // No: the dialog again, as the user left it; then cancelled.
    Answer(Out("data.txt"), 1);
    MExport.YesNoAnswers = {false};
    // After No, the dialog reopens with the user's own "data.txt", and the empty script then
    // cancels. The writer never runs.
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
    EXPECT_EQ(MExport.Questions, std::vector<std::string>{question});
    ASSERT_EQ(MExport.SaveDialogs.size(), 2u);
    EXPECT_EQ(MExport.SaveDialogs[1].FileName, Out("data.txt"));
    EXPECT_TRUE(MCalls.empty());

    // A writer that fails leaves the old file and nothing of its own.
    Answer(Out("data.sav"), 1);
    MExport.YesNoAnswers = {true};
    // Only data.sav, still "old", remains, so the failed writer's output was not left in the out
    // folder.
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder(false));
    EXPECT_EQ(FolderEntries(Out("")), std::vector<std::string>{"data.sav"});
    EXPECT_EQ(ReadAll(Out("data.sav")), "old");

    // A failing writer's exception is a message that names the user's file,
    // not the one it wrote; a programming error comes back to the window
    // thread. Either way the old file is kept.
    auto throwing = [](bool logic) {
        return [logic](TExportType, const Dravono::TStudy&, int, const FileUtils::TFileName& target,
                       const FileUtils::TFileName&) -> bool {
            // Writes partial output before throwing, so each case also shows that this output is
            // discarded.
            WriteAll(target.GetFullName(), "partial");
            if (logic)
                throw std::logic_error("writer broke");
            throw std::runtime_error("Cannot write " + target.GetFullName());
        };
    };
    Answer(Out("data.sav"), 1);
    MExport.YesNoAnswers = {true};
    // Cleared so the count below covers this run only.
    MExport.Messages.clear();
    Reader::ExportDatasetCommand(nullptr, *study, id, throwing(false));
    ASSERT_EQ(MExport.Messages.size(), 1u);
    EXPECT_EQ(MExport.Messages[0].Text,
              "Export failed. The export routine returned the following error:\nCannot write " + Out("data.sav") + ".");
    Answer(Out("data.sav"), 1);
    MExport.YesNoAnswers = {true};
    // The logic_error comes out of the command to the caller on this thread.
    EXPECT_THROW(Reader::ExportDatasetCommand(nullptr, *study, id, throwing(true)), std::logic_error);
    EXPECT_EQ(FolderEntries(Out("")), std::vector<std::string>{"data.sav"});
    EXPECT_EQ(ReadAll(Out("data.sav")), "old");

    Answer(Out("data.sav"), 1);
    MExport.YesNoAnswers = {true};
    // With Yes and a working writer, the old file is finally replaced.
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
    EXPECT_EQ(ReadAll(Out("data.sav")), "new");
    EXPECT_EQ(ReadAll(MStudyPath), MStudyBytes);
}

TEST_F(ExportCommandsTest, AMessageOfTheExportReachesTheWindowThread) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2), "study.Dravono");
    // Filter 12 is Delimited Text.
    Answer(Out("data"), 12);
    auto failing = [](TExportType, const Dravono::TStudy&, int, const FileUtils::TFileName&,
                      const FileUtils::TFileName&) {
        // Raises the error message from the writer's worker thread. It is expected to be recorded
        // once, as an error, with no file left in the out folder.
        ShowErrorMessage("Export failed.", "Export");
        return false;
    };
    Reader::ExportDatasetCommand(nullptr, *study, study->GetDatasetAtIndex(0).GetID(), failing);
    ASSERT_EQ(MExport.Messages.size(), 1u);
    EXPECT_EQ(MExport.Messages[0].Text, "Export failed.");
    EXPECT_EQ(MExport.Messages[0].Kind, Reader::TMessageKind::Error);
    EXPECT_TRUE(FolderEntries(Out("")).empty());
}

// Missing values the file cannot hold: the export completes and the window
// shows what they are as a warning.
TEST_F(ExportCommandsTest, MissingValuesTheFileCannotHoldAreAWarningOfTheFinishedExport) {
    StudyWriter::TStudy written = StudyWriter::LargeStudy(3, 1);
    auto numeric = std::dynamic_pointer_cast<StudyWriter::TNumericVariable>(written.Datasets[0].Variables[0]);
    ASSERT_TRUE(numeric);
    // Two missing ranges on the first variable: up to 0, and from 90 upward. The warning starts
    // with the fixed sentence and lists the upper range as "90 THRU HIGHEST".
    numeric->Missing[0] = {StudyWriter::MISSING_LESS_OR_EQUAL, 0};
    numeric->Missing[1] = {StudyWriter::MISSING_GREATER_OR_EQUAL, 90};
    auto study = OpenStudy(written, "study.Dravono");
    Answer(Out("data"), 1);
    // No exporter is given, so the real SPSS writer runs.
    Reader::ExportDatasetCommand(nullptr, *study, study->GetDatasetAtIndex(0).GetID());
    ASSERT_EQ(MExport.Messages.size(), 1u);
    EXPECT_EQ(MExport.Messages[0].Kind, Reader::TMessageKind::Warning);
    EXPECT_EQ(MExport.Messages[0].Caption, "Export");
    const std::string& text = MExport.Messages[0].Text;
    EXPECT_EQ(text.rfind("The export is complete, but the SPSS file cannot hold every missing value: "
                         "these values count as valid there.\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(": 90 THRU HIGHEST"), std::string::npos) << text;
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"data.sav"}));
}

TEST_F(ExportCommandsTest, AFixedColumnTypeRefusesAnUnusableLayoutAndStillRemembersTheType) {
    // The variables of this study have no column widths.
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2), "study.Dravono");
    const int id = study->GetDatasetAtIndex(0).GetID();
    // Filters 3, 4 and 11 each refuse with one message and do not reopen the dialog. The following
    // run still opens with that filter chosen.
    for (int filterIndex : {3, 4, 11}) {
        SCOPED_TRACE(filterIndex);
        MExport.Messages.clear();
        Answer(Out("fixed"), filterIndex);
        Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
        ASSERT_EQ(MExport.Messages.size(), 1u);
        EXPECT_EQ(MExport.Messages[0].Text, "Width of field is undefined for variable at index 1.");
        EXPECT_EQ(MExport.Messages[0].Caption, "Cannot Export");
        EXPECT_EQ(MExport.SaveDialogs.size(), 1u);
        MExport.SaveDialogs.clear();
        Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
        EXPECT_EQ(MExport.SaveDialogs.back().FilterIndex, filterIndex);
        MExport.SaveDialogs.clear();
    }
    EXPECT_TRUE(MCalls.empty());
    // The other types do not look at the columns.
    Answer(Out("data"), 10);
    Reader::ExportDatasetCommand(nullptr, *study, id, Recorder());
    EXPECT_EQ(MCalls.size(), 1u);
}

// The command shows the refusal of the export itself, for the fixed-column
// types too, and writes nothing.
TEST_F(ExportCommandsTest, ADatasetWithoutVariablesIsRefusedWithOneMessageSayingWhy) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 0), "study.Dravono");
    const int id = study->GetDatasetAtIndex(0).GetID();
    // Filters 1, 3, 5 and 12 each give the same single error, and nothing is written to the out
    // folder.
    for (int filterIndex : {1, 3, 5, 12}) {
        SCOPED_TRACE(filterIndex);
        MExport.Messages.clear();
        Answer(Out("empty"), filterIndex);
        Reader::ExportDatasetCommand(nullptr, *study, id);
        ASSERT_EQ(MExport.Messages.size(), 1u);
        EXPECT_EQ(MExport.Messages[0].Text, "The dataset has no variables to export.");
        EXPECT_EQ(MExport.Messages[0].Caption, "Export");
        EXPECT_EQ(MExport.Messages[0].Kind, Reader::TMessageKind::Error);
    }
    EXPECT_TRUE(FolderEntries(Out("")).empty());
}

TEST_F(ExportCommandsTest, TheRealWritersReplaceTheFilesAndNameTheFinalDataFile) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2, true), "study.Dravono");
    const int id = study->GetDatasetAtIndex(0).GetID();

    // Runs the real Delimited Text writer.
    Answer(Out("cases"), 12);
    Reader::ExportDatasetCommand(nullptr, *study, id);
    EXPECT_TRUE(MExport.Messages.empty());
    const std::string text = ReadAll(Out("cases.txt"));
    // One line per case.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;

    // A syntax file names its data file where both stay.
    WriteAll(Out("fixed.sps"), "old");
    WriteAll(Out("fixed.dat"), "old");
    Answer(Out("fixed"), 3);
    // Both fixed.sps and fixed.dat already exist, and a single Yes is queued. The export is
    // expected to replace both files.
    MExport.YesNoAnswers = {true};
    Reader::ExportDatasetCommand(nullptr, *study, id);
    EXPECT_TRUE(MExport.Messages.empty());
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"cases.txt", "fixed.dat", "fixed.sps"}));
    // The syntax file holds the full path of the data file.
    EXPECT_NE(ReadAll(Out("fixed.sps")).find(Out("fixed.dat")), std::string::npos) << ReadAll(Out("fixed.sps"));
    EXPECT_NE(ReadAll(Out("fixed.dat")), "old");
    // The temporary dataset copy is gone, and the study is as it was; the
    // settings (the remembered folder and type) land from their own thread.
    ASSERT_TRUE(Settings::WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    EXPECT_EQ(FolderEntries(MFolder.Path("")), (std::vector<std::string>{"config", "out", "runtime", "study.Dravono"}));
    EXPECT_EQ(ReadAll(MStudyPath), MStudyBytes);
}

TEST_F(ExportCommandsTest, TheTemporaryCopyGoesToTheTemporaryFolderAndNeverToTheCurrentOne) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2, true), "study.Dravono");
    const int id = study->GetDatasetAtIndex(0).GetID();
    // Started where no file can be made, as a program a launcher starts in "/".
    const std::filesystem::path started = std::filesystem::current_path();
    // No new file can be made in /proc, so a temporary copy placed in the current folder would
    // fail.
    std::filesystem::current_path("/proc");
    SetEnvironment("TMP", "");
    SetEnvironment("TEMP", "");
    // With TMP and TEMP removed, only TMPDIR names a temporary folder.
    unsetenv("TMP");
    unsetenv("TEMP");
    std::filesystem::create_directory(MFolder.Path("tmp"));
    SetEnvironment("TMPDIR", MFolder.Path("tmp"));
    Answer(Out("cases"), 12);
    Reader::ExportDatasetCommand(nullptr, *study, id);
    EXPECT_TRUE(MExport.Messages.empty()) << MExport.Messages[0].Text;
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"cases.txt"}));
    // The temporary folder is empty afterwards, so the copy was removed.
    EXPECT_TRUE(FolderEntries(MFolder.Path("tmp")).empty());
    // The .sav export holds its cases back in the same folder, TMP before
    // a TMPDIR that names none.
    SetEnvironment("TMPDIR", MFolder.Path("gone"));
    SetEnvironment("TMP", MFolder.Path("tmp"));
    Answer(Out("cases"), 1);
    Reader::ExportDatasetCommand(nullptr, *study, id);
    EXPECT_TRUE(MExport.Messages.empty()) << MExport.Messages[0].Text;
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"cases.sav", "cases.txt"}));
    EXPECT_TRUE(FolderEntries(MFolder.Path("tmp")).empty());
    // Removed so that the final listing below holds only cases.txt.
    std::filesystem::remove(Out("cases.sav"));
    unsetenv("TMP");

    // A temporary folder that takes no file is one message naming it and the
    // cause; the old file stays and the reader goes on.
    SetEnvironment("TMPDIR", MFolder.Path("gone"));
    // cases.txt exists, so Yes answers its overwrite question. Its bytes are kept to show that it
    // survives the failure.
    MExport.YesNoAnswers = {true};
    Answer(Out("cases"), 12);
    const std::string written = ReadAll(Out("cases.txt"));
    Reader::ExportDatasetCommand(nullptr, *study, id);
    // The working folder is restored before the assertions, because a failing ASSERT returns at
    // once and would leave the process in /proc for the tests that follow.
    std::filesystem::current_path(started);
    ASSERT_EQ(MExport.Messages.size(), 1u);
    EXPECT_EQ(MExport.Messages[0].Kind, Reader::TMessageKind::Error);
    EXPECT_NE(MExport.Messages[0].Text.find("Unable to write into the temporary folder \"" + MFolder.Path("gone") +
                                            "\": No such file or directory"),
              std::string::npos)
        << MExport.Messages[0].Text;
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"cases.txt"}));
    EXPECT_EQ(ReadAll(Out("cases.txt")), written);
}

TEST_F(ExportCommandsTest, ExportDDIWritesTheStudyUnderTheForcedExtension) {
    StudyWriter::TStudy written = StudyWriter::SmallStudy();
    StudyWriter::Write(written, MFolder.Path("panel.Dravono"));
    const std::string bytes = ReadAll(MFolder.Path("panel.Dravono"));
    // The DDI command takes the study through a TSafePointer, which is released with DeletePointer
    // at the end.
    Memory::TSafePointer<Dravono::TStudy> study;
    study.SetPointer(new Dravono::TStudy(FileUtils::TFileName(MFolder.Path("panel.Dravono")), true));
    WriteAll(Out("panel.xml"), "old");
    ::chmod(Out("panel.xml").c_str(), 0444);

    // The answer names panel.txt; the single .xml filter turns it into panel.xml.
    Answer(Out("panel.txt"));
    MExport.YesNoAnswers = {true};
    Reader::ExportDDICommand(nullptr, study, nullptr);
    ASSERT_EQ(MExport.SaveDialogs.size(), 1u);
    EXPECT_EQ(MExport.SaveDialogs[0].Title, "Export DDI Document");
    EXPECT_EQ(MExport.SaveDialogs[0].FileName, "panel");
    ASSERT_EQ(MExport.SaveDialogs[0].Filters.size(), 1u);
    EXPECT_EQ(MExport.SaveDialogs[0].Filters[0].Patterns, "*.xml");
    EXPECT_EQ(MExport.Questions.size(), 1u);
    EXPECT_EQ(FolderEntries(Out("")), std::vector<std::string>{"panel.xml"});
    const std::string document = ReadAll(Out("panel.xml"));
    EXPECT_NE(document.find("<codeBook"), std::string::npos);
    EXPECT_NE(document.find(".KVTstat"), std::string::npos);
    EXPECT_EQ(ReadAll(MFolder.Path("panel.Dravono")), bytes);

    // The next dialog opens in the remembered folder.
    Reader::ExportDDICommand(nullptr, study, nullptr);
    EXPECT_EQ(MExport.SaveDialogs.back().InitialDirectory, MFolder.Path("out"));
    study.DeletePointer();
}

TEST_F(ExportCommandsTest, ATargetThatCannotBeReplacedOffersTheDialogAgain) {
    auto study = OpenStudy(StudyWriter::SampleStudy(), "sample.Dravono");
    // A folder named taken.rdf sits where the export wants to write its file.
    std::filesystem::create_directory(Out("taken.rdf"));
    Answer(Out("taken"));
    MExport.YesNoAnswers = {true};
    // After the failure the dialog reopens, and the empty script cancels it, giving two dialogs in
    // all with the folder untouched. Exporting all resources suggests an empty file name.
    Reader::ExportAllDCCommand(nullptr, *study);
    ASSERT_EQ(MExport.Messages.size(), 1u);
    EXPECT_EQ(MExport.Messages[0].Text,
              "Was unable to overwrite the file \"" + Out("taken.rdf") + "\". Is a directory.");
    EXPECT_EQ(MExport.Messages[0].Caption, "Operation failed");
    ASSERT_EQ(MExport.SaveDialogs.size(), 2u);
    EXPECT_EQ(MExport.SaveDialogs[0].FileName, "");
    EXPECT_EQ(MExport.SaveDialogs[0].Title, "Export Dublin Core");
    EXPECT_EQ(FolderEntries(Out("")), std::vector<std::string>{"taken.rdf"});
}

TEST_F(ExportCommandsTest, ExportDublinCoreWritesTheSelectedResourceOrAllOfThem) {
    auto study = OpenStudy(StudyWriter::SampleStudy(), "sample.Dravono");
    const Dravono::TExternalResources& resources = study->GetExternalResources();
    ASSERT_GE(resources.ExtResDefCount(), 2);
    const Dravono::TExtResDef& second = *resources.GetExtResDef(1);
    Utils::TNodeMap nodes;
    Utils::TMappedNode& node = nodes.AddNode(Reader::NODE_EXTERNAL_RESOURCE);
    // A node without the resource property selects nothing.
    EXPECT_EQ(Reader::SelectedResource(&node), nullptr);
    node.SetPointerProperty(Reader::ExtResDefProperty, const_cast<Dravono::TExtResDef*>(&second));
    ASSERT_EQ(Reader::SelectedResource(&node), &second);

    Answer(Out("one.xml"));
    // Answering one.xml still writes one.rdf. The default name is the resource's label.
    Reader::ExportDCCommand(nullptr, *study, second);
    EXPECT_EQ(MExport.SaveDialogs.back().FileName, second.GetLabel().GetValue());
    Answer(Out("all"));
    Reader::ExportAllDCCommand(nullptr, *study);
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"all.rdf", "one.rdf"}));
    const std::string one = ReadAll(Out("one.rdf"));
    const std::string all = ReadAll(Out("all.rdf"));
    // Counts each "<rdf:Description" opening. Every search starts one past the last hit, so no
    // match is counted twice.
    auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("<rdf:Description"); at != std::string::npos;
             at = text.find("<rdf:Description", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(one), 1u);
    // The all-resources file holds one description per resource.
    EXPECT_EQ(count(all), static_cast<std::size_t>(resources.ExtResDefCount()));
    EXPECT_EQ(ReadAll(MStudyPath), MStudyBytes);
}

// A folder that takes no file: one message naming it, the same for every
// export command, and the folder is not remembered for the next dialog.
TEST_F(ExportCommandsTest, AFolderThatTakesNoFileGivesOneMessageForEveryCommand) {
    auto study = OpenStudy(StudyWriter::SampleStudy(), "sample.Dravono");
    Memory::TSafePointer<Dravono::TStudy> pointer;
    pointer.SetPointer(new Dravono::TStudy(FileUtils::TFileName(MStudyPath), true));
    const std::string missing = MFolder.Path("gone");
    const std::string message = "Unable to write into the folder \"" + missing + "\". No such file or directory.";
    // Each of the three commands gets a target inside a folder that does not exist.
    const std::vector<std::function<void()>> commands = {
        [&] { Reader::ExportDatasetCommand(nullptr, *study, study->GetDatasetAtIndex(0).GetID(), Recorder()); },
        [&] { Reader::ExportDDICommand(nullptr, pointer, nullptr); },
        [&] { Reader::ExportAllDCCommand(nullptr, *study); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        MExport.Messages.clear();
        MExport.SaveDialogs.clear();
        // Filter 12 is passed to every command alike.
        Answer(missing + "/test", 12);
        commands[i]();
        ASSERT_EQ(MExport.Messages.size(), 1u);
        EXPECT_EQ(MExport.Messages[0].Text, message);
        EXPECT_EQ(MExport.Messages[0].Kind, Reader::TMessageKind::Error);
        EXPECT_EQ(MExport.Messages[0].Caption, "Operation failed");
        EXPECT_EQ(MExport.SaveDialogs.size(), 1u) << "the command ends";
        // This second run finds no queued answer and cancels. It shows that the failed folder was
        // not kept as the next initial folder.
        commands[i]();
        EXPECT_NE(MExport.SaveDialogs.back().InitialDirectory, missing);
    }
    EXPECT_TRUE(MCalls.empty());
    // No command creates the missing folder.
    EXPECT_FALSE(std::filesystem::exists(missing));
    pointer.DeletePointer();
}

// A file that cannot be replaced at the end of an export is a message, and
// every file is left as it was.
TEST_F(ExportCommandsTest, AFileThatCannotBeReplacedIsAMessageAndLeavesEveryFile) {
    auto study = OpenStudy(StudyWriter::LargeStudy(3, 2, true), "study.Dravono");
    WriteAll(Out("fixed.dat"), "old");
    // A directory takes the syntax file's name, so replacing it fails at the end of the export.
    std::filesystem::create_directory(Out("fixed.sps"));
    Answer(Out("fixed"), 3);
    MExport.YesNoAnswers = {true};
    Reader::ExportDatasetCommand(nullptr, *study, study->GetDatasetAtIndex(0).GetID());
    ASSERT_EQ(MExport.Messages.size(), 1u);
    EXPECT_EQ(MExport.Messages[0].Text,
              "Was unable to overwrite the file \"" + Out("fixed.sps") + "\". Is a directory.");
    EXPECT_EQ(MExport.Messages[0].Kind, Reader::TMessageKind::Error);
    EXPECT_EQ(FolderEntries(Out("")), (std::vector<std::string>{"fixed.dat", "fixed.sps"}));
    // fixed.dat still holds "old", so the data file is not replaced when its syntax file cannot
    // be.
    EXPECT_EQ(ReadAll(Out("fixed.dat")), "old");
    EXPECT_TRUE(std::filesystem::is_directory(Out("fixed.sps")));
}

} // namespace
