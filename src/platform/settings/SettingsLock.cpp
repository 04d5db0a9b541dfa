#include "platform/settings/SettingsLock.h"

#include "platform/settings/Registry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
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

// The lock file's bytes of a role, from its first: the lock; the beat on the
// second or third; a holder that writes locks the fifth, one that waits for
// a program's lock the sixth, one that holds Qt's lock the seventh. Far
// offsets no holder locks otherwise: its take's number (32 bits), and its
// process: where its ID holds (32 bits) above the ID (22 bits, the system's
// largest process ID being 2^22). The roles' spans never meet.
constexpr off_t TakeSpan = off_t{1} << 32;
constexpr int ProcessIdBits = 22;
constexpr off_t ProcessSpan = off_t{1} << (32 + ProcessIdBits);

struct TLayout {
    off_t Lock, Beat, Writing, WaitingForProgram, HoldsProgramLock;
    off_t TakeBase, ProcessBase;
};

constexpr TLayout UpdateLayout{0, 1, 4, 5, 6, off_t{1} << 40, off_t{1} << 56};
constexpr TLayout TurnLayout{GivenUpByte,
                             GivenUpByte + 1,
                             GivenUpByte + 4,
                             GivenUpByte + 5,
                             GivenUpByte + 6,
                             UpdateLayout.TakeBase + TakeSpan,
                             UpdateLayout.ProcessBase + ProcessSpan};
static_assert(GivenUpByte > UpdateLayout.HoldsProgramLock);

const TLayout& LayoutOf(TLockRole role) { return role == TLockRole::Update ? UpdateLayout : TurnLayout; }

std::thread StartThread(std::function<void()> run) { return std::thread(std::move(run)); }

std::atomic<TThreadStarter> BeatThreadStarter{StartThread};
std::atomic<bool> ShowProcess{true};

// The lock another description holds in the span, if any: its first byte.
bool LockedByOther(int fd, off_t start, off_t length, off_t* at = nullptr) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK)
        return false;
    if (at)
        *at = lock.l_start;
    return true;
}

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// This process's PID namespace, as /proc names it; empty where it cannot
// say. A process never leaves its PID namespace. Never destroyed: the
// settings writer may take a lock as the program's static objects go.
const std::string& OwnPidNamespace() {
    static const std::string& space = *new std::string([] {
        std::error_code error;
        std::string link = std::filesystem::read_symlink("/proc/self/ns/pid", error).string();
        return error ? std::string() : link;
    }());
    return space;
}

// Where this process's ID holds: this boot of this machine, in this PID
// namespace (a container sharing the home folder has its own); 0 when the
// system does not say, or when /proc is not this namespace's own.
std::uint32_t Where() {
    static const std::uint32_t where = [] {
        const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
        const std::string& space = OwnPidNamespace();
        if (boot.empty() || space.empty() || !ProcessesVisible())
            return std::uint32_t{0};
        // FNV-1a: the same in every process and build.
        std::uint32_t hash = 2166136261u;
        for (const char c : boot + "|" + space)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash ? hash : 1u;
    }();
    return where;
}

std::uint32_t NewTake() {
    static std::mutex lock;
    static std::mt19937 numbers{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    std::uint32_t take = 0;
    while (take == 0)
        take = static_cast<std::uint32_t>(numbers());
    return take;
}

// Takes the lock when nobody holds it; never waits.
TSettingsLock::TState TryAcquire(int fd, off_t byte) {
    if (SetLock(fd, byte, F_WRLCK))
        return TSettingsLock::TState::Held;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? TSettingsLock::TState::Busy
                                                                : TSettingsLock::TState::Unguarded;
}

} // namespace

void SetBeatThreadStarter(TThreadStarter starter) { BeatThreadStarter = starter ? starter : StartThread; }

void SetHoldersShowTheirProcess(bool show) { ShowProcess = show; }

bool ProcessesVisible() {
    static const bool visible = [] {
        std::error_code error;
        const std::string self = std::filesystem::read_symlink("/proc/self", error).string();
        return !error && self == std::to_string(::getpid());
    }();
    return visible;
}

