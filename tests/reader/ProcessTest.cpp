// Runs the built reader as a process and checks how it ends.
#include "MainFormFixture.h"

#include "foundation/FileUtils.h"
#include "foundation/TempFolder.h"
#include "platform/settings/SettingsLock.h"
#include "reader/FatalErrors.h"
#include "reader/MainForm.h"
#include "studywriter/Fixtures.h"
#include "studywriter/HostileStudies.h"
#include "support/RunCommand.h"
#include "support/StagedFiles.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::string Program = DRAVONO_BIN_DIR "/DravonoDataReader";

class TReaderProcess {
public:
    // Standard error goes to the file ErrorFile when one is named.
    TReaderProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& errorFile = "") {
        std::vector<std::string> all{program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry;
            std::string name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
                name != "XDG_CONFIG_HOME")
                env.push_back(text);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        if (posix_spawn(&MPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            MPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TReaderProcess() {
        if (MPid > 0 && !MStatus) {
            ::kill(MPid, SIGKILL);
            ::waitpid(MPid, nullptr, 0);
        }
    }

    bool Started() const { return MPid > 0; }

    // True once the process handles close requests itself.
    bool CatchesCloseRequests() const {
        std::ifstream status("/proc/" + std::to_string(MPid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return false;
    }

    void Signal(int signal) { ::kill(MPid, signal); }

    // Asks the reader to close as the system does at the end of a session.
    void RequestClose() {
        for (int i = 0; i < 400 && !CatchesCloseRequests(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(CatchesCloseRequests());
        ::kill(MPid, SIGTERM);
    }

    // The exit code, or -1 when it was killed or did not end in time.
    int Wait(std::chrono::seconds timeout = std::chrono::seconds(60)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            pid_t done = ::waitpid(MPid, &status, WNOHANG);
            if (done == MPid) {
                MStatus = status;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t MPid = -1;
    std::optional<int> MStatus;
};

std::vector<std::string> Environment(const TTempFolder& folder, const std::string& platform = "offscreen") {
    return {"QT_QPA_PLATFORM=" + platform, "XDG_CONFIG_HOME=" + folder.Path("config"),
            "XDG_RUNTIME_DIR=" + folder.Path("")};
}

// An offscreen platform with one screen of that size.
std::string ScreenOf(const TTempFolder& folder, int width, int height) {
    std::string file = folder.Write("screen.json", "{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":" +
                                                       std::to_string(width) + ",\"height\":" +
                                                       std::to_string(height) + ",\"logicalDpi\":96}]}");
    return "offscreen:configfile=" + file;
}

} // namespace

TEST(ProcessTest, ClosingTheMainWindowEndsWith0AndKeepsTheLayout) {
    TTempFolder folder;
    TReaderProcess reader(Program, {}, Environment(folder));
    ASSERT_TRUE(reader.Started());
    reader.RequestClose();
    EXPECT_EQ(reader.Wait(), 0);
    std::string settings = TTempFolder::Read(folder.Path("config/Dravono/Data Reader.ini"));
    EXPECT_NE(settings.find("[MainForm]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Splitter%20at%20"), std::string::npos) << settings;
}

// A layout as a user leaves it on a 1024 x 768 screen, as its lines stand in
// the settings file.
const std::vector<std::string> StoredLayout = {
    "InfoPages=HTMLViewTab",
    "VarInfoPages=VarDocTab",
    "MainForm%20at%201024x768\\Left=60",
    "MainForm%20at%201024x768\\Top=40",
    "MainForm%20at%201024x768\\Width=900",
    "MainForm%20at%201024x768\\Height=680",
    "MainForm%20at%201024x768\\Maximized=0",
    "Splitter%20at%201024x768\\ControlWidth=333",
    "DataViewSplitter%20at%201024x768\\ControlHeight=456",
};

void StoreLayout(const TTempFolder& folder) {
    std::filesystem::create_directories(folder.Path("config/Dravono"));
    std::string text = "[MainForm]\n";
    for (const std::string& line : StoredLayout)
        text += line + "\n";
    folder.Write("config/Dravono/Data Reader.ini", text);
}

TEST(ProcessTest, ACloseRequestWhileAStudyOpensEndsWith0AndKeepsTheLayout) {
    // Wide enough that the requests land while it is read, while its tree of
    // 100,000 variables is built and once it is shown. Each request closes
    // the window as its close box does, at once (the bound only catches a
    // reader that goes on with its work first). Whatever was shown by then,
    // the stored layout comes back as it was: the variable information panel
    // was never shown, and the rest was not changed.
    TTempFolder folder;
    std::string study = folder.Path("wide.Dravono");
    StudyWriter::Write(StudyWriter::HostileStudy("many-variables", 0.1), study);
    for (int delay : {0, 150, 400, 1000, 2500}) {
        TTempFolder run;
        StoreLayout(run);
        TReaderProcess reader(Program, {"/NS", study}, Environment(run, ScreenOf(run, 1024, 768)));
        ASSERT_TRUE(reader.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        reader.RequestClose();
        EXPECT_EQ(reader.Wait(std::chrono::seconds(20)), 0) << "asked after " << delay << " ms";
        std::string settings = TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini"));
        for (const std::string& line : StoredLayout)
            EXPECT_NE(settings.find(line + "\n"), std::string::npos) << "asked after " << delay << " ms: " << line;
    }
}

// The stored bounds of the main window, as Left, Top, Width, Height; empty
// when one is missing.
std::vector<int> StoredBounds(const std::string& settings, const std::string& resolution) {
    std::vector<int> bounds;
    for (const char* name : {"Left", "Top", "Width", "Height"}) {
        const std::string key = "MainForm%20at%20" + resolution + "\\" + name + "=";
        const std::size_t at = settings.find(key);
        if (at == std::string::npos)
            return {};
        bounds.push_back(std::stoi(settings.substr(at + key.size())));
    }
    return bounds;
}

TEST(ProcessTest, OnASmallScreenTheWindowFitsAndIsStoredSo) {
    // The designed 755 x 607 window on an 800 x 600 screen, and a screen lower
    // than the window's minimum height of 462.
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{640, 400}}) {
        const std::string resolution = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(resolution);
        TTempFolder folder;
        TReaderProcess reader(Program, {"/NS"}, Environment(folder, ScreenOf(folder, width, height)));
        ASSERT_TRUE(reader.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        reader.RequestClose();
        EXPECT_EQ(reader.Wait(), 0);
        const std::vector<int> bounds =
            StoredBounds(TTempFolder::Read(folder.Path("config/Dravono/Data Reader.ini")), resolution);
        ASSERT_EQ(bounds.size(), 4u);
        EXPECT_GE(bounds[0], 0);
        EXPECT_GE(bounds[1], 0);
        EXPECT_LE(bounds[0] + bounds[2], width);
        EXPECT_LE(bounds[1] + bounds[3], height);
        EXPECT_GE(bounds[2], std::min(755, width - 10)) << "as wide as the screen lets it";
    }
}

// Settings that cannot be written: a close by a signal says so on standard
// error, with the file and the system's cause, and ends the reader without
// waiting for anyone to answer a message.
TEST(ProcessTest, ACloseBySignalWithSettingsThatCannotBeWrittenEndsAndSaysWhy) {
    // Without the rights a user has (as root, which writes anything), a
    // read-only mount in a mount namespace of the reader's own stands in.
    const bool root = ::geteuid() == 0;
    const std::string unshare = "/usr/bin/unshare";
    if (root && RunCommandLine(unshare + " -m true").ExitCode != 0)
        GTEST_SKIP() << "cannot make a read-only folder for root here";
    enum TBlock { ReadOnlyFile, ReadOnlyFolder, FolderIsAFile };
    const struct {
        const char* Case;
        TBlock Block;
    } cases[] = {{"read-only file", ReadOnlyFile},
                 {"read-only folder", ReadOnlyFolder},
                 {"settings folder is a file", FolderIsAFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TTempFolder folder;
        const std::string settingsFolder = folder.Path("config/Dravono");
        const std::string settings = settingsFolder + "/Data Reader.ini";
        std::string program = Program;
        std::vector<std::string> arguments = {"/NS"};
        int cause = ENOTDIR;
        if (c.Block == FolderIsAFile) {
            std::filesystem::create_directories(folder.Path("config"));
            folder.Write("config/Dravono", "");
        } else {
            std::filesystem::create_directories(settingsFolder);
            folder.Write("config/Dravono/Data Reader.ini", "[MainForm]\nInfoPages=HTMLViewTab\n");
            const std::string target = c.Block == ReadOnlyFile ? settings : settingsFolder;
            if (root) {
                arguments = {"-m",   "sh",    "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"",
                             target, Program, "/NS"};
                program = unshare;
                cause = EROFS;
            } else {
                std::filesystem::permissions(target, c.Block == ReadOnlyFile ? std::filesystem::perms(0444)
                                                                             : std::filesystem::perms(0555));
                cause = EACCES;
            }
        }
        const std::string errors = folder.Path("stderr.txt");
        {
            TReaderProcess reader(program, arguments, Environment(folder), errors);
            ASSERT_TRUE(reader.Started());
            reader.RequestClose();
            // A message waiting for an answer would keep it running for good.
            EXPECT_EQ(reader.Wait(std::chrono::seconds(10)), 0);
        }
        const std::string text = TTempFolder::Read(errors);
        if (c.Block == FolderIsAFile) {
            // Settings that cannot even be read are named once, at the start.
            const std::string named = "The settings could not be read from \"" + settings +
                                      "\": " + std::generic_category().message(ENOTDIR) + ".";
            EXPECT_NE(text.find(named), std::string::npos) << text;
            EXPECT_EQ(text.find(named), text.rfind(named)) << text;
            EXPECT_EQ(text.find("could not be saved"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("The window layout could not be saved."), std::string::npos) << text;
            EXPECT_NE(text.find("The settings could not be saved to \"" + settings +
                                "\": " + FileUtils::WriteFailureCause(cause) + "."),
                      std::string::npos)
                << text;
        }
        std::filesystem::permissions(c.Block == FolderIsAFile ? folder.Path("config") : settingsFolder,
                                     std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        if (c.Block == ReadOnlyFile)
            std::filesystem::permissions(settings, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }
}

// Another reader holds the settings lock, at work for longer than the test
// (its disk is slow): a close request still ends the reader at once, with its
// layout kept; the study's reopen entry, which could not land, is named on
// standard error. Once the holder has let go, the entry lands by itself.
TEST(ProcessTest, ACloseRequestEndsTheReaderAtOnceWhileAnotherHoldsTheSettingsLock) {
    TTempFolder folder;
    const std::string study = folder.Path("Umfrage Köln.Dravono");
    StudyWriter::Write(StudyWriter::SmallStudy(), study);
    const struct {
        int Signal;
        bool LetGo;
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.Signal)) + (c.LetGo ? ", the holder lets go first" : ""));
        TTempFolder run;
        // The holder beats in this process, as another reader at work does.
        std::unique_ptr<Settings::TSettingsLock> holder;
        {
            const char* previous = std::getenv("XDG_CONFIG_HOME");
            const std::string kept = previous ? previous : "";
            setenv("XDG_CONFIG_HOME", run.Path("config").c_str(), 1);
            holder = std::make_unique<Settings::TSettingsLock>("Software\\Dravono\\Data Reader\\");
            previous ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
        }
        ASSERT_TRUE(holder->IsHeld());
        const std::string errors = run.Path("stderr.txt");
        TReaderProcess reader(Program, {"/NS", study}, Environment(run), errors);
        ASSERT_TRUE(reader.Started());
        // Time to open the small study and try its entry.
        for (int i = 0; i < 400 && !reader.CatchesCloseRequests(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (c.LetGo) {
            holder.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
        const auto asked = std::chrono::steady_clock::now();
        reader.Signal(c.Signal);
        // The bound only catches a reader that waits for the holder (minutes).
        EXPECT_EQ(reader.Wait(std::chrono::seconds(30)), 0);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
        EXPECT_LT(took, 1000);
        std::cout << "signal to exit: " << took << " ms\n";
        holder.reset();
        const std::string text = TTempFolder::Read(errors);
        const std::string settings = TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini"));
        // The layout is kept, or named as not saved while the holder keeps the lock.
        EXPECT_EQ(settings.find("[MainForm]") != std::string::npos, c.LetGo) << settings;
        EXPECT_EQ(text.find("The window layout could not be saved.\nAnother reader is still writing the settings") !=
                      std::string::npos,
                  !c.LetGo)
            << text;
        const bool named = text.find("The reopen list could not be saved: it does not hold \"" + study +
                                     "\".\n"
                                     "Another reader is still writing the settings") != std::string::npos;
        EXPECT_EQ(named, !c.LetGo) << text;
        EXPECT_EQ(settings.find("H0=") != std::string::npos, c.LetGo) << settings;
    }
}

TEST(ProcessTest, ADesktopBelow550By333EndsWith1) {
    struct {
        int Width, Height, ExitCode;
    } cases[] = {{549, 800, 1}, {800, 332, 1}, {550, 333, 0}};
    for (const auto& c : cases) {
        TTempFolder folder;
        TReaderProcess reader(Program, {"/NS"}, Environment(folder, ScreenOf(folder, c.Width, c.Height)));
        ASSERT_TRUE(reader.Started());
        reader.RequestClose(); // answers the message box, or closes the main window
        EXPECT_EQ(reader.Wait(), c.ExitCode) << c.Width << " x " << c.Height;
        EXPECT_EQ(std::filesystem::exists(folder.Path("config/Dravono/Data Reader.ini")), c.ExitCode == 0);
    }
}

TEST(ProcessTest, AMissingCatalogueIsACrashReportAndExitCode3) {
    // Both catalogues are required: first none, then the resource-description one alone is missing.
    const struct {
        bool WithStudyCatalogue;
        const char* Missing;
        const char* Loader;
    } cases[] = {{false, "TItemsDescEng.TIDescLib", "TMainForm::LoadTemplateItemsDesc"},
                 {true, "RDTItemsDescEng.RDTIDescLib", "TMainForm::LoadResDescTemplateItemsDesc"}};
    for (const auto& c : cases) {
        TTempFolder folder;
        std::string copy = folder.Path("DravonoDataReader");
        std::filesystem::copy_file(Program, copy);
        std::filesystem::permissions(copy, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        if (c.WithStudyCatalogue)
            std::filesystem::copy_file(std::filesystem::path(Program).parent_path() / "TItemsDescEng.TIDescLib",
                                       folder.Path("TItemsDescEng.TIDescLib"));
        TReaderProcess reader(copy, {"/NS"}, Environment(folder));
        ASSERT_TRUE(reader.Started());
        EXPECT_EQ(reader.Wait(), 3);
        std::string report = TTempFolder::Read(folder.Path("Mishlog.msg"));
        EXPECT_NE(report.find("Can't find file '" + folder.Path(c.Missing) + "'"), std::string::npos) << report;
        EXPECT_NE(report.find("Dravono Rivaravi v3.5 Beta 6"), std::string::npos) << report;
        EXPECT_NE(report.find(c.Loader), std::string::npos) << "the trace travels with it";
    }
}

namespace {

// Set in the copy of the test program that plays the reader: the folder of
// the study, the old file and the temporary folder.
const char* const ExportChildVariable = "DRAVONO_EXPORT_STOP_CHILD";

// Chooses Folder/out/x as an SPSS file and replaces what is there.
class TSavDialogs : public TScriptedDialogs {
public:
    explicit TSavDialogs(std::string target) : MTarget(std::move(target)) {}
    bool AskYesNo(QWidget*, const std::string&, const std::string&, bool) override { return true; }
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*, const Reader::TFileDialogSettings&) override {
        return Reader::TFileDialogResult{MTarget, 1};
    }

private:
    std::string MTarget;
};

// The test program plays the reader in a process of its own, which handles
// close requests as the reader does: from before its application exists.
class ExportStopProcessTest : public MainFormTest {
protected:
    void SetUp() override {
        if (std::getenv(ExportChildVariable))
            Reader::TReaderApplication::CatchCloseRequests();
        MainFormTest::SetUp();
    }
};

} // namespace

TEST_F(ExportStopProcessTest, ACloseRequestWhileASavIsWrittenKeepsTheOldFileAndEndsWith0) {
    if (const char* child = std::getenv(ExportChildVariable)) {
        const std::string folder = child;
        TSavDialogs dialogs(folder + "/out/x");
        Reader::ADialogs* previous = Reader::SetDialogs(&dialogs);
        Reader::TReaderShellHooks hooks;
        Shell::TShellHooks* previousHooks = Shell::SetShellHooks(&hooks);
        {
            Reader::TMainForm form;
            form.show();
            ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(folder + "/wide.Dravono")));
            form.UpdateExportActions();
            QTimer::singleShot(0, &form, [&] { form.ExportDatasetAction->trigger(); });
            // Ends when the close request has closed the windows.
            EXPECT_EQ(TestApplication().Run(), 0);
            EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.Messages[0].Text;
        }
        Shell::SetShellHooks(previousHooks);
        Reader::SetDialogs(previous);
        return;
    }

    // Wide: the writer runs long after it has made its first file.
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::LargeStudy(300, 20000), folder.Path("wide.Dravono"));
    std::filesystem::create_directory(folder.Path("out"));
    std::filesystem::create_directory(folder.Path("tmp"));
    folder.Write("out/x.sav", "old sav");
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> environment = Environment(folder);
    environment.push_back(std::string(ExportChildVariable) + "=" + folder.Path(""));
    environment.push_back("TMP=" + folder.Path("tmp"));
    TReaderProcess reader(std::filesystem::read_symlink("/proc/self/exe").string(), {"--gtest_filter=" + name},
                          environment);
    ASSERT_TRUE(reader.Started());
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!ExportWriterBegun(folder.Path("out")) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ExportWriterBegun(folder.Path("out")));
    reader.RequestClose();
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(SnapshotDifference({{"x.sav", "old sav"}}, FolderSnapshot(folder.Path("out"))), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("tmp")));
}
