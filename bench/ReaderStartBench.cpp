// How soon the reader takes close requests (SIGTERM, SIGINT, SIGHUP) into its
// own hands after it is started, how soon it makes its main window, and how
// soon a close request ends it.
//
// Each iteration starts the built program (/NS, no study, a settings folder
// of its own) and watches it from outside: the time from posix_spawn to the
// moment /proc/PID/status shows SIGTERM caught (handlers_ms: before it, the
// system's default ends the program), and to the moment the main window's
// Reopen socket appears in its runtime folder, as the window is made
// (window_ms: until the program begins to make it, a close request ends the
// program at once with exit code 0). It is sent SIGTERM at
// once when its handlers are in place, or once its main window is made, and
// must end with exit code 0; exit_ms is the time from the signal to its end.
//
// Arguments: the load, as spinning processes per online CPU (0: none beyond
// whatever else runs; 2: twice as many runnable processes as CPUs, as under a
// parallel build); the platform (0: offscreen; 1: xcb on the display that
// DISPLAY names, skipped without one, e.g. under xvfb-run); the moment of the
// signal (0: handlers in place; 1: main window made).
//
// Counters: median and max of each time over the iterations; failures counts
// runs that did not end with exit code 0.
//
// BM_ReadersEndAtACloseRequest times what a session's end, or a user at the
// close box, asks of readers that have opened a study (tests only catch a
// hang there): from the request to the end of the last reader, in the
// settings situations that could hold a close up. Arguments: the load (0:
// none beyond whatever else runs; 1: scripts/busy-load, a busy loop per core
// and a 1 GB file rewritten beside the settings, skipped without the script;
// 2: two spinning processes per CPU, as above); the situation (0: one
// reader; 1: eight readers on one settings folder, closed together; 2: one
// reader whose settings file is a FIFO that nobody writes; 3: one reader
// beside another that stands stopped in the middle of its settings write,
// holding the settings lock, skipped without the tests' slow-disk preload;
// 4: three readers on one settings folder, closed together; 5: as 3, the
// stopped reader in a PID namespace of its own with its own /proc, as in a
// container that shares the settings folder, skipped where unshare is
// refused); the request
// (0: SIGTERM, offscreen platform; 1: SIGTERM, xcb platform; 2: the close box
// of the main window, pressed as a window manager does, on xcb; 1 and 2 run
// on an Xvfb server of the benchmark's own, skipped without Xvfb). Readers
// closed together get their signals, or their close box messages, one
// right after the other. The promise is that each ends within a second;
// exit_ms_max shows how far a loaded machine stretches it.
//
// Each reader is asked once its window is made, it holds its study open and
// a second more has passed (its reopen entry under way).
//
// Its counters also tell what the closes kept, from each reader's standard
// error and the settings file once all have ended: closes counts the readers
// closed; layout_lost the closes whose reader named its window layout as not
// saved on standard error, or after which the settings hold no layout at
// all; named_not_saved the closes whose reader named anything as not saved
// on standard error; entry_lost the closes whose study's reopen entry is
// neither in the settings nor named as missing from them (lost without a
// word); message_boxes the message boxes shown on the way (xcb only: at the
// close box a reader names what it could not save in a message box, whose
// text this does not read). The benchmark answers each box by its close box
// within about 20 ms, and exit_ms includes that wait. failures counts the
// closes that did not end with exit code 0 within a minute. A FIFO in place
// of the settings is left as it was, so there only standard error counts.

#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/CloseBox.h"
#include "support/CloseSignalDefaults.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

const std::string Program = DRAVONO_BIN_DIR "/DravonoDataReader";

bool CatchesSigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

bool HasSocket(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("dravono-data-reader-", 0) == 0)
            return true;
    return false;
}

