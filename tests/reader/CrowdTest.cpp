// Readers that share one settings folder, opened together and closed by
// signals at random moments while the machine is busy: every study that
// opened has its reopen entry in the list, or named on standard error.
#include "ReaderFixture.h"

#include "foundation/StopRequest.h"
#include "reader/Application.h"
#include "reader/FormStateSaver.h"
#include "reader/GlobalsModule.h"
#include "reader/MainForm.h"
#include "reader/Program.h"
#include "reader/ProgramEntry.h"
#include "studywriter/Fixtures.h"
#include "support/BusyLoad.h"
#include "support/CloseSignalDefaults.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Set in the copies of the test program that play the readers: the settings
// folder, the study, and the file that hears "opened" once the study is open.
const char* const CrowdChildVariable = "DRAVONO_CROWD_CHILD";
// How many rounds of readers the test runs (a longer run for a person).
const char* const CrowdRoundsVariable = "DRAVONO_CROWD_ROUNDS";
constexpr int Readers = 8;

using TClock = std::chrono::steady_clock;

// Starts a program with the extra variables placed ahead of the inherited environment, standard
// output thrown away and standard error written, truncated, into errorFile, with the spawn
// attributes from TCloseSignalDefaults. It returns 0 when posix_spawn fails, which the caller
// asserts against. argv[0] is also the path that is spawned, so the first argument must be a full
// path, not a name looked up in PATH.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
            const std::string& errorFile) {
    // The strings are copied because posix_spawn takes non-const char*; neither vector grows after
    // its pointers are taken, so the pointers stay valid through the spawn.
    std::vector<std::string> all = arguments;
    std::vector<char*> argv, envp;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(extra);
    for (char** variable = environ; *variable; ++variable)
        variables.push_back(*variable);
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    TCloseSignalDefaults attributes;
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, attributes.Get(), argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// One reader, as the program's entry runs it: close requests caught before
// the application exists (ending it at once until the window is begun), the window, the study of the command line, the
// message loop, and the teardown that saves what it can.
int PlayReader(const std::string& settings) {
    // The parent packs the three fields as "config|study|log"; a missing field leaves its string
    // empty.
    std::istringstream in(settings);
    std::string config, study, log;
    std::getline(in, config, '|');
    std::getline(in, study, '|');
    std::getline(in, log, '|');
    Reader::TReaderApplication::CatchCloseRequests();
    Reader::TReaderApplication& application = TestApplication();
    static TScriptedDialogs dialogs;
    Reader::SetDialogs(&dialogs);
    Shell::SetProgramPath(DRAVONO_BIN_DIR "/DravonoDataReader");
    // Every reader of a round points at the same config folder, so all of them write the one
    // "Dravono/Data Reader.ini" that the parent reads; the runtime folder is made with mode 0700.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (config + "/runtime").c_str(), 1);
    ::mkdir((config + "/runtime").c_str(), 0700);
    Reader::RegisterComponentSavers();
    Reader::GlobalsModule = new Reader::TGlobalsModule();
    // This switch comes only once the globals exist and just before the main form is made; a
    // request that arrives earlier ends the reader before it can write "opened".
    Reader::TReaderApplication::CloseWindowsOnCloseRequests();
    Reader::MainForm = new Reader::TMainForm();
    Reader::MainForm->show();
    bool opened = false;
    // A TStopRequest thrown while opening leaves opened false, so the parent expects no entry from
    // this reader.
    try {
        opened = Reader::MainForm->OpenStudy(FileUtils::TFileName(study));
    } catch (const Shell::TStopRequest&) {
    }
    // "opened" is written only after OpenStudy returns true, so the parent holds a reader to an
    // entry only when its study really opened.
    if (opened)
        std::ofstream(log) << "opened\n";
    application.Run();
    delete Reader::MainForm;
    Reader::MainForm = nullptr;
    delete Reader::GlobalsModule;
    Reader::GlobalsModule = nullptr;
    // std::_Exit skips static destructors and atexit handlers, so standard error is flushed by
    // hand; the parent searches that output for the named study.
    std::fflush(stderr);
    std::_Exit(0);
}

// Tallies over all rounds. SlowestEnd is in milliseconds and starts at 0, so a Took of -1 never
// lowers it.
struct TCounts {
    int Readers = 0, Opened = 0, Landed = 0, Named = 0, Lost = 0, EndedBeforeHandlers = 0, Hung = 0, BadExit = 0;
    long SlowestEnd = 0;
};

} // namespace

