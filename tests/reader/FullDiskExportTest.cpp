// A disk that is full when the reader's exports write their files: each
// export ends with a message that names the user's file and the cause, the
// reader goes on, and the old files stay as they were.
//
// The disk is a small tmpfs in a mount namespace of its own: the test runs
// itself again under `unshare -m` with the file system mounted and its folder
// in DRAVONO_FULL_DISK; without the rights for that it is skipped.
#include "MainFormFixture.h"

#include "reader/FatalErrors.h"
#include "reader/MainForm.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <QAction>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const DiskVariable = "DRAVONO_FULL_DISK";

// Chooses the given files in the save dialogs and replaces what exists.
class TFullDiskDialogs : public TScriptedDialogs {
public:
    std::deque<Reader::TFileDialogResult> SaveAnswers;
    bool AskYesNo(QWidget*, const std::string&, const std::string&, bool) override { return true; }
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*, const Reader::TFileDialogSettings&) override {
        if (SaveAnswers.empty())
            return std::nullopt;
        Reader::TFileDialogResult answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
};

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = TTempFolder::Read(entry.path().string());
    return files;
}

// Fills the file system of Folder up to its last byte.
void Fill(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

class FullDiskExportTest : public MainFormTest {};

} // namespace

TEST_F(FullDiskExportTest, EveryExportMeetingAFullDiskIsAMessageAndTheReaderGoesOn) {
    const char* disk = std::getenv(DiskVariable);
    if (!disk) {
        // The test itself runs in a namespace with a small disk mounted.
        const std::string mount = MFolder.Path("disk");
        fs::create_directory(mount);
        if (RunCommandLine("unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + ShellQuoted(mount) + "'").ExitCode !=
            0)
            GTEST_SKIP() << "no private mounts here";
        const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const TCommandRun run = RunCommandLine("unshare -m sh -c " +
                                               ShellQuoted("mount -t tmpfs -o size=64k tmpfs " + ShellQuoted(mount) +
                                                           " && " + DiskVariable + "=" + ShellQuoted(mount) + " exec " +
                                                           ShellQuoted(fs::read_symlink("/proc/self/exe").string()) +
                                                           " --gtest_filter=" + name));
        // A crash report would end the reader with exit code 3.
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        EXPECT_NE(run.Out.find("[  PASSED  ] 1 test"), std::string::npos) << run.Out;
        return;
    }

    // The temporary copy of a dataset export goes to TMP, which has room: the
    // disk fills while the writers write.
    SetEnvironment("TMP", MFolder.Path(""));
    const std::string study = MFolder.Path("survey.Dravono");
    StudyWriter::Write(StudyWriter::SampleStudy(), study);
    const std::string folder = disk;
    for (const std::string name : {"x.kvf", "x.ind", "x.dkm", "x.sav", "x.xml", "x.rdf"})
        std::ofstream(folder + "/" + name) << "old " << name;
    Fill(folder);
    const std::map<std::string, std::string> before = Snapshot(folder);

    TFullDiskDialogs dialogs;
    Reader::ADialogs* previous = Reader::SetDialogs(&dialogs);
    Reader::TReaderShellHooks hooks;
    Shell::TShellHooks* previousHooks = Shell::SetShellHooks(&hooks);
    {
        Reader::TMainForm form;
        form.show();
        ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(study)));
        form.UpdateExportActions();
        struct TCase {
            QAction* Action;
            int FilterIndex;
            std::string Written;
        };
        const std::vector<TCase> cases = {{form.ExportDatasetAction, 8, "x.kvf"},
                                          {form.ExportDatasetAction, 1, "x.sav"},
                                          {form.ExportDDIAction, 1, "x.xml"},
                                          {form.ExportAllDCAction, 1, "x.rdf"}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Written);
            ASSERT_TRUE(c.Action->isEnabled());
            dialogs.Messages.clear();
            dialogs.SaveAnswers.push_back({folder + "/x", c.FilterIndex});
            // Through the event loop: an exception that escaped the command
            // would end the reader with a crash report here.
            bool ran = false;
            QTimer::singleShot(0, &form, [&] {
                c.Action->trigger();
                ran = true;
            });
            while (!ran)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ASSERT_EQ(dialogs.Messages.size(), 1u);
            const std::string& text = dialogs.Messages[0].Text;
            EXPECT_EQ(dialogs.Messages[0].Kind, Reader::TMessageKind::Error);
            EXPECT_NE(text.find("Not enough free disk space"), std::string::npos) << text;
            EXPECT_NE(text.find(folder + "/" + c.Written), std::string::npos) << text;
            EXPECT_EQ(text.find(".export-"), std::string::npos) << text;
            EXPECT_EQ(Snapshot(folder), before);
        }

        // A full temporary folder is named, whatever room the target has.
        SetEnvironment("TMP", folder);
        const std::string roomy = MFolder.Path("roomy");
        fs::create_directory(roomy);
        dialogs.Messages.clear();
        dialogs.SaveAnswers.push_back({roomy + "/x", 1});
        form.ExportDatasetAction->trigger();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        const std::string& text = dialogs.Messages[0].Text;
        EXPECT_NE(text.find("Not enough free disk space"), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + folder + "\""), std::string::npos) << text;
        EXPECT_TRUE(fs::is_empty(roomy));
        EXPECT_EQ(Snapshot(folder), before);
        EXPECT_TRUE(form.isVisible());
    }
    Shell::SetShellHooks(previousHooks);
    Reader::SetDialogs(previous);
}