// Spinning processes that keep every CPU busy while they live.
class TLoad {
public:
    explicit TLoad(int perCPU) {
        const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < perCPU * cpus; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0)
                for (unsigned long n = 0;; ++n)
                    benchmark::DoNotOptimize(n);
            if (pid > 0)
                MPids.push_back(pid);
        }
    }
    ~TLoad() {
        for (pid_t pid : MPids)
            ::kill(pid, SIGKILL);
        for (pid_t pid : MPids)
            ::waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> MPids;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ReaderTakesCloseRequests(benchmark::State& state) {
    const bool xcb = state.range(1) == 1;
    const char* display = std::getenv("DISPLAY");
    if (xcb && !display) {
        state.SkipWithError("no DISPLAY for the xcb platform");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravono-start-bench-" + std::to_string(::getpid()));
    TLoad load(static_cast<int>(state.range(0)));
    const bool atWindow = state.range(2) == 1;
    std::vector<double> handlers, windows, exits;
    int failures = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "runtime");
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            if (name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME" && name != "XDG_RUNTIME_DIR")
                variables.push_back(text);
        }
        variables.push_back(std::string("QT_QPA_PLATFORM=") + (xcb ? "xcb" : "offscreen"));
        variables.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
        variables.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = Program, option = "/NS";
        char* argv[] = {program.data(), option.data(), nullptr};

        const TClock::time_point start = TClock::now();
        pid_t pid = 0;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("the reader could not be started");
            break;
        }
        while (!CatchesSigterm(pid) && TClock::now() - start < std::chrono::seconds(30)) {
        }
        handlers.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        if (atWindow) {
            while (!HasSocket(folder / "runtime") && TClock::now() - start < std::chrono::seconds(30)) {
            }
            windows.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        }
        const TClock::time_point asked = TClock::now();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        exits.push_back(std::chrono::duration<double, std::milli>(TClock::now() - asked).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    std::filesystem::remove_all(folder);
    for (const auto& [name, times] :
         {std::pair{"handlers_ms", &handlers}, {"window_ms", &windows}, {"exit_ms", &exits}})
        if (!times->empty()) {
            state.counters[std::string(name) + "_median"] = Median(*times);
            state.counters[std::string(name) + "_max"] = *std::max_element(times->begin(), times->end());
        }
    state.counters["failures"] = failures;
}
BENCHMARK(BM_ReaderTakesCloseRequests)
    ->ArgsProduct({{0, 2}, {0, 1}, {0, 1}})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Spawns the reader with a settings and runtime folder under Folder, its
// standard output thrown away and its standard error in ErrorFile; Extra
// adds variables (the platform is offscreen unless they name another).
// Launcher: a command that starts the reader, its arguments before the reader's.
pid_t SpawnReader(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extra = {}, const std::string& errorFile = "/dev/null",
                  const std::vector<std::string>& launcher = {}) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "DISPLAY" && name != "WAYLAND_DISPLAY")
            variables.push_back(text);
    }
    bool platform = false;
    for (const std::string& variable : extra)
        platform = platform || variable.rfind("QT_QPA_PLATFORM=", 0) == 0;
    if (!platform)
        variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    variables.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    variables.insert(variables.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = launcher;
    all.push_back(Program);
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    TCloseSignalDefaults attributes;
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, attributes.Get(), argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::size_t Sockets(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().rfind("dravono-data-reader-", 0) == 0;
    return count;
}

bool IsStopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
}

// Whether the process has the file open (a reader its study, from the
// moment it begins to read it).
bool HoldsOpen(pid_t pid, const std::string& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == file)
            return true;
    }
    return false;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// scripts/busy-load: a busy loop per core and a 1 GB file rewritten in
// Folder, in a process group of its own, until the group gets SIGTERM.
class TBusyLoad {
public:
    static std::string Script() { return DRAVONO_SOURCE_DIR "/scripts/busy-load"; }
    static bool Available() { return ::access(Script().c_str(), R_OK) == 0; }

