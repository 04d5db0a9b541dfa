// Runs the built reader as a process and checks how it ends.
#include "MainFormFixture.h"

#include "foundation/FileUtils.h"
#include "foundation/TempFolder.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsLock.h"
#include "reader/FatalErrors.h"
#include "reader/MainForm.h"
#include "studywriter/Fixtures.h"
#include "studywriter/HostileStudies.h"
#include "support/AtStopCheck.h"
#include "support/BusyLoad.h"
#include "support/CloseBox.h"
#include "support/CloseSignalDefaults.h"
#include "support/HangBound.h"
#include "support/RunCommand.h"
#include "support/StagedFiles.h"
#include "support/UnusableSettings.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/socket.h>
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
                name != "XDG_CONFIG_HOME" && name != "LSAN_OPTIONS")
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
        TCloseSignalDefaults attributes;
        if (posix_spawn(&MPid, program.c_str(), &actions, attributes.Get(), argv.data(), envp.data()) != 0)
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
    bool CatchesCloseRequests() const { return Catches(SIGTERM); }

    // Whether it handles Signal itself, or ignores it (from /proc).
    bool Catches(int signal) const { return (SignalSet("SigCgt:") >> (signal - 1)) & 1; }
    bool Ignores(int signal) const { return (SignalSet("SigIgn:") >> (signal - 1)) & 1; }

    // True while its window thread waits in poll: on the offscreen platform
    // only a message loop does, and the first one runs once the main window
    // (or the message that ends the program) is there. On the xcb platform a
    // display server that has not answered yet is waited for in poll as well.
    bool WaitsForMessages() const {
        std::ifstream wchan("/proc/" + std::to_string(MPid) + "/wchan");
        std::string function;
        wchan >> function;
        return function.find("poll") != std::string::npos;
    }

    void Signal(int signal) { ::kill(MPid, signal); }
    pid_t Pid() const { return MPid; }

    // The exit code once it has ended (-1 when killed by a signal), without waiting.
    std::optional<int> Ended() {
        int status = 0;
        if (MStatus)
            return WIFEXITED(*MStatus) ? WEXITSTATUS(*MStatus) : -1;
        if (::waitpid(MPid, &status, WNOHANG) != MPid)
            return std::nullopt;
        MStatus = status;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether it stands stopped (state T in /proc).
    bool IsStopped() const { return Settings::ProcessStopped(MPid); }

    // Asks the reader to close as the system does at the end of a session,
    // once it has a window to close.
    void RequestClose() {
        ASSERT_TRUE(WaitsForMessagesWithin(std::chrono::seconds(30))) << Threads();
        ::kill(MPid, SIGTERM);
    }

    // Each of its threads with its state and what it waits for in the
    // system (from /proc): a state Z is a process that has ended.
    std::string Threads() const {
        std::string text;
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(MPid) + "/task", error)) {
            std::ifstream stat(task.path() / "stat"), wchan(task.path() / "wchan");
            std::string line, waits;
            std::getline(stat, line);
            wchan >> waits;
            const std::size_t name = line.rfind(')');
            text += task.path().filename().string() + " " +
                    (name != std::string::npos && name + 2 < line.size() ? line.substr(name + 2, 1) : "?") + " " +
                    waits + "\n";
        }
        return text.empty() ? "no threads left to show" : text;
    }

    // Whether its window thread comes to wait for messages within Bound (on
    // an ordinary build: it grows by the build's slowdown). One sight of the
    // wait answers: a loop that wakes for an event, or that waits for the CPU
    // on a busy machine, is out of poll for a moment, and a second look may
    // fall on that moment.
    bool WaitsForMessagesWithin(std::chrono::milliseconds bound) const {
        const auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(bound);
        for (;;) {
            if (WaitsForMessages())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

    // The exit code, or -1 when it was killed or did not end within Timeout
    // (on an ordinary build: it grows by the build's slowdown).
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(timeout);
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
    std::uint64_t SignalSet(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(MPid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0)
                return std::stoull(line.substr(field.size()), nullptr, 16);
        return 0;
    }

    pid_t MPid = -1;
    std::optional<int> MStatus;
};

std::vector<std::string> Environment(const TTempFolder& folder, const std::string& platform = "offscreen") {
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=" + platform, "XDG_CONFIG_HOME=" + folder.Path("config"),
                                            "XDG_RUNTIME_DIR=" + folder.Path("")};
    // On a display the reader loads libraries whose caches a sanitizer
    // build's leak checker would report at its end (ignored elsewhere).
    if (platform == "xcb")
        environment.push_back("LSAN_OPTIONS=suppressions=" DRAVONO_SOURCE_DIR "/tests/support/ReaderLeaks.supp");
    return environment;
}