bool InThisPidNamespace(pid_t pid) {
    if (pid <= 0 || !ProcessesVisible())
        return false;
    // The status, which anyone may read (unlike the namespace's link, which
    // only the process's own user may), lists its ID in each PID namespace
    // from that of /proc down to its own: one ID where they are the same.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status)
        return false;
    for (std::string line; std::getline(status, line);) {
        constexpr std::string_view label = "NSpid:";
        if (!line.starts_with(label))
            continue;
        std::istringstream ids(line.substr(label.size()));
        pid_t here = 0, deeper = 0;
        return ids >> here && here == pid && !(ids >> deeper);
    }
    // A kernel that shows no such line (before 4.1): the namespace's link.
    if (OwnPidNamespace().empty())
        return false;
    std::error_code error;
    const std::string space = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/pid", error).string();
    return !error && space == OwnPidNamespace();
}

TProcessStat ProcessStatOf(pid_t pid) {
    if (pid <= 0 || !ProcessesVisible())
        return {};
    // Read at once: a process that ends meanwhile fails the read (ESRCH).
    char buffer[1024];
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t length = fd < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
    if (fd >= 0)
        ::close(fd);
    if (length <= 0)
        return {};
    std::string_view text(buffer, static_cast<std::size_t>(length));
    // The fields follow the command name, which stands in parentheses: the
    // state (the third field) first, the start (the 22nd) 19 fields later.
    const std::size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || close + 2 >= text.size())
        return {};
    TProcessStat stat;
    stat.Name = text.substr(open + 1, close - open - 1);
    text.remove_prefix(close + 2);
    stat.State = text[0] == 'T' || text[0] == 't' ? TProcessState::Stopped : TProcessState::Running;
    for (int field = 3; field < 22 && !text.empty(); ++field)
        text.remove_prefix(std::min(text.find(' '), text.size() - 1) + 1);
    std::from_chars(text.data(), text.data() + text.size(), stat.Start);
    return stat;
}

TSettingsLock::TSettingsLock(const std::string& keyPath) { Take(SettingsFileName(keyPath), false); }

TSettingsLock::TSettingsLock(const TSettingsFileName& file, bool writer, TLockRole role) : MRole(role) {
    Take(file.Name, writer);
}