TEST(CrowdTest, ReadersClosedBySignalsAtRandomMomentsUnderLoadLoseNoReopenEntry) {
    // The copy spawned with the child variable plays one reader and never returns to the test
    // body.
    if (const char* child = std::getenv(CrowdChildVariable))
        std::_Exit(PlayReader(child));
    // Six rounds unless the variable is set; atoi of a non-number gives 0, which runs no round and
    // only checks the empty counts.
    const int rounds = std::getenv(CrowdRoundsVariable) ? std::atoi(std::getenv(CrowdRoundsVariable)) : 6;
    TTempFolder folder;
    std::vector<std::string> studies;
    for (int i = 0; i < Readers; ++i) {
        // The names hold a space, a non-ASCII dash and Japanese text; the check below looks for
        // them exactly as written, after "=" and before a newline.
        studies.push_back(folder.Path("Studie " + std::to_string(i) + " – 日本語.Dravono"));
        StudyWriter::Write(StudyWriter::SmallStudy(), studies.back());
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=CrowdTest.ReadersClosedBySignalsAtRandomMomentsUnderLoadLoseNoReopenEntry";
    TBusyLoad load(folder.Path(""));
    // A fixed seed gives the same signals and moments on every run, so a failing round can be
    // repeated.
    std::mt19937 random(20261214);
    TCounts counts;
    for (int round = 0; round < rounds; ++round) {
        TTempFolder run;
        // Signalled stays the default time point until the signal is sent; Status is set once
        // waitpid reaps the child; Took is the milliseconds from signal to reaping, -1 when the
        // child ended before it was signalled.
        struct TChild {
            pid_t Pid = 0;
            int Signal = 0;
            TClock::time_point SignalAt, Signalled;
            std::optional<int> Status;
            long Took = -1;
        };
        std::vector<TChild> children(Readers);
        const TClock::time_point start = TClock::now();
        for (int i = 0; i < Readers; ++i) {
            const std::string settings = run.Path("config") + "|" + studies[i] + "|" + run.Path("opened" + std::to_string(i));
            children[i].Pid = Spawn({self, filter}, {std::string(CrowdChildVariable) + "=" + settings,
                                                     "QT_QPA_PLATFORM=offscreen"},
                                    run.Path("stderr" + std::to_string(i) + ".txt"));
            ASSERT_GT(children[i].Pid, 0);
            const int closeSignals[] = {SIGTERM, SIGINT, SIGHUP};
            children[i].Signal = closeSignals[random() % 3];
            // Each reader gets its signal at some point in the first 2499 ms of the round;
            // random() % 3 picks the signal, e.g. a draw of 7 gives index 1, SIGINT.
            children[i].SignalAt = start + std::chrono::milliseconds(random() % 2500);
        }
        // Every 2 ms, each unreaped child is signalled once its moment has passed and then polled
        // with WNOHANG; the loop stops when all are reaped or the 60-second bound runs out. Took
        // uses the time read before waitpid, so it can fall short by up to one pass.
        bool pending = true;
        while (pending && TClock::now() - start < TestBounds::HangBound(std::chrono::seconds(60))) {
            pending = false;
            for (TChild& child : children) {
                if (child.Status)
                    continue;
                const TClock::time_point now = TClock::now();
                if (child.Signalled == TClock::time_point() && now >= child.SignalAt) {
                    ::kill(child.Pid, child.Signal);
                    child.Signalled = now;
                }
                int status = 0;
                if (::waitpid(child.Pid, &status, WNOHANG) == child.Pid) {
                    child.Status = status;
                    if (child.Signalled != TClock::time_point())
                        child.Took = std::chrono::duration_cast<std::chrono::milliseconds>(now - child.Signalled).count();
                } else {
                    pending = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The file is read once, after the loop, since every reader of the round writes it.
        const std::string settings = TTempFolder::Read(run.Path("config/Dravono/Data Reader.ini"));
        for (int i = 0; i < Readers; ++i) {
            TChild& child = children[i];
            ++counts.Readers;
            // A reader still running after the bound is killed and reaped so that no process
            // outlives its round; it counts as hung and is not checked further.
            if (!child.Status) {
                ++counts.Hung;
                ::kill(child.Pid, SIGKILL);
                ::waitpid(child.Pid, nullptr, 0);
                ADD_FAILURE() << "round " << round << ", reader " << i << " did not end";
                continue;
            }
            if (WIFSIGNALED(*child.Status))
                ++counts.EndedBeforeHandlers;
            else if (WEXITSTATUS(*child.Status) != 0)
                ++counts.BadExit;
            counts.SlowestEnd = std::max(counts.SlowestEnd, child.Took);
            const std::string errors = TTempFolder::Read(run.Path("stderr" + std::to_string(i) + ".txt"));
            // A reader that never opened its study owes no entry, whatever its exit.
            if (!std::filesystem::exists(run.Path("opened" + std::to_string(i))))
                continue;
            ++counts.Opened;
            // Each opened study counts exactly once: Landed if its "=path" line is in the list,
            // otherwise Named if standard error names it, otherwise Lost.
            const bool landed = settings.find("=" + studies[i] + "\n") != std::string::npos;
            const bool named = errors.find("does not hold \"" + studies[i] + "\"") != std::string::npos;
            counts.Landed += landed;
            counts.Named += named && !landed;
            if (!landed && !named) {
                ++counts.Lost;
                ADD_FAILURE() << "round " << round << ": the entry of " << studies[i]
                              << " is neither in the list nor named\n"
                              << settings << errors;
            }
        }
    }
    std::cout << rounds << " rounds of " << Readers << " readers: " << counts.Readers << " readers, " << counts.Opened
              << " studies opened, " << counts.Landed << " entries in the list, " << counts.Named
              << " named on standard error, " << counts.Lost << " lost; " << counts.EndedBeforeHandlers
              << " ended by a signal before they handled it, " << counts.BadExit << " other exit codes, "
              << counts.Hung << " hung; slowest end after the signal " << counts.SlowestEnd << " ms\n";
    // Only Lost, BadExit and Hung fail the test; EndedBeforeHandlers is reported but allowed.
    EXPECT_EQ(counts.Lost, 0);
    // Only a reader that hangs fails here; how soon readers end is measured by
    // reader_start_bench.
    EXPECT_LT(counts.SlowestEnd, TestBounds::HangMilliseconds);
    EXPECT_EQ(counts.BadExit, 0);
    EXPECT_EQ(counts.Hung, 0);
}