// An offscreen platform with one screen of that size.
std::string ScreenOf(const TTempFolder& folder, int width, int height) {
    std::string file = folder.Write("screen.json", "{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":" +
                                                       std::to_string(width) + ",\"height\":" +
                                                       std::to_string(height) + ",\"logicalDpi\":96}]}");
    return "offscreen:configfile=" + file;
}

// A reader on the virtual display, where its window's title can be seen.
std::vector<std::string> OnDisplay(const TTempFolder& folder, const TVirtualDisplay& display) {
    std::vector<std::string> environment = Environment(folder, "xcb");
    environment.push_back("DISPLAY=" + display.Name());
    return environment;
}

// The reader's main window once its title names the study: the reader has
// built the study's view and handed its reopen entry to the settings, which a
// close then saves or names as not saved. A close before that ends the
// opening, and the reader rightly saves no entry; a loaded machine (or a
// sanitizer build) may take seconds to get there. Nothing when it does not
// within the bound, which only catches a hang.
std::optional<xcb_window_t> WaitUntilItShows(TDisplayClient& client, const TReaderProcess& reader,
                                             const std::string& study) {
    const std::chrono::milliseconds bound(6 * TestBounds::HangMilliseconds);
    const std::optional<xcb_window_t> main = client.WaitForMainWindow(reader.Pid(), bound);
    const std::string shown = "[" + std::filesystem::path(study).stem().string() + "]";
    if (!main || !client.WaitForTitle(*main, shown, bound))
        return std::nullopt;
    return main;
}

// The entries of the reopen list in the settings file.
std::vector<std::string> ReopenEntries(const std::string& file) {
    const Settings::TSettingsRead read = Settings::ReadSettingsFile(file);
    std::vector<std::string> entries;
    for (const std::string& key : read.Text.ChildKeys("File History"))
        entries.push_back(read.Text.Text("File History/" + key).value_or(""));
    return entries;
}

