// A preload (LD_PRELOAD) that makes the file system under a tool behave as
// other file systems do, and stops the tool between two steps of moving its
// files into place. Set by environment variables:
//
//   DRAVONO_SHIM_NO_RENAME_FLAGS=1  renameat2 with flags fails with EINVAL (NFS, CIFS, FUSE)
//   DRAVONO_SHIM_NO_LINKS=1         link and linkat fail with EPERM (FAT, many FUSE mounts)
//   DRAVONO_SHIM_SIGNAL=K:S         raise signal S right after the K-th step
//   DRAVONO_SHIM_STOP=K             stop (SIGSTOP) right after the K-th step, so that a test
//                                   signals the tool at a moment it knows
//   DRAVONO_SHIM_FAIL=K             the K-th step fails with EIO and changes nothing
//   DRAVONO_SHIM_FAIL_FROM=K        so does every step from the K-th on (a disk that has gone)
//   DRAVONO_SHIM_ERRNO=E            the failing steps fail with errno E instead of EIO
//   DRAVONO_SHIM_LOG=FILE           append a line per step: its number, the call, its result
//   DRAVONO_SHIM_CLOCK=SECONDS      time() answers this moment, so that runs a minute apart
//                                   write the same time stamps
//
// A step is a rename, link, unlink or rmdir that names a path inside a
// private folder (".export-"), or an unlinkat in a folder there (the
// clean-up of a private folder), counted from 1 across all threads.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<long> Steps{0};
std::atomic<bool> Raised{false};

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

bool Private(const char* path) { return path && std::strstr(path, "/.export-"); }

// Whether Name in the open folder Dir is inside a private folder. Safe in a
// signal handler: the folder's path is read from /proc, into a fixed buffer.
bool PrivateAt(int dir, const char* name) {
    if (dir == AT_FDCWD || (name && name[0] == '/'))
        return Private(name) || (name && std::strncmp(name, ".export-", 8) == 0);
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    char folder[4096];
    const ssize_t length = ::readlink(link, folder, sizeof folder - 1);
    if (length <= 0)
        return false;
    folder[length] = '\0';
    return Private(folder) || std::strncmp(name, ".export-", 8) == 0;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The real functions. They are looked up as soon as the preload is loaded,
// so that a signal handler that moves files is never the first caller: a
// symbol lookup, or the guard of a static's first use, is not safe inside
// one. A call before that (from another library's start-up) looks up its own.
template <typename F>
struct TReal {
    const char* Name;
    std::atomic<F> Function{nullptr};

    F operator*() {
        F function = Function.load(std::memory_order_acquire);
        if (!function) {
            function = Next<F>(Name);
            Function.store(function, std::memory_order_release);
        }
        return function;
    }
};

TReal<int (*)(int, const char*, int, const char*, unsigned int)> RealRenameat2{"renameat2"};
TReal<int (*)(int, const char*, int, const char*)> RealRenameat{"renameat"};
TReal<int (*)(const char*, const char*)> RealRename{"rename"};
TReal<int (*)(const char*, const char*)> RealLink{"link"};
TReal<int (*)(int, const char*, int, const char*, int)> RealLinkat{"linkat"};
TReal<int (*)(const char*)> RealUnlink{"unlink"};
TReal<int (*)(int, const char*, int)> RealUnlinkat{"unlinkat"};
TReal<int (*)(const char*)> RealRmdir{"rmdir"};
TReal<std::time_t (*)(std::time_t*)> RealTime{"time"};

__attribute__((constructor)) void LookUpRealFunctions() {
    *RealRenameat2;
    *RealRenameat;
    *RealRename;
    *RealLink;
    *RealLinkat;
    *RealUnlink;
    *RealUnlinkat;
    *RealRmdir;
    *RealTime;
}

void Log(long step, const char* call, int result) {
    const char* path = std::getenv("DRAVONO_SHIM_LOG");
    if (!path)
        return;
    const int file = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%ld %s %d\n", step, call, result);
    [[maybe_unused]] const ssize_t written = ::write(file, line, static_cast<std::size_t>(length));
    ::close(file);
}

// Runs one call of the real function, counting it as a step when it touches
// a private folder.
template <typename Call>
int Step(const char* name, bool counted, Call call) {
    if (!counted)
        return call();
    const long step = ++Steps;
    const char* fail = std::getenv("DRAVONO_SHIM_FAIL");
    const char* from = std::getenv("DRAVONO_SHIM_FAIL_FROM");
    if ((fail && std::atol(fail) == step) || (from && std::atol(from) <= step)) {
        const char* code = std::getenv("DRAVONO_SHIM_ERRNO");
        const int error = code ? std::atoi(code) : EIO;
        Log(step, name, -error);
        errno = error;
        return -1;
    }
    const int result = call();
    const int saved = errno;
    Log(step, name, result == 0 ? 0 : -saved);
    if (const char* plan = std::getenv("DRAVONO_SHIM_SIGNAL")) {
        long at = 0;
        int signal = 0;
        if (std::sscanf(plan, "%ld:%d", &at, &signal) == 2 && at == step && !Raised.exchange(true))
            ::raise(signal);
    }
    if (const char* stop = std::getenv("DRAVONO_SHIM_STOP"); stop && std::atol(stop) == step)
        ::raise(SIGSTOP);
    errno = saved;
    return result;
}

} // namespace

extern "C" {

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if (flags != 0 && Set("DRAVONO_SHIM_NO_RENAME_FLAGS")) {
        errno = EINVAL;
        return -1;
    }
    return Step("renameat2", Private(from) || Private(to),
                [&] { return (*RealRenameat2)(fromDir, from, toDir, to, flags); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    return Step("renameat", Private(from) || Private(to), [&] { return (*RealRenameat)(fromDir, from, toDir, to); });
}

int rename(const char* from, const char* to) {
    return Step("rename", Private(from) || Private(to), [&] { return (*RealRename)(from, to); });
}

int link(const char* from, const char* to) {
    if (Set("DRAVONO_SHIM_NO_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return Step("link", Private(from) || Private(to), [&] { return (*RealLink)(from, to); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (Set("DRAVONO_SHIM_NO_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return Step("linkat", Private(from) || Private(to), [&] { return (*RealLinkat)(fromDir, from, toDir, to, flags); });
}

int unlink(const char* path) {
    return Step("unlink", Private(path), [&] { return (*RealUnlink)(path); });
}

int unlinkat(int dir, const char* name, int flags) {
    return Step("unlinkat", PrivateAt(dir, name), [&] { return (*RealUnlinkat)(dir, name, flags); });
}

int rmdir(const char* path) {
    return Step("rmdir", Private(path), [&] { return (*RealRmdir)(path); });
}

std::time_t time(std::time_t* result) noexcept {
    const char* clock = std::getenv("DRAVONO_SHIM_CLOCK");
    if (!clock)
        return (*RealTime)(result);
    const std::time_t now = static_cast<std::time_t>(std::atoll(clock));
    if (result)
        *result = now;
    return now;
}

} // extern "C"
