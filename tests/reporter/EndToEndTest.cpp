#include "ReporterFixture.h"
#include "foundation/FileName.h"
#include "foundation/ParamsIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <fstream>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

using namespace Mishlog;

namespace {

using namespace std::chrono_literals;

// An X server of the test's own, on a display that no other server holds.
class TXServer {
public:
    TXServer() {
        for (int attempt = 0; attempt < 20 && MDisplay.empty(); ++attempt) {
            int number = 100 + static_cast<int>((::getpid() + attempt * 37) % 800);
            std::string display = ":" + std::to_string(number);
            MPid = Spawn({"/usr/bin/Xvfb", display, "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
            if (MPid <= 0)
                return;
            if (WaitUntilServing(number)) {
                MDisplay = display;
            } else {
                ::kill(MPid, SIGTERM);
                WaitForExit(MPid);
                MPid = -1;
            }
        }
    }
    ~TXServer() {
        if (MPid > 0) {
            ::kill(MPid, SIGTERM);
            WaitForExit(MPid);
        }
    }
    const std::string& Display() const { return MDisplay; }

    // The names of the top-level windows, as the X server knows them.
    std::string WindowNames() const {
        return CommandOutput("xwininfo -root -tree -display " + MDisplay + " 2>/dev/null");
    }

    // Generous: a loaded machine or a sanitizer build can take long to show a
    // window; the wait ends as soon as the window is there.
    bool WaitForWindow(const std::string& title) const {
        for (auto deadline = std::chrono::steady_clock::now() + 90s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(100ms))
            if (WindowNames().find("\"" + title + "\"") != std::string::npos)
                return true;
        return false;
    }

private:
    // True once the server started here holds the display (its lock file names
    // it) and listens; false when it ended, as it does when the display is taken.
    bool WaitUntilServing(int number) const {
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms)) {
            int status;
            if (::waitpid(MPid, &status, WNOHANG) == MPid)
                return false;
            std::ifstream in(lock);
            pid_t owner = 0;
            if (in >> owner && owner == MPid && std::filesystem::exists(socket))
                return true;
        }
        return false;
    }

    pid_t MPid = -1;
    std::string MDisplay;
};

// This process adopts the programs that its children leave behind, so that
// the reporter, which the crashing program does not wait for, can be found
// and ended.
class TAdoptOrphans {
public:
    TAdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~TAdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

    // A child of this process running the given program file.
    static pid_t FindChild(const std::string& program) {
        for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms)) {
            std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
            while (dirent* entry = ::readdir(proc.get())) {
                pid_t pid = std::atoi(entry->d_name);
                if (pid <= 0)
                    continue;
                std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
                std::string line;
                std::getline(stat, line);
                std::size_t close = line.rfind(')');
                if (close == std::string::npos)
                    continue;
                std::istringstream fields(line.substr(close + 2));
                char state;
                pid_t parent = 0;
                fields >> state >> parent;
                char exe[4096];
                ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe);
                if (parent == ::getpid() && n > 0 && std::string(exe, static_cast<std::size_t>(n)) == program)
                    return pid;
            }
        }
        return -1;
    }
};

// The process's argument vector. While the kernel is still setting up a
// program it has just executed, its program file is already known but its
// arguments read as empty: wait for them.
std::string CommandLine(pid_t pid) {
    std::string line;
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        line.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!line.empty())
            break;
    }
    return line;
}

TEST(EndToEnd, AFailedInvariantStartsTheReporterWhichShowsTheError) {
    TInstallFolder folder;
    TXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    TAdoptOrphans adopt;

    pid_t reader = Spawn({folder.Path("DravonoDataReader")}, {"DISPLAY=" + server.Display(), "QT_QPA_PLATFORM=xcb"});
    ASSERT_GT(reader, 0);
    EXPECT_EQ(WaitForExit(reader), 3);

    Mishlog::TParams params = Mishlog::LoadParams(FileUtils::TFileName(folder.Path("Mishlog.msg")));
    EXPECT_EQ(params.GetMessage().GetValue().rfind("Invariant test failed: dataset != nullptr\r\n"
                                                   "The study has no dataset.\r\n"
                                                   "Function=Probe::OpenStudy in file CrashProbe.cpp at line ",
                                                   0),
              0u);
    EXPECT_NE(params.GetTrace().GetValue().find("main(tests/reporter/probe/CrashProbe.cpp@"), std::string::npos);
    EXPECT_NE(params.GetTrace().GetValue().find("  Probe::OpenStudy(tests/reporter/probe/CrashProbe.cpp@"),
              std::string::npos);

    pid_t reporter = TAdoptOrphans::FindChild(folder.Path("Mishlog"));
    ASSERT_GT(reporter, 0) << "the reporter was not started";
    EXPECT_EQ(CommandLine(reporter), folder.Path("Mishlog") + std::string(1, '\0'));
    EXPECT_TRUE(server.WaitForWindow("Internal program error!")) << server.WindowNames();
    ::kill(reporter, SIGTERM);
    WaitForExit(reporter);
}

TEST(EndToEnd, AForgedMessageFileEndsInTheInternalErrorBox) {
    TInstallFolder folder;
    folder.Write("Mishlog.msg", "<?xml version='1.0'?><Mishlog Version=\"9\"><ErrInfo/></Mishlog>");
    TXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    pid_t reporter = Spawn({folder.Path("Mishlog")}, {"DISPLAY=" + server.Display(), "QT_QPA_PLATFORM=xcb"});
    ASSERT_GT(reporter, 0);
    EXPECT_TRUE(server.WaitForWindow("Internal program error in Mishlog.exe!")) << server.WindowNames();
    ::kill(reporter, SIGTERM);
    WaitForExit(reporter);
}

} // namespace
