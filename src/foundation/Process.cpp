/*
 * Starts child programs and finds the running program's own path and folder. GetProgramPath
 * returns the path given to SetProgramPath while one is set, and otherwise reads the
 * /proc/self/exe link. GetProgramDirectory cuts that path after its last slash. RunProcess builds
 * a null-terminated argv from the strings and spawns the program directly with reset signal state.
 * It then either returns at once or waits; when pumpMessages is set it polls every 20 ms and lets
 * the shell hooks process messages between polls.
 */
#include "foundation/Process.h"

#include "foundation/ShellHooks.h"
#include "foundation/Tracker.h"

#include <cerrno>
#include <csignal>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace Shell {
namespace {

// A function-local static exists at first call, whatever the order of static initialisation; empty
// means no override.
std::string& ProgramPathOverride() {
    static std::string path;
    return path;
}

} // namespace

std::string GetProgramPath() {
    if (!ProgramPathOverride().empty())
        return ProgramPathOverride();
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink writes no terminating null, and a result that fills the whole buffer may be cut
    // short, so that case and any error give an empty string.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

void SetProgramPath(const std::string& path) { ProgramPathOverride() = path; }

} // namespace Shell

int RunProcess(const std::vector<std::string>& arguments, bool wait, bool pumpMessages) {
    Tracker::TTracker guard("RunProcess", __FILE__, __LINE__, arguments.empty() ? std::string() : arguments[0]);
    if (arguments.empty() || arguments[0].empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The new program starts with no blocked signals and default handlers,
    // whatever this process has set up for itself.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return -1;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so argv[0] must be a path to the file; it reports failure
    // through its return value, not errno.
    int error = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return -1;
    if (!wait)
        return 259;

    int status = 0;
    for (;;) {
        // With pumpMessages, WNOHANG makes waitpid return 0 while the child runs so the loop can
        // pump; otherwise it blocks, and EINTR just retries.
        pid_t done = ::waitpid(pid, &status, pumpMessages ? WNOHANG : 0);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return -1;
        if (done == 0) {
            Shell::GetShellHooks().ProcessMessages();
            timespec pause{0, 20 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    }
    // One more pump handles messages that arrived during the last pause.
    if (pumpMessages)
        Shell::GetShellHooks().ProcessMessages();
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

FileUtils::TFileName GetProgramDirectory() {
    std::string path = Shell::GetProgramPath();
    std::size_t slash = path.find_last_of('/');
    FileUtils::TFileName directory;
    // For example, "/opt/app/bin/reader" gives the directory "/opt/app/bin/" with its trailing
    // slash; a path without a slash, including an empty one, gives an empty directory.
    directory.SetDirectory(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    return directory;
}
