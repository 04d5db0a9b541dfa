// A preload (LD_PRELOAD) that plays a busy disk: every write to a regular
// file, every change of its size and every flush waits DRAVONO_SLOW_DISK_MS
// milliseconds first, as behind a journal commit. Pipes, sockets and the
// terminal are not held up.
//
// DRAVONO_SLOW_DISK_STOP=write, fsync or rename stops the process (SIGSTOP)
// at that step of writing a new settings file (one named "*.new-*"), the
// first time it comes: a reader stopped in the middle of its settings write.
// DRAVONO_SLOW_DISK_CLOSE=write, fsync or rename asks the process to close
// there (SIGTERM to the process, which any of its threads may take), the
// first time: a close request that comes while the settings are written.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void Wait(int fd) {
    const char* value = std::getenv("DRAVONO_SLOW_DISK_MS");
    struct stat info {};
    if (!value || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const long milliseconds = std::atol(value);
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
    while (::nanosleep(&pause, &pause) != 0) {
    }
}

std::atomic<bool> Stopped{false};
std::atomic<bool> Closed{false};

// Whether either step is asked for: the path of a descriptor is looked up only then.
bool StepsWatched() { return std::getenv("DRAVONO_SLOW_DISK_STOP") || std::getenv("DRAVONO_SLOW_DISK_CLOSE"); }

bool NewSettingsFile(const char* path) { return path && std::strstr(path, ".ini.new-"); }

bool NewSettingsFile(int fd) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return NewSettingsFile(path);
}

// At that step of writing a new settings file: stops, or asks to close, as
// the variables say, each the first time.
void ActAt(const char* step, bool settings) {
    if (!settings)
        return;
    const char* stop = std::getenv("DRAVONO_SLOW_DISK_STOP");
    if (stop && std::strcmp(stop, step) == 0 && !Stopped.exchange(true))
        ::raise(SIGSTOP);
    const char* close = std::getenv("DRAVONO_SLOW_DISK_CLOSE");
    if (close && std::strcmp(close, step) == 0 && !Closed.exchange(true))
        ::kill(::getpid(), SIGTERM);
}

} // namespace

extern "C" {

int rename(const char* from, const char* to) {
    ActAt("rename", NewSettingsFile(from));
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (StepsWatched())
        ActAt("write", NewSettingsFile(fd));
    Wait(fd);
    return Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    Wait(fd);
    return Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    Wait(fd);
    return Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, size, at);
}

int ftruncate(int fd, off_t length) {
    Wait(fd);
    return Next<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    Wait(fd);
    return Next<int (*)(int, off64_t)>("ftruncate64")(fd, length);
}

int fsync(int fd) {
    if (StepsWatched())
        ActAt("fsync", NewSettingsFile(fd));
    Wait(fd);
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    Wait(fd);
    return Next<int (*)(int)>("fdatasync")(fd);
}
}