    explicit TBusyLoad(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::string shell = "/bin/bash", script = Script(), where = folder.string();
        char* argv[] = {shell.data(), script.data(), where.data(), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (::posix_spawn(&MGroup, argv[0], &actions, &attributes, argv, environ) != 0)
            MGroup = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~TBusyLoad() {
        if (MGroup <= 0)
            return;
        ::kill(-MGroup, SIGTERM);
        ::waitpid(MGroup, nullptr, 0);
        // The rest of the group (its loops, its writer) ends as well.
        for (const TClock::time_point start = TClock::now();
             ::kill(-MGroup, 0) == 0 && TClock::now() - start < std::chrono::seconds(10);)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(-MGroup, SIGKILL);
    }
    TBusyLoad(const TBusyLoad&) = delete;
    TBusyLoad& operator=(const TBusyLoad&) = delete;

    bool Running() const { return MGroup > 0; }

private:
    pid_t MGroup = -1;
};

// Presses the close box of each message box (any top-level window besides
// Main) that the reader shows and was not answered before; how many.
int AnswerMessageBoxes(TDisplayClient& client, pid_t pid, xcb_window_t main, std::vector<xcb_window_t>& answered) {
    int count = 0;
    for (const TTopLevelWindow& box : client.OtherWindowsOf(pid, main))
        if (std::find(answered.begin(), answered.end(), box.Id) == answered.end()) {
            answered.push_back(box.Id);
            client.PressCloseBox(box.Id);
            ++count;
        }
    return count;
}

void BM_ReadersEndAtACloseRequest(benchmark::State& state) {
    enum TLoadKind { Quiet, BusyScript, Spinning };
    enum TSituation { One, Eight, FifoSettings, StoppedWriter, Three, StoppedWriterInContainer };
    enum TWay { SigtermOffscreen, SigtermOnX, CloseBox };
    const auto loadKind = static_cast<TLoadKind>(state.range(0));
    const auto situation = static_cast<TSituation>(state.range(1));
    const auto way = static_cast<TWay>(state.range(2));
#ifdef DRAVONO_SLOW_DISK_SHIM
    const std::string shim = DRAVONO_SLOW_DISK_SHIM;
#else
    const std::string shim;
#endif
    const bool stoppedWriter = situation == StoppedWriter || situation == StoppedWriterInContainer;
    if (stoppedWriter && shim.empty()) {
        state.SkipWithError("no slow-disk preload in this build");
        return;
    }
    // The shell is the namespace's first process, which takes no stop of its
    // own; the reader is its child. The namespace ends with unshare.
    const std::vector<std::string> container = {
        "/usr/bin/unshare", "--pid", "--fork", "--mount-proc", "--kill-child", "/bin/sh", "-c",
        "\"$@\"; exit $?",  "sh"};
    if (situation == StoppedWriterInContainer &&
        std::system("/usr/bin/unshare --pid --fork --mount-proc --kill-child true") != 0) {
        state.SkipWithError("no PID namespace of its own here");
        return;
    }
    if (loadKind == BusyScript && !TBusyLoad::Available()) {
        state.SkipWithError("no scripts/busy-load");
        return;
    }
    std::optional<TVirtualDisplay> display;
    std::optional<TDisplayClient> client;
    if (way != SigtermOffscreen) {
        if (!TVirtualDisplay::Installed()) {
            state.SkipWithError("Xvfb is not installed");
            return;
        }
        display.emplace();
        if (!display->Running()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        client.emplace(display->Name());
    }
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("dravono-close-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    std::vector<std::string> studies;
    for (int i = 0; i < 8; ++i) {
        studies.push_back((base / ("Studie " + std::to_string(i) + " – ø.Dravono")).string());
        StudyWriter::Write(StudyWriter::SmallStudy(), studies.back());
    }
    std::optional<TBusyLoad> busy;
    if (loadKind == BusyScript && !busy.emplace(base / "load").Running()) {
        state.SkipWithError("scripts/busy-load could not be started");
        std::filesystem::remove_all(base);
        return;
    }
    TLoad load(loadKind == Spinning ? 2 : 0);
    const std::filesystem::path folder = base / "run";
    const std::filesystem::path settingsFile = folder / "config/Dravono/Data Reader.ini";
    std::vector<std::string> platform;
    if (display)
        platform = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display->Name()};
    std::vector<double> exits;
    int failures = 0, layoutLost = 0, namedNotSaved = 0, entryLost = 0, messageBoxes = 0, closes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "runtime");
        std::filesystem::create_directories(folder / "config/Dravono");
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        if (situation == FifoSettings)
            ::mkfifo(settingsFile.c_str(), 0600);
        pid_t stopped = -1;
        if (stoppedWriter) {
            const bool inContainer = situation == StoppedWriterInContainer;
            stopped = SpawnReader(folder, {"/NS", studies[7]}, {"LD_PRELOAD=" + shim, "DRAVONO_SLOW_DISK_STOP=write"},
                                  "/dev/null", inContainer ? container : std::vector<std::string>{});
            // Its process in the container is not seen from here: its new
            // settings file tells that it holds the locks and writes.
            const auto stands = [&] {
                if (!inContainer)
                    return IsStopped(stopped);
                std::error_code error;
                for (const auto& entry : std::filesystem::directory_iterator(folder / "config/Dravono", error))
                    if (entry.path().filename().string().find(".ini.new-") != std::string::npos)
                        return true;
                return false;
            };
            for (const TClock::time_point start = TClock::now();
                 stopped > 0 && !stands() && TClock::now() - start < std::chrono::seconds(30);)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (stopped <= 0 || !stands()) {
                state.SkipWithError("the other reader did not stop in its settings write");
                break;
            }
        }
        const int count = situation == Eight ? 8 : situation == Three ? 3 : 1;
        std::vector<pid_t> readers;
        for (int i = 0; i < count; ++i)
            readers.push_back(SpawnReader(folder, {"/NS", studies[static_cast<std::size_t>(i)]}, platform,
                                          (folder / ("stderr" + std::to_string(i) + ".txt")).string()));
        // Their windows are made and each has begun to read its study; then
        // time for the small study to open and its reopen entry to be under
        // way (as the tests wait).
        const std::size_t sockets = static_cast<std::size_t>(count) + (stopped > 0 ? 1 : 0);
        for (const TClock::time_point start = TClock::now();
             Sockets(folder / "runtime") < sockets && TClock::now() - start < std::chrono::seconds(30);)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (int i = 0; i < count; ++i)
            for (const TClock::time_point start = TClock::now();
                 !HoldsOpen(readers[static_cast<std::size_t>(i)], studies[static_cast<std::size_t>(i)]) &&
                 TClock::now() - start < std::chrono::seconds(30);)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<xcb_window_t> windows;
        if (client)
            for (pid_t pid : readers)
                windows.push_back(client->WaitForMainWindow(pid).value_or(XCB_WINDOW_NONE));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        state.ResumeTiming();
        const TClock::time_point asked = TClock::now();
        bool sent = true;
        if (way == CloseBox)
            sent = client->PressCloseBox(windows); // false: a window did not take it, a failure
        else
            for (pid_t pid : readers)
                ::kill(pid, SIGTERM);
        // Until the last has ended; a message box is answered by its close box.
        std::vector<bool> ended(readers.size(), false);
        std::vector<std::vector<xcb_window_t>> answered(readers.size());
        TClock::time_point last = asked;
        for (int round = 0; sent && std::count(ended.begin(), ended.end(), false) > 0 &&
                            TClock::now() - asked < std::chrono::seconds(60);
             ++round) {
            for (std::size_t i = 0; i < readers.size(); ++i) {
                int status = 0;
                if (ended[i] || ::waitpid(readers[i], &status, WNOHANG) != readers[i])
                    continue;
                ended[i] = true;
                last = TClock::now();
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    ++failures;
            }
            if (client && round % 20 == 19)
                for (std::size_t i = 0; i < readers.size(); ++i)
                    if (!ended[i] && windows[i] != XCB_WINDOW_NONE)
                        messageBoxes += AnswerMessageBoxes(*client, readers[i], windows[i], answered[i]);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (std::count(ended.begin(), ended.end(), false) > 0)
            last = TClock::now();
        exits.push_back(std::chrono::duration<double, std::milli>(last - asked).count());
        state.PauseTiming();
        for (std::size_t i = 0; i < readers.size(); ++i)
            if (!ended[i]) {
                ++failures;
                ::kill(readers[i], SIGKILL);
                ::waitpid(readers[i], nullptr, 0);
            }
        if (stopped > 0) {
            ::kill(stopped, SIGKILL);
            ::waitpid(stopped, nullptr, 0);
        }
        // What each close kept. A FIFO in place of the settings is left as it
        // was, so only its standard error tells.
        const std::string settings = situation == FifoSettings ? "" : ReadFile(settingsFile);
        for (int i = 0; i < count; ++i) {
            const std::string errors = ReadFile(folder / ("stderr" + std::to_string(i) + ".txt"));
            const std::string& study = studies[static_cast<std::size_t>(i)];
            ++closes;
            namedNotSaved += errors.find("could not be saved") != std::string::npos;
            layoutLost += errors.find("The window layout could not be saved") != std::string::npos ||
                          (situation != FifoSettings && settings.find("[MainForm]") == std::string::npos);
            entryLost += situation != FifoSettings && settings.find(study) == std::string::npos &&
                         errors.find("does not hold \"" + study + "\"") == std::string::npos;
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(base);
    if (!exits.empty()) {
        state.counters["exit_ms_median"] = Median(exits);
        state.counters["exit_ms_max"] = *std::max_element(exits.begin(), exits.end());
    }
    state.counters["failures"] = failures;
    state.counters["closes"] = closes;
    state.counters["layout_lost"] = layoutLost;
    state.counters["named_not_saved"] = namedNotSaved;
    state.counters["entry_lost"] = entryLost;
    state.counters["message_boxes"] = messageBoxes;
}
BENCHMARK(BM_ReadersEndAtACloseRequest)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5}, {0, 1, 2}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
