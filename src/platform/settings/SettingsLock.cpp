#include "platform/settings/SettingsLock.h"

#include "platform/settings/Registry.h"

#include <algorithm>
#include <atomic>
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

// The lock is the file's first byte; the beat a lock on its second or third;
// a holder that writes the settings locks the fifth.
constexpr off_t LockByte = 0;
constexpr off_t WritingByte = 4;

std::thread StartThread(std::function<void()> run) { return std::thread(std::move(run)); }

std::atomic<TThreadStarter> BeatThreadStarter{StartThread};

// Whether another description holds a lock on the byte.
bool LockedByOther(int fd, off_t byte) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Where another description's beat stands: 1 or 2, 0 for neither.
int BeatOf(int fd) {
    for (int byte : {1, 2})
        if (LockedByOther(fd, byte))
            return byte;
    return 0;
}

// Takes the lock when nobody holds it; never waits.
TSettingsLock::TState TryAcquire(int fd) {
    if (SetLock(fd, LockByte, F_WRLCK))
        return TSettingsLock::TState::Held;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? TSettingsLock::TState::Busy
                                                                : TSettingsLock::TState::Unguarded;
}

} // namespace

void SetBeatThreadStarter(TThreadStarter starter) { BeatThreadStarter = starter ? starter : StartThread; }

TSettingsLock::TSettingsLock(const std::string& keyPath) { Take(SettingsFileName(keyPath)); }

TSettingsLock::TSettingsLock(const TSettingsFileName& file) { Take(file.Name); }

void TSettingsLock::Take(const std::string& file) {
    if (file.empty())
        return;
    // The settings' folder may not be there before their first write; another
    // reader may be making it at the same moment.
    MLockFile = file + ".update-lock";
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(MLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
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
        // Where a holder's beat stands tells a waiter whether it is at work.
        if (MState == TState::Busy) {
            MBeatSeen = BeatOf(fd);
            MWritingSeen = LockedByOther(fd, WritingByte);
        }
        ::close(fd);
        return;
    }
    MFd = fd;
    MFile = file;
    try {
        StartBeat();
    } catch (...) {
        // Without a beat the others would wait for this holder for a while:
        // it lets go before the failure goes on.
        ::close(MFd);
        MFd = -1;
        MState = TState::Unguarded;
        throw;
    }
}

void TSettingsLock::SetWriting(bool writing) {
    if (MFd >= 0)
        SetLock(MFd, WritingByte, writing ? F_WRLCK : F_UNLCK);
}

void TSettingsLock::StartBeat() {
    SetLock(MFd, 1, F_WRLCK);
    // The close requests of the system go to the threads that handle them:
    // the beat's thread starts with every signal blocked, and the caller's
    // mask is back whatever happens.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    struct TRestore {
        sigset_t* Mask;
        ~TRestore() { ::pthread_sigmask(SIG_SETMASK, Mask, nullptr); }
    } restore{&previous};
    MBeat = BeatThreadStarter.load()([this] { Beat(); });
}

void TSettingsLock::Beat() {
    std::unique_lock<std::mutex> lock(MBeatLock);
    for (std::uint64_t count = 1;; ++count) {
        if (MBeatWake.wait_for(lock, std::chrono::milliseconds(BeatMilliseconds), [this] { return MStopBeat; }))
            return;
        const off_t next = count % 2 ? 2 : 1;
        SetLock(MFd, next, F_WRLCK);
        SetLock(MFd, 3 - next, F_UNLCK);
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
    ::close(MFd);
}

TSettingsLockWait::TSettingsLockWait(const std::string& keyPath)
    : TSettingsLockWait(TSettingsFileName{SettingsFileName(keyPath)}) {}

TSettingsLockWait::TSettingsLockWait(TSettingsFileName file)
    : MFile(std::move(file)), MStart(TClock::now()), MLastTry(MStart) {}

std::unique_ptr<TSettingsLock> TSettingsLockWait::Try() {
    auto lock = std::make_unique<TSettingsLock>(MFile);
    const TClock::time_point now = TClock::now();
    // Only what this waiter watched counts: a long pause between two tries
    // (a busy machine) counts as one short step.
    const TClock::duration step = std::min<TClock::duration>(now - MLastTry, std::chrono::milliseconds(100));
    MLastTry = now;
    if (lock->State() != TSettingsLock::TState::Busy)
        return lock;
    if (lock->MBeatSeen != MBeat) {
        MBeat = lock->MBeatSeen;
        MStill = TClock::duration::zero();
    } else {
        MStill += step;
    }
    if (!lock->MWritingSeen)
        MIdle += step;
    if (now - MStart < std::chrono::milliseconds(TSettingsLock::WaitMilliseconds) &&
        MStill < std::chrono::milliseconds(TSettingsLock::StoppedMilliseconds))
        return nullptr;
    lock->MState = TSettingsLock::TState::Unguarded;
    return lock;
}

bool SetLock(int fd, off_t byte, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace Settings