// Waits until the settings file's reopen list holds the study; the bound
// only catches a hang.
bool WaitForEntry(const std::string& file, const std::string& study) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(6 * TestBounds::HangMilliseconds);
    for (;;) {
        const std::vector<std::string> entries = ReopenEntries(file);
        if (std::find(entries.begin(), entries.end(), study) != entries.end())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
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

// Another reader holds the settings lock for longer than the test without
// writing: a close request ends the reader once it has watched the holder
// idle for a second, its layout and the study's reopen entry named on
// standard error as not saved. When the holder has let go first, both land.
TEST(ProcessTest, ACloseRequestGivesUpOnAnotherReaderHoldingTheSettingsLockIdleAndNamesIt) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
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
        TReaderProcess reader(Program, {"/NS", study}, OnDisplay(run, display), errors);
        ASSERT_TRUE(reader.Started());
        TDisplayClient client(display.Name());
        ASSERT_TRUE(WaitUntilItShows(client, reader, study)) << "the study is not shown";
        if (c.LetGo) {
            holder.reset();
            // The entry, which waited for the holder, lands.
            ASSERT_TRUE(WaitForEntry(run.Path("config/Dravono/Data Reader.ini"), study));
        }
        const auto asked = std::chrono::steady_clock::now();
        reader.Signal(c.Signal);
        // The bound only catches a reader that waits for the holder (minutes).
        EXPECT_EQ(reader.Wait(std::chrono::seconds(30)), 0);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
        EXPECT_LT(took, TestBounds::HangMilliseconds);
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

// A display server that takes the connection and never answers, as over a
// stalled remote link: a reader on it waits before it has any window.
class TSilentDisplay {
public:
    TSilentDisplay() {
        MSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int number = 50; number < 200 && MNumber < 0; ++number) {
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            if (::bind(MSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(MSocket, 8) == 0)
                MNumber = number;
        }
    }
    ~TSilentDisplay() { ::close(MSocket); }
    bool Listening() const { return MNumber >= 0; }
    std::string Display() const { return "127.0.0.1:" + std::to_string(MNumber); }

private:
    int MSocket = -1;
    int MNumber = -1;
};

// A close request at any moment of the start ends the reader with exit code 0,
// never by the system's default, and names nothing as lost. Until it begins to
// make its main window it ends at once and writes nothing (there is nothing to
// keep); from then on it closes as the close box does, keeping the layout.
TEST(ProcessTest, ACloseRequestAtAnyMomentOfTheStartEndsTheReaderWith0) {
    enum TMoment { Caught, DisplaySilent, SplashShown };
    const struct {
        const char* Case;
        TMoment Moment;
        int Delay; // milliseconds after the moment
    } cases[] = {{"as soon as it catches it", Caught, 0},
                 {"2 ms after it catches it", Caught, 2},
                 {"5 ms after", Caught, 5},
                 {"10 ms after", Caught, 10},
                 {"20 ms after", Caught, 20},
                 {"40 ms after", Caught, 40},
                 {"80 ms after", Caught, 80},
                 {"while the display server does not answer", DisplaySilent, 0},
                 {"while the splash shows", SplashShown, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TTempFolder run;
        TSilentDisplay display;
        std::vector<std::string> environment = Environment(run);
        if (c.Moment == DisplaySilent) {
            ASSERT_TRUE(display.Listening());
            environment = Environment(run, "xcb");
            environment.push_back("DISPLAY=" + display.Display());
        }
        const std::string errors = run.Path("stderr.txt");
        TReaderProcess reader(Program,
                              c.Moment == SplashShown ? std::vector<std::string>{} : std::vector<std::string>{"/NS"},
                              environment, errors);
        ASSERT_TRUE(reader.Started());
        // Watched without a pause, so that the first moment is early.
        for (const auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(std::chrono::seconds(30));
             !reader.CatchesCloseRequests() && std::chrono::steady_clock::now() < end;) {
        }
        ASSERT_TRUE(reader.CatchesCloseRequests());
        if (c.Moment != Caught) {
            ASSERT_TRUE(reader.WaitsForMessagesWithin(std::chrono::seconds(30)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.Delay));
        const auto asked = std::chrono::steady_clock::now();
        reader.Signal(SIGTERM);
        // The bound only catches a reader that waits for the display or its window.
        EXPECT_EQ(reader.Wait(std::chrono::seconds(20)), 0);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
        const std::string settings = run.Path("config/Dravono/Data Reader.ini");
        const bool written = std::filesystem::exists(settings);
        std::cout << c.Case << ": ended " << took << " ms after the signal, "
                  << (written ? "its layout kept" : "before it made its main window") << "\n";
        if (c.Moment == DisplaySilent) {
            EXPECT_FALSE(std::filesystem::exists(run.Path("config"))) << "nothing written before a window";
        } else if (c.Moment == SplashShown || written) {
            EXPECT_NE(TTempFolder::Read(settings).find("[MainForm]"), std::string::npos) << "the layout is kept";
        }
        EXPECT_EQ(TTempFolder::Read(errors).find("saved"), std::string::npos) << TTempFolder::Read(errors);
    }
}

// A signal ignored when the reader starts stays ignored, as nohup (SIGHUP)
// and a shell that starts a job in the background (SIGINT) expect: it
// neither ends nor closes the reader, and SIGTERM still closes it as the
// close box does.
TEST(ProcessTest, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(ignored));
        TTempFolder run;
        const std::string errors = run.Path("stderr.txt");
        // The shell ignores the signal and hands that on to the reader.
        TReaderProcess reader("/bin/sh",
                              {"-c", "trap '' " + std::to_string(ignored) + " && exec \"$0\" \"$@\"", Program, "/NS"},
                              Environment(run), errors);
        ASSERT_TRUE(reader.Started());
        ASSERT_TRUE(reader.WaitsForMessagesWithin(std::chrono::seconds(30)));
        EXPECT_TRUE(reader.Ignores(ignored));
        EXPECT_FALSE(reader.Catches(ignored));
        EXPECT_TRUE(reader.CatchesCloseRequests());
        for (const int other : {SIGHUP, SIGINT}) {
            if (other != ignored) {
                EXPECT_TRUE(reader.Catches(other)) << strsignal(other);
            }
        }
        reader.Signal(ignored);
        // A reader that took it would end at once; this one stays.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(reader.Ended(), std::nullopt);
        reader.Signal(SIGTERM);
        EXPECT_EQ(reader.Wait(), 0);
        EXPECT_NE(TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini")).find("[MainForm]"),
                  std::string::npos)
            << "closed as by its close box";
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
        if (std::getenv(ExportChildVariable)) {
            Reader::TReaderApplication::CatchCloseRequests();
            Reader::TReaderApplication::CloseWindowsOnCloseRequests();
        }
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
            // The close request comes by the signal, at the first check for a
            // stop once the writer has made its first file: raise runs the
            // handler on the writer's thread before it returns, so that this
            // very check answers it.
            const TAtStopCheck close([&] { return ExportWriterBegun(folder + "/out"); }, [] { ::raise(SIGTERM); });
            QTimer::singleShot(0, &form, [&] { form.ExportDatasetAction->trigger(); });
            // Ends when the close request has closed the windows.
            EXPECT_EQ(TestApplication().Run(), 0);
            EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.Messages[0].Text;
        }
        Shell::SetShellHooks(previousHooks);
        Reader::SetDialogs(previous);
        return;
    }

    // Cases enough that the writer checks for a stop after it has made its first file.
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::LargeStudy(300, 2000), folder.Path("wide.Dravono"));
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
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(SnapshotDifference({{"x.sav", "old sav"}}, FolderSnapshot(folder.Path("out"))), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("tmp")));
}

