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
// BM_ReadersEndAtACloseRequest times what a session's end asks of readers
// that have opened a study (tests only catch a hang there): from SIGTERM to
// the end of the last reader, in the settings situations that could hold a
// close up. Arguments: the load, as above; the situation (0: one reader; 1:
// eight readers on one settings folder, signalled together; 2: one reader
// whose settings file is a FIFO that nobody writes; 3: one reader beside
// another that stands stopped in the middle of its settings write, holding
// the settings lock; skipped without the tests' slow-disk preload). The
// promise is that each ends within a second; exit_ms_max shows how far a
// loaded machine stretches it.

#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Spawns the reader with a settings and runtime folder under Folder and its
// output thrown away; Extra adds variables.
pid_t SpawnReader(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extra = {}) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "DISPLAY" && name != "WAYLAND_DISPLAY")
            variables.push_back(text);
    }
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    variables.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    variables.insert(variables.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{Program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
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

void BM_ReadersEndAtACloseRequest(benchmark::State& state) {
    enum TSituation { One, Eight, FifoSettings, StoppedWriter };
    const auto situation = static_cast<TSituation>(state.range(1));
#ifdef DRAVONO_SLOW_DISK_SHIM
    const std::string shim = DRAVONO_SLOW_DISK_SHIM;
#else
    const std::string shim;
#endif
    if (situation == StoppedWriter && shim.empty()) {
        state.SkipWithError("no slow-disk preload in this build");
        return;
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
    TLoad load(static_cast<int>(state.range(0)));
    const std::filesystem::path folder = base / "run";
    std::vector<double> exits;
    int failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "runtime");
        std::filesystem::create_directories(folder / "config/Dravono");
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        if (situation == FifoSettings)
            ::mkfifo((folder / "config/Dravono/Data Reader.ini").c_str(), 0600);
        pid_t stopped = -1;
        if (situation == StoppedWriter) {
            stopped = SpawnReader(folder, {"/NS", studies[7]},
                                  {"LD_PRELOAD=" + shim, "DRAVONO_SLOW_DISK_STOP=write"});
            for (const TClock::time_point start = TClock::now();
                 stopped > 0 && !IsStopped(stopped) && TClock::now() - start < std::chrono::seconds(30);)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (stopped <= 0 || !IsStopped(stopped)) {
                state.SkipWithError("the other reader did not stop in its settings write");
                break;
            }
        }
        const int count = situation == Eight ? 8 : 1;
        std::vector<pid_t> readers;
        for (int i = 0; i < count; ++i)
            readers.push_back(SpawnReader(folder, {"/NS", studies[static_cast<std::size_t>(i)]}));
        // Their windows are made; then time for the study to open and its
        // reopen entry to be under way.
        const std::size_t sockets = static_cast<std::size_t>(count) + (stopped > 0 ? 1 : 0);
        for (const TClock::time_point start = TClock::now();
             Sockets(folder / "runtime") < sockets && TClock::now() - start < std::chrono::seconds(30);)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state.ResumeTiming();
        const TClock::time_point asked = TClock::now();
        for (pid_t pid : readers)
            ::kill(pid, SIGTERM);
        for (pid_t pid : readers) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failures;
        }
        exits.push_back(std::chrono::duration<double, std::milli>(TClock::now() - asked).count());
        if (stopped > 0) {
            ::kill(stopped, SIGKILL);
            ::waitpid(stopped, nullptr, 0);
        }
    }
    std::filesystem::remove_all(base);
    if (!exits.empty()) {
        state.counters["exit_ms_median"] = Median(exits);
        state.counters["exit_ms_max"] = *std::max_element(exits.begin(), exits.end());
    }
    state.counters["failures"] = failures;
}
BENCHMARK(BM_ReadersEndAtACloseRequest)
    ->ArgsProduct({{0, 2}, {0, 1, 2, 3}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
