#include "platform/settings/SettingsLock.h"

#include "platform/settings/Registry.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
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

// While it is held, the lock file holds the holder's beat: its process ID
// (for a person who looks) and a counter that moves with every beat.
void WriteBeat(int fd, std::uint64_t count) {
    const std::string text = std::to_string(::getpid()) + " " + std::to_string(count) + "\n";
    if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(text.size()));
    }
}

// What the lock file holds now, as far as a beat goes; only compared with
// what it held before, never taken to mean anything.
std::string ReadBeat(int fd) {
    char text[64];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Takes the lock when nobody holds it; never waits.
TSettingsLock::TState TryAcquire(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return TSettingsLock::TState::Held;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? TSettingsLock::TState::Busy
                                                                : TSettingsLock::TState::Unguarded;
}

} // namespace

TSettingsLock::TSettingsLock(const std::string& keyPath) {
    const std::string file = SettingsFileName(keyPath);
    if (file.empty())
        return;
    // The settings' folder may not be there before their first write; another
    // reader may be making it at the same moment.
    MLockFile = file + ".update-lock";
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(MLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ENOENT)
            return;
        if (fd < 0) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        }
    }
    if (fd < 0)
        return;
    MState = TryAcquire(fd);
    if (MState != TState::Held) {
        // What a holder keeps there tells a waiter whether it is at work.
        if (MState == TState::Busy)
            MBeatSeen = ReadBeat(fd);
        ::close(fd);
        return;
    }
    MFd = fd;
    MFile = file;
    struct stat before {};
    if (::stat(file.c_str(), &before) == 0)
        MStamp = Milliseconds(before.st_mtim);
    StartBeat();
}

void TSettingsLock::StartBeat() {
    WriteBeat(MFd, 0);
    // The close requests of the system go to the threads that handle them.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        MBeat = std::thread([this] { Beat(); });
    } catch (const std::system_error&) {
        // No thread: the others take this holder for a stopped one after a while.
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void TSettingsLock::Beat() {
    std::unique_lock<std::mutex> lock(MBeatLock);
    for (std::uint64_t count = 1;; ++count) {
        if (MBeatWake.wait_for(lock, std::chrono::milliseconds(BeatMilliseconds), [this] { return MStopBeat; }))
            return;
        WriteBeat(MFd, count);
    }
}

TSettingsLock::~TSettingsLock() {
    // Closing the only descriptor of the description lets the lock go.
    if (MFd < 0)
        return;
    if (MBeat.joinable()) {
        {
            std::lock_guard<std::mutex> lock(MBeatLock);
            MStopBeat = true;
        }
        MBeatWake.notify_all();
        MBeat.join();
    }
    StampLaterThan(MFile, MStamp);
    [[maybe_unused]] const int ignored = ::ftruncate(MFd, 0);
    ::close(MFd);
}

TSettingsLockWait::TSettingsLockWait(std::string keyPath)
    : MKeyPath(std::move(keyPath)), MStart(TClock::now()), MBeaten(MStart) {}

std::unique_ptr<TSettingsLock> TSettingsLockWait::Try() {
    auto lock = std::make_unique<TSettingsLock>(MKeyPath);
    if (lock->State() != TSettingsLock::TState::Busy)
        return lock;
    const TClock::time_point now = TClock::now();
    if (lock->MBeatSeen != MBeat) {
        MBeat = lock->MBeatSeen;
        MBeaten = now;
    }
    if (now - MStart < std::chrono::milliseconds(TSettingsLock::WaitMilliseconds) &&
        now - MBeaten < std::chrono::milliseconds(TSettingsLock::StoppedMilliseconds))
        return nullptr;
    lock->MState = TSettingsLock::TState::Unguarded;
    return lock;
}

} // namespace Settings