namespace {

// How a settings file or folder stands, to see that nothing was written over.
std::string StateOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "none";
    std::string state = std::to_string(info.st_mode) + "/" + std::to_string(info.st_size) + "/" +
                        std::to_string(info.st_ino) + "/" + std::to_string(info.st_mtim.tv_sec) + "." +
                        std::to_string(info.st_mtim.tv_nsec);
    if (S_ISREG(info.st_mode) && info.st_size < 4096)
        state += "/" + TTempFolder::Read(path);
    return state;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace

// Settings the reader cannot use: it starts as with none (its window comes
// up and takes close requests), names the file and the cause once, ends at a
// close request with exit code 0 without waiting for the file, and leaves
// what the user had as it was.
TEST(ProcessTest, UnusableSettingsStartTheReaderWithoutThemNamedOnceAndLeftAsTheyWere) {
    for (const TUnusableSettings& c : UnusableSettings()) {
        SCOPED_TRACE(c.Name);
        if (c.Cause.empty())
            continue; // root reads anything
        TTempFolder run;
        const std::string file = run.Path("config/Dravono/Data Reader.ini");
        std::filesystem::create_directories(run.Path("config/Dravono"));
        c.Make(run, file);
        const std::string before = StateOf(file);
        const std::string errors = run.Path("stderr.txt");
        TReaderProcess reader(Program, {"/NS"}, Environment(run), errors);
        ASSERT_TRUE(reader.Started());
        reader.RequestClose();
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(reader.Wait(std::chrono::seconds(20)), 0);
        EXPECT_LT(Since(asked).count(), TestBounds::HangMilliseconds);
        const std::string text = TTempFolder::Read(errors);
        const std::string named = "The settings could not be read from \"" + file + "\": " + c.Cause + ".";
        EXPECT_EQ(Occurrences(text, named), 1u) << text;
        EXPECT_EQ(Occurrences(text, "could not be"), 1u) << text;
        EXPECT_EQ(StateOf(file), before) << "left as it was";
        // Nothing new beside it but the lock's file.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(run.Path("config/Dravono"), ignored))
            EXPECT_TRUE(entry.path() == file || entry.path() == file + ".update-lock") << entry.path();
    }
}

// Readers on one settings folder closed together, as at the end of a
// session: each ends with exit code 0 (none waits for the others), and each
// study's reopen entry is in the list or named on standard error.
TEST(ProcessTest, EightReadersClosedAtOnceAllEndWith0AndLoseNoEntry) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    TTempFolder run;
    constexpr int Readers = 8;
    std::vector<std::unique_ptr<TReaderProcess>> readers;
    std::vector<std::string> studies;
    for (int i = 0; i < Readers; ++i) {
        studies.push_back(run.Path("Studie " + std::to_string(i) + " – ø.Dravono"));
        StudyWriter::Write(StudyWriter::SmallStudy(), studies.back());
        readers.push_back(std::make_unique<TReaderProcess>(Program, std::vector<std::string>{"/NS", studies.back()},
                                                           OnDisplay(run, display),
                                                           run.Path("stderr" + std::to_string(i) + ".txt")));
        ASSERT_TRUE(readers.back()->Started());
    }
    // Each shows its study, its entry on the way to the settings.
    TDisplayClient client(display.Name());
    for (int i = 0; i < Readers; ++i)
        ASSERT_TRUE(WaitUntilItShows(client, *readers[i], studies[i])) << studies[i] << " is not shown";
    const auto asked = std::chrono::steady_clock::now();
    for (auto& reader : readers)
        reader->Signal(SIGTERM);
    std::vector<std::optional<int>> codes(Readers);
    std::vector<long> took(Readers, -1);
    while (Since(asked).count() < 2 * TestBounds::HangMilliseconds &&
           std::any_of(codes.begin(), codes.end(), [](const std::optional<int>& code) { return !code; })) {
        for (int i = 0; i < Readers; ++i)
            if (!codes[i] && (codes[i] = readers[i]->Ended()))
                took[i] = static_cast<long>(Since(asked).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string settings = TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini"));
    for (int i = 0; i < Readers; ++i) {
        SCOPED_TRACE("reader " + std::to_string(i));
        EXPECT_EQ(codes[i], 0);
        EXPECT_GE(took[i], 0);
        EXPECT_LT(took[i], TestBounds::HangMilliseconds);
        std::cout << "reader " << i << " ended " << took[i] << " ms after the request\n";
        const std::string text = TTempFolder::Read(run.Path("stderr" + std::to_string(i) + ".txt"));
        EXPECT_TRUE(settings.find(studies[i]) != std::string::npos ||
                    text.find("it does not hold \"" + studies[i] + "\"") != std::string::npos)
            << "lost: " << studies[i] << "\n"
            << settings << text;
    }
}

namespace {

// Two small studies, one for a reader that stops and one for the reader beside it.
struct TTwoStudies {
    TTempFolder Folder;
    const std::string First = Folder.Path("first.Dravono"), Second = Folder.Path("Umfrage Köln.Dravono");
    TTwoStudies() {
        StudyWriter::Write(StudyWriter::SmallStudy(), First);
        StudyWriter::Write(StudyWriter::SmallStudy(), Second);
    }
};

} // namespace

// A reader stopped in any step of its settings write (here at the write of
// the new file, its flush, or its rename, with the settings lock held):
// another reader opens its study and ends at a close request without
// waiting for it longer than it takes to see it stopped; its reopen entry and
// layout are each named as not saved, for that cause, or saved.
TEST(ProcessTest, AReaderStoppedInAnyStepOfItsSettingsWriteHoldsUpNoOther) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    const TTwoStudies studies;
    const std::string &first = studies.First, &second = studies.Second;
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        TTempFolder run;
        std::vector<std::string> environment = Environment(run);
        environment.push_back("LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM);
        environment.push_back(std::string("DRAVONO_SLOW_DISK_STOP=") + step);
        TReaderProcess stopped(Program, {"/NS", first}, environment, run.Path("stopped.txt"));
        ASSERT_TRUE(stopped.Started());
        for (const auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(std::chrono::seconds(20));
             !stopped.IsStopped() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(stopped.IsStopped());
        const std::string errors = run.Path("stderr.txt");
        {
            const char* previous = std::getenv("XDG_CONFIG_HOME");
            const std::string kept = previous ? previous : "";
            setenv("XDG_CONFIG_HOME", run.Path("config").c_str(), 1);
            EXPECT_EQ(Settings::TSettingsLock("Software\\Dravono\\Data Reader\\").State(),
                      Settings::TSettingsLock::TState::Busy)
                << "the stopped reader holds the lock";
            previous ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
        }
        TReaderProcess reader(Program, {"/NS", second}, OnDisplay(run, display), errors);
        ASSERT_TRUE(reader.Started());
        TDisplayClient client(display.Name());
        ASSERT_TRUE(WaitUntilItShows(client, reader, second)) << "the study is not shown";
        const auto asked = std::chrono::steady_clock::now();
        reader.Signal(SIGTERM);
        EXPECT_EQ(reader.Wait(std::chrono::seconds(30)), 0);
        EXPECT_LT(Since(asked).count(), TestBounds::HangMilliseconds);
        const std::string text = TTempFolder::Read(errors);
        const std::string written = TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini"));
        // The entry waits for the stopped holder until the close, which names
        // it with the layout. A machine slow enough to hold the close back
        // until the entry's write gave up on that holder (its 3 s) writes the
        // entry without the lock instead, and with it the layout when the
        // close came before that write took what waits: each is saved or
        // named, never lost.
        const bool entryNamed =
            text.find("The reopen list could not be saved: it does not hold \"" + second +
                      "\".\nAnother reader stopped while it was writing the settings") != std::string::npos;
        EXPECT_TRUE(entryNamed || text.find("reopen list") == std::string::npos) << text;
        const bool layoutNamed =
            text.find("The window layout could not be saved.\nAnother reader stopped while it was writing the "
                      "settings") != std::string::npos;
        EXPECT_TRUE(layoutNamed || (text.empty() && written.find("[MainForm]") != std::string::npos))
            << text << written;
        // Its stop was the test's alone: a holder that went on meanwhile
        // would have let the other reader write without naming anything.
        ASSERT_TRUE(stopped.IsStopped()) << "the stopped reader went on before it was let go";
        // Let go, the stopped reader finishes its write and ends as well, its
        // entry saved, or named when a busy disk kept it from landing in time.
        stopped.Signal(SIGCONT);
        const auto continued = std::chrono::steady_clock::now();
        stopped.RequestClose();
        std::cout << step << ": the continued reader took close requests " << Since(continued).count()
                  << " ms after it went on\n";
        EXPECT_EQ(stopped.Wait(std::chrono::seconds(30)), 0);
        const std::string settings = TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini"));
        const std::string stoppedErrors = TTempFolder::Read(run.Path("stopped.txt"));
        EXPECT_TRUE(settings.find("=" + first + "\n") != std::string::npos ||
                    stoppedErrors.find("does not hold \"" + first + "\"") != std::string::npos)
            << settings << stoppedErrors;
        // What the other reader wrote meanwhile stays.
        if (!entryNamed) {
            EXPECT_NE(settings.find("=" + second + "\n"), std::string::npos) << settings;
        }
    }
}

// A reader stopped in its settings write, with both locks, in a PID namespace
// of its own with a /proc of its own, as in a container that shares the
// settings folder: the process IDs it shows name other processes here, so
// another reader judges it unseen, gives up on it and on its Qt lock with it
// once its beat stood still as the table says, and writes its reopen entry;
// at its close it names the holder a reader that stopped.
TEST(ProcessTest, AReaderStoppedInAPidNamespaceOfItsOwnIsGivenUpOnAndNamedAsAStoppedReader) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    const std::string unshare = "/usr/bin/unshare";
    if (RunCommandLine(unshare + " --pid --fork --mount-proc --kill-child true").ExitCode != 0)
        GTEST_SKIP() << "no PID namespace of its own here";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    const TTwoStudies studies;
    const std::string &first = studies.First, &second = studies.Second;
    TTempFolder run;
    std::vector<std::string> environment = Environment(run);
    environment.push_back("LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM);
    environment.push_back("DRAVONO_SLOW_DISK_STOP=write");
    // The shell is the namespace's first process, which takes no stop of its
    // own; the reader, its child, stops at the write of its new settings file.
    TReaderProcess stopped(unshare,
                           {"--pid", "--fork", "--mount-proc", "--kill-child", "/bin/sh", "-c", "\"$@\"; exit $?", "sh",
                            Program, "/NS", first},
                           environment, run.Path("stopped.txt"));
    ASSERT_TRUE(stopped.Started());
    const std::string settings = run.Path("config/Dravono/Data Reader.ini");
    // Its new file is there once it holds both locks and is about to write it.
    const auto writing = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(run.Path("config/Dravono"), error))
            if (entry.path().filename().string().find(".ini.new-") != std::string::npos)
                return true;
        return false;
    };
    const auto start = std::chrono::steady_clock::now();
    while (!writing() && Since(start).count() < 6 * TestBounds::HangMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(writing());
    const std::string errors = run.Path("stderr.txt");
    TReaderProcess reader(Program, {"/NS", second}, OnDisplay(run, display), errors);
    ASSERT_TRUE(reader.Started());
    TDisplayClient client(display.Name());
    ASSERT_TRUE(WaitUntilItShows(client, reader, second)) << "the study is not shown";
    // WaitForEntry's bound, six hang bounds (60 s in an ordinary build, 180 s
    // under AddressSanitizer, 300 s under ThreadSanitizer), only catches a
    // hang. That the holder, unseen here, is given up on within the table's
    // bounds and not after the 60 s of a running one is told by the settings
    // tests of those rows; here, that the entry lands and who is named.
    EXPECT_TRUE(WaitForEntry(settings, second)) << TTempFolder::Read(settings);
    reader.Signal(SIGTERM);
    EXPECT_EQ(reader.Wait(std::chrono::seconds(60)), 0);
    const std::string text = TTempFolder::Read(errors);
    EXPECT_NE(
        text.find("The window layout could not be saved.\nAnother reader stopped while it was writing the settings"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("reopen list"), std::string::npos) << text;
    EXPECT_EQ(text.find("Another program"), std::string::npos) << text;
}

// A reader closed while its settings write is under way (3 MB of settings on
// a slow disk, a close request at any step of the write) waits for it: the
// entry and the layout land, the settings keep what they held, nothing is
// named as not saved and no new file stays beside them. The bound only
// catches a hang.
TEST(ProcessTest, ASettingsWriteUnderWayAtTheEndLandsAndLeavesNothingBeside) {
    TTempFolder folder;
    const std::string study = folder.Path("Umfrage Köln.Dravono");
    StudyWriter::Write(StudyWriter::SmallStudy(), study);
    const std::string big = std::string(3 * 1024 * 1024, 'x');
    // The close request comes as the study's entry is being written: as the
    // new file is written, flushed or renamed (each write and flush taking
    // 300 ms), sent by the reader's own write at that step.
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        TTempFolder run;
        std::filesystem::create_directories(run.Path("config/Dravono"));
        const std::string file = run.Path("config/Dravono/Data Reader.ini");
        run.Write("config/Dravono/Data Reader.ini", "[Big]\nv=" + big + "\n");
        std::vector<std::string> environment = Environment(run);
        environment.push_back("LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM);
        environment.push_back("DRAVONO_SLOW_DISK_MS=300");
        environment.push_back(std::string("DRAVONO_SLOW_DISK_CLOSE=") + step);
        const std::string errors = run.Path("stderr.txt");
        TReaderProcess reader(Program, {"/NS", study}, environment, errors);
        ASSERT_TRUE(reader.Started());
        EXPECT_EQ(reader.Wait(std::chrono::seconds(120)), 0);
        const std::string text = TTempFolder::Read(errors);
        const Settings::TSettingsRead read = Settings::ReadSettingsFile(file);
        EXPECT_EQ(read.Error, "");
        EXPECT_EQ(read.Text.Text("Big/v"), big);
        EXPECT_EQ(read.Text.Text("File History/H0"), study);
        EXPECT_TRUE(read.Text.HasKeysUnder("MainForm"));
        EXPECT_EQ(text.find("saved"), std::string::npos) << text;
        for (const auto& entry : std::filesystem::directory_iterator(run.Path("config/Dravono")))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
    }
}

// The close box of the main window pressed as a user does, on a display of
// the test's own with no window manager, once the reader holds its study
// open: it ends with exit code 0, its layout and the study's reopen entry
// saved, and shows no message box on the way.
TEST(ProcessTest, TheCloseBoxEndsTheReaderWith0AndKeepsTheLayoutAndTheReopenEntry) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    TTempFolder run;
    const std::string study = run.Path("Umfrage Köln – ø.Dravono");
    StudyWriter::Write(StudyWriter::SmallStudy(), study);
    const std::string errors = run.Path("stderr.txt");
    TReaderProcess reader(Program, {"/NS", study}, OnDisplay(run, display), errors);
    ASSERT_TRUE(reader.Started());
    TDisplayClient client(display.Name());
    ASSERT_TRUE(client.Connected());
    const std::optional<xcb_window_t> main = WaitUntilItShows(client, reader, study);
    ASSERT_TRUE(main) << "no main window showing the study on " << display.Name();
    ASSERT_TRUE(client.PressCloseBox(*main));
    const auto asked = std::chrono::steady_clock::now();
    const std::vector<std::string> boxes = AnswerMessageBoxesUntil(
        client, reader.Pid(), *main, [&] { return reader.Ended().has_value(); },
        std::chrono::milliseconds(2 * TestBounds::HangMilliseconds));
    EXPECT_EQ(reader.Ended(), 0);
    EXPECT_LT(Since(asked).count(), TestBounds::HangMilliseconds);
    EXPECT_TRUE(boxes.empty()) << "a message box: " << boxes.front();
    const std::string file = run.Path("config/Dravono/Data Reader.ini");
    EXPECT_NE(TTempFolder::Read(file).find("[MainForm]"), std::string::npos) << TTempFolder::Read(file);
    const Settings::TSettingsRead read = Settings::ReadSettingsFile(file);
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Text.Text("File History/H0"), study) << TTempFolder::Read(file);
    EXPECT_EQ(TTempFolder::Read(errors).find("saved"), std::string::npos) << TTempFolder::Read(errors);
}

