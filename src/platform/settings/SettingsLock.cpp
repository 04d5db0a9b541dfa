#include "platform/settings/SettingsLock.h"

#include "platform/settings/Registry.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {

namespace {

using TClock = std::chrono::steady_clock;

std::int64_t Milliseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Qt keeps each settings file parsed per process and reads it again only when
// its size or its time stamp, in milliseconds, has changed. Two writes of one
// size within a millisecond (or a clock tick of the file system) would leave
// another reader's copy stale: every write under the lock gets a later time.
void StampLaterThan(const std::string& file, std::int64_t before) {
    struct stat now {};
    if (before < 0 || ::stat(file.c_str(), &now) != 0 || Milliseconds(now.st_mtim) > before)
        return;
    const std::int64_t later = before + 1;
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(later / 1000), static_cast<long>(later % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// The lock file holds the holder's process ID and a line break while it is
// held, nothing otherwise.
void NameHolder(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(text.size()));
    }
}

// The process the lock file names, 0 when it names none (or not yet whole).
pid_t NamedHolder(int fd) {
    char text[24];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    pid_t pid = 0;
    for (ssize_t i = 0; i < length && pid < 100000000; ++i) {
        if (text[i] == '\n')
            return pid;
        if (text[i] < '0' || text[i] > '9')
            return 0;
        pid = pid * 10 + (text[i] - '0');
    }
    return 0;
}

// Whether the process stands stopped (by a signal or a debugger), and so lets
// go of nothing until it is continued; false when that cannot be told (a
// process of another PID namespace).
bool IsStopped(pid_t pid) {
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[512];
    const ssize_t length = ::read(fd, text, sizeof text);
    ::close(fd);
    // "<pid> (<name>) <state> ...", where the name may hold parentheses.
    const std::string_view stat(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::size_t name = stat.rfind(')');
    return name != std::string_view::npos && name + 2 < stat.size() && (stat[name + 2] == 'T' || stat[name + 2] == 't');
}

// Takes the lock: polled, not waited for in the call, so that a holder that
// never lets go delays the work, never blocks it. False when given up.
bool Acquire(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const TClock::time_point start = TClock::now();
    pid_t stopped = 0;
    TClock::time_point stoppedSince;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return false;
        const TClock::time_point now = TClock::now();
        const pid_t holder = NamedHolder(fd);
        if (holder == 0 || !IsStopped(holder)) {
            stopped = 0;
        } else if (holder != stopped) {
            stopped = holder;
            stoppedSince = now;
        }
        if (now - start >= std::chrono::milliseconds(TSettingsLock::WaitMilliseconds) ||
            (stopped != 0 && now - stoppedSince >= std::chrono::milliseconds(TSettingsLock::StoppedMilliseconds)))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    NameHolder(fd);
    return true;
}

} // namespace

TSettingsLock::TSettingsLock(const std::string& keyPath) {
    const std::string file = SettingsFileName(keyPath);
    if (file.empty())
        return;
    // The settings' folder may not be there before their first write; another
    // reader may be making it at the same moment.
    const std::string name = file + ".update-lock";
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ENOENT)
            return;
        if (fd < 0) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        }
    }
    if (fd < 0)
        return;
    if (!Acquire(fd)) {
        ::close(fd);
        return;
    }
    MFd = fd;
    MFile = file;
    struct stat before {};
    if (::stat(file.c_str(), &before) == 0)
        MStamp = Milliseconds(before.st_mtim);
}

TSettingsLock::~TSettingsLock() {
    // Closing the only descriptor of the description lets the lock go.
    if (MFd < 0)
        return;
    StampLaterThan(MFile, MStamp);
    [[maybe_unused]] const int ignored = ::ftruncate(MFd, 0);
    ::close(MFd);
}

} // namespace Settings