void TSettingsLock::Take(const std::string& file, bool writer) {
    MTake = NewTake();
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
    const TLayout& layout = LayoutOf(MRole);
    MState = TryAcquire(fd, layout.Lock);
    if (MState != TState::Held) {
        if (MState == TState::Busy)
            Look(fd);
        ::close(fd);
        return;
    }
    MFd = fd;
    MFile = file;
    // In this order, so that a waiter that sees the take sees the rest: the
    // work, the process and the first beat.
    if (writer)
        SetLock(MFd, layout.Writing, F_WRLCK);
    if (const std::uint32_t where = Where(); where != 0 && ShowProcess && ::getpid() < (pid_t{1} << ProcessIdBits))
        SetLock(MFd, layout.ProcessBase + ((static_cast<off_t>(where) << ProcessIdBits) | ::getpid()), F_WRLCK);
    SetLock(MFd, layout.Beat, F_WRLCK);
    SetLock(MFd, layout.TakeBase + MTake, F_WRLCK);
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

// What another holder shows; the take first, so that what follows is at
// least as new.
void TSettingsLock::Look(int fd) {
    const TLayout& layout = LayoutOf(MRole);
    off_t at = 0;
    if (LockedByOther(fd, layout.TakeBase, TakeSpan, &at))
        MSeen.Take = static_cast<std::uint32_t>(at - layout.TakeBase);
    for (const int beat : {1, 2})
        if (LockedByOther(fd, layout.Beat + beat - 1, 1))
            MSeen.Beat = beat;
    MSeen.Writing = LockedByOther(fd, layout.Writing, 1);
    MSeen.WaitingForProgram = LockedByOther(fd, layout.WaitingForProgram, 1);
    MSeen.HoldsProgramLock = LockedByOther(fd, layout.HoldsProgramLock, 1);
    if (LockedByOther(fd, layout.ProcessBase, ProcessSpan, &at)) {
        const off_t mark = at - layout.ProcessBase;
        const pid_t pid = static_cast<pid_t>(mark & ((off_t{1} << ProcessIdBits) - 1));
        // A process ID of another machine or namespace names another process here.
        if (static_cast<std::uint32_t>(mark >> ProcessIdBits) == Where() && Where() != 0) {
            const TProcessState state = ProcessStateOf(pid);
            MSeen.Process = state == TProcessState::None ? 0 : pid;
            MSeen.Stopped = state == TProcessState::Stopped;
        }
    }
}

void TSettingsLock::SetWriting(bool writing) {
    if (MFd >= 0)
        SetLock(MFd, LayoutOf(MRole).Writing, writing ? F_WRLCK : F_UNLCK);
}

void TSettingsLock::SetWaitingForProgram(bool waiting) {
    if (MFd >= 0)
        SetLock(MFd, LayoutOf(MRole).WaitingForProgram, waiting ? F_WRLCK : F_UNLCK);
}

void TSettingsLock::SetHoldingProgramLock(bool holding) {
    if (MFd >= 0)
        SetLock(MFd, LayoutOf(MRole).HoldsProgramLock, holding ? F_WRLCK : F_UNLCK);
}

void TSettingsLock::StartBeat() {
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
    const off_t first = LayoutOf(MRole).Beat;
    std::unique_lock<std::mutex> lock(MBeatLock);
    for (std::uint64_t count = 1;; ++count) {
        if (MBeatWake.wait_for(lock, std::chrono::milliseconds(BeatMilliseconds), [this] { return MStopBeat; }))
            return;
        const off_t next = count % 2 ? first + 1 : first;
        SetLock(MFd, next, F_WRLCK);
        SetLock(MFd, next == first ? first + 1 : first, F_UNLCK);
    }
}

TSettingsLock::~TSettingsLock() {
    // Closing the only descriptor of the description lets every lock go.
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

void TWatch::Look(TClock::time_point now, bool heldOn) {
    const TClock::duration step = std::min<TClock::duration>(now - MLast, MaximumStep);
    MLast = now;
    MWatched = heldOn ? MWatched + step : TClock::duration::zero();
}

TSettingsLockWait::TSettingsLockWait(const std::string& keyPath)
    : TSettingsLockWait(TSettingsFileName{SettingsFileName(keyPath)}) {}

TSettingsLockWait::TSettingsLockWait(TSettingsFileName file, bool writer, TLockRole role)
    : MFile(std::move(file)), MWriter(writer), MRole(role), MStart(TClock::now()), MStill(MStart), MStopped(MStart),
      MIdle(MStart) {}

void TSettingsLockWait::Closing() {
    MClosing = true;
    MIdle.Restart();
}

std::unique_ptr<TSettingsLock> TSettingsLockWait::Try() {
    auto lock = std::make_unique<TSettingsLock>(MFile, MWriter, MRole);
    const TClock::time_point now = TClock::now();
    if (lock->State() != TSettingsLock::TState::Busy) {
        MVerdict = TVerdict::None;
        return lock;
    }
    const TSettingsLock::TSeen& seen = lock->MSeen;
    // A new holder is watched from its own take on; one that shows no take
    // (an older build) from this waiter's first look.
    const bool sameHolder = MLooked && seen.Take == MTake;
    MLooked = true;
    MTake = seen.Take;
    MStill.Look(now, sameHolder && seen.Beat == MBeat);
    MBeat = seen.Beat;
    MStopped.Look(now, sameHolder && seen.Stopped);
    MIdle.Look(now, sameHolder && !seen.Writing && !seen.Stopped);

    TVerdict verdict = TVerdict::None;
    if (seen.Stopped &&
        MStopped.Reached(MClosing ? TSettingsLock::CloseStoppedMilliseconds : TSettingsLock::StoppedMilliseconds))
        verdict = TVerdict::Stopped;
    else if (seen.Process == 0 && MStill.Reached(TSettingsLock::StillMilliseconds))
        verdict = TVerdict::Stopped;
    else if (MClosing && MIdle.Reached(TSettingsLock::CloseIdleMilliseconds))
        verdict = seen.WaitingForProgram ? TVerdict::WaitsForProgram : TVerdict::NotWriting;
    else if (now - MStart >= std::chrono::milliseconds(TSettingsLock::WaitMilliseconds))
        verdict = TVerdict::TooLong;
    if (verdict == TVerdict::None)
        return nullptr;
    MVerdict = verdict;
    MGivenUpTake = seen.Take;
    MGivenUpProcess = seen.Process;
    MGivenUpHeldProgramLock = seen.HoldsProgramLock;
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