namespace {

enum class TCloseBy { CloseBox, Signal };

struct TClosed {
    std::optional<int> Code;
    // The titles of the message boxes it showed at its end.
    std::vector<std::string> Boxes;
    std::string Errors;
};

// A reader of each study, all on the run's settings folder and the display:
// once each shows its study (its reopen entry on the way to the settings),
// all are closed at the same moment, by their close boxes or by SIGTERM as
// the end of a session does; then each is waited for, any message box it
// shows answered by its close box.
std::vector<TClosed> CloseTogether(const TTempFolder& run, const std::vector<std::string>& studies, TCloseBy by,
                                   const TVirtualDisplay& display, const std::vector<std::string>& more = {}) {
    std::vector<std::string> environment = OnDisplay(run, display);
    environment.insert(environment.end(), more.begin(), more.end());
    std::vector<std::unique_ptr<TReaderProcess>> readers;
    for (std::size_t i = 0; i < studies.size(); ++i)
        readers.push_back(std::make_unique<TReaderProcess>(Program, std::vector<std::string>{"/NS", studies[i]},
                                                           environment,
                                                           run.Path("stderr" + std::to_string(i) + ".txt")));
    TDisplayClient client(display.Name());
    std::vector<xcb_window_t> windows;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        EXPECT_TRUE(readers[i]->Started());
        const std::optional<xcb_window_t> main = WaitUntilItShows(client, *readers[i], studies[i]);
        EXPECT_TRUE(main) << "no main window showing " << studies[i];
        windows.push_back(main.value_or(0));
    }
    if (by == TCloseBy::CloseBox)
        EXPECT_TRUE(client.PressCloseBox(windows));
    else
        for (auto& reader : readers)
            reader->Signal(SIGTERM);
    std::vector<TClosed> closed(readers.size());
    for (std::size_t i = 0; i < readers.size(); ++i) {
        closed[i].Boxes = AnswerMessageBoxesUntil(
            client, readers[i]->Pid(), windows[i], [&] { return readers[i]->Ended().has_value(); },
            std::chrono::milliseconds(6 * TestBounds::HangMilliseconds));
        closed[i].Code = readers[i]->Ended();
        closed[i].Errors = TTempFolder::Read(run.Path("stderr" + std::to_string(i) + ".txt"));
    }
    return closed;
}

// Each reader ended with 0, showed no message box and named nothing as not
// saved; the settings hold the layout and every study's reopen entry.
void ExpectEverythingKept(const TTempFolder& run, const std::vector<std::string>& studies,
                          const std::vector<TClosed>& closed) {
    for (std::size_t i = 0; i < closed.size(); ++i) {
        SCOPED_TRACE(studies[i]);
        EXPECT_EQ(closed[i].Code, 0);
        EXPECT_TRUE(closed[i].Boxes.empty()) << "a message box: " << closed[i].Boxes.front();
        EXPECT_EQ(closed[i].Errors.find("saved"), std::string::npos) << closed[i].Errors;
    }
    const std::string file = run.Path("config/Dravono/Data Reader.ini");
    const Settings::TSettingsRead read = Settings::ReadSettingsFile(file);
    EXPECT_EQ(read.Error, "");
    EXPECT_TRUE(read.Text.HasKeysUnder("MainForm")) << "the layout is kept";
    const std::vector<std::string> entries = ReopenEntries(file);
    for (const std::string& study : studies)
        EXPECT_NE(std::find(entries.begin(), entries.end(), study), entries.end()) << "no reopen entry: " << study;
}

} // namespace

// On a busy machine (every core busy, the disk rewriting a gigabyte), a
// close by the close box or by SIGTERM waits for the settings write behind
// the window, however slow the disk: each keeps the layout and the reopen
// entry, ends with 0 and shows no message.
TEST(ProcessTest, TwentyClosesOnABusyMachineEachKeepTheLayoutAndTheReopenEntry) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    TTempFolder folder;
    const std::string study = folder.Path("Umfrage Köln – 日本語.Dravono");
    StudyWriter::Write(StudyWriter::SmallStudy(), study);
    TBusyLoad load(folder.Path(""));
    for (int round = 0; round < 20; ++round) {
        const TCloseBy by = round % 2 ? TCloseBy::Signal : TCloseBy::CloseBox;
        SCOPED_TRACE("close " + std::to_string(round) + (by == TCloseBy::Signal ? " by SIGTERM" : " by the close box"));
        TTempFolder run;
        ExpectEverythingKept(run, {study}, CloseTogether(run, {study}, by, display));
    }
}

// Three readers of one settings folder closed at the same moment, as the end
// of a session closes them: they write one after another, each waiting for
// the one that writes, however slow the disk, and nothing is named as not
// saved.
TEST(ProcessTest, ThreeReadersClosedTogetherWriteOneAfterAnotherAndNameNothing) {
    if (!TVirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    TTempFolder folder;
    std::vector<std::string> studies;
    for (const char* name : {"Studie – ø.Dravono", "Umfrage Köln.Dravono", "調査 日本語.Dravono"}) {
        studies.push_back(folder.Path(name));
        StudyWriter::Write(StudyWriter::SmallStudy(), studies.back());
    }
    for (const TCloseBy by : {TCloseBy::CloseBox, TCloseBy::Signal})
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE("round " + std::to_string(round) +
                         (by == TCloseBy::Signal ? " by SIGTERM" : " by the close box"));
            TTempFolder run;
            ExpectEverythingKept(run, studies, CloseTogether(run, studies, by, display));
        }
    // A disk as slow as a busy desktop's at its worst: every write and flush
    // takes 0.8 s, so that each reader holds the lock for seconds.
    for (const TCloseBy by : {TCloseBy::CloseBox, TCloseBy::Signal}) {
        SCOPED_TRACE(by == TCloseBy::Signal ? "slow disk, by SIGTERM" : "slow disk, by the close box");
        TTempFolder run;
        ExpectEverythingKept(run, studies,
                             CloseTogether(run, studies, by, display,
                                           {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_MS=800"}));
    }
}
