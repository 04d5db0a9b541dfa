#pragma once

#include "foundation/CopyProtected.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

namespace Settings {

// The settings file itself, where a key path would name it.
struct TSettingsFileName {
    std::string Name;
};

// The rules of the settings locks, in one place. A writer of the settings
// takes the readers' update lock ("<file>.update-lock"), then Qt's lock
// ("<file>.lock", taken by QSettings while it reads, changes and writes).
// A waiter judges a holder by what it watched, look by look (TWatch): the
// process's state where this process truly sees it, else the holder's beat,
// each counted from the holder's own take, so that a busy machine, which
// slows a holder but never stops it, makes no holder look stopped. A process
// is seen only where /proc is this PID namespace's own (ProcessesVisible) and
// the holder's ID holds in this namespace on this boot; Qt's lock is held by
// the process at the ID its file names, of the host, machine and boot it
// names, while the file's flock is held, as a take of it that does not wait
// (let go at once) shows at each look, and that process is the one that
// holds it: it has the lock file open for writing, or, where its descriptors
// cannot be read, holds the flock as /proc/locks shows it (whatever its
// program file is called now), or, where /proc/locks lists no flock of the
// file (a FUSE file system that forwards locks), runs the program the file
// names as Qt judges it, or as the name the system gave it shows where its
// program file may not be read (QtLockHolder.h); else its holder is unseen:
// a program in a PID namespace of its own names an ID that may be another
// process's here, and one whose flock a look finds let go holds not. A
// process's PID namespace is judged by its status, which any user may read,
// so that another user's program is seen by its flock. Each look judges by
// what it reads then; what it keeps of a lock file and the process it names
// (by its ID and start: a process that took the ID since is another) only
// says where the next one reads first (the descriptor that showed the file,
// whose flock /proc/locks listed), so that a look costs the same however
// many files the holder has open, and the bounds below hold beside any
// holder.
//
// | holder, as a waiter sees it           | an ordinary write waits | a write at the end waits | named at the end |
// |---------------------------------------|-------------------------|--------------------------|------------------|
// | reader writing (from its take on)     | 60 s at most            | FinishWrites' 30 s       | reader writing   |
// | reader not writing (waits, or idles)  | 60 s at most            | 1 s                      | reader writing   |
// | reader waiting for a program's lock   | 60 s at most            | 1 s                      | that program     |
// | reader in state T                     | 3 s, then writes        | 1 s                      | reader stopped   |
// | reader unseen, beat still 10 beats    | 5 s, then writes        | the same                 | reader stopped   |
// | reader unseen, not writing            | as above                | 1 s                      | reader writing   |
// | program with Qt's lock, running       | 60 s at most            | 1 s                      | program writing  |
// | program with Qt's lock, in state T    | 3 s, then writes        | 1 s                      | program stopped  |
// | program unseen                        | 10 s, then writes       | 1 s                      | program writing  |
// | Qt's lock of the reader given up on   | none                    | none                     | (that reader)    |
// | the turn of the writers that gave up  | as a reader's lock      | as a reader's lock       | as a reader      |
//
// "reader writing": "Another reader is still writing the settings (it holds
// "<file>.update-lock")."; "reader stopped": "Another reader stopped while it
// was writing the settings (...)"; the program's the same with "Another
// program" and "<file>.lock". An unseen reader shows no process this one can
// see: it stands stopped once its beat stood still for StillBeats; one that
// does not write is given up on at the end after a second like any other.
// A reader that holds Qt's lock says so (a byte of the update lock), so that
// its Qt lock is given up on with it, whether its process is seen or not.
//
// Writers that gave up on the holder of Qt's lock write one at a time: they
// take turns on a lock of the update lock's file that starts at GivenUpByte
// and shows its holder as the update lock does (TLockRole::GivenUpTurn), so
// that a holder of the turn is judged by the rows above like a reader. They
// never write over a file that changed since they read it. A reader of an
// older build shows nothing in the turn but its lock: it is a reader unseen,
// not writing, given up on after 5 s (1 s at the end); it too checks, before
// it puts its new file in place, that the file did not change since it read
// it, and makes its change again if it did. A reader given up
// on as stopped never puts its older copy in place later: the waiter that
// gives up removes the holder's new file (named by its take; RemoveNewFiles),
// so that the holder's rename fails (or, on NFS, its write, flush or close
// fails with a stale handle) and it makes its change again to what stands
// there then. A program's own new file, or that of a reader of an older build
// (which shows no take), is not known and may still be put in place.

// Which lock of the update lock's file an object takes: the readers' update
// lock, or the turn of the writers that gave up on the holder of Qt's lock.
// Each has bytes of its own, laid out alike.
enum class TLockRole { Update, GivenUpTurn };

// The update lock, for the life of the object: an open-file-description
// lock on the first byte of its role in the lock file, which the system lets
// go when its holder ends, however it ends. The object takes the lock only
// when nobody holds it, and never waits: TSettingsLockWait waits. Locks live
// in the system's memory, so nothing the holder shows waiters waits for the
// disk:
// - its take: a lock at a far offset that names a number of its own take;
// - its process: a lock whose offset names its process ID and where that ID
//   holds (the boot and PID namespace), so that a waiter of the same
//   machine and namespace reads the process's state; none where /proc is
//   not this namespace's own;
// - its beat: a thread of its own moves a lock from the role's second byte
//   to its third and back every BeatMilliseconds;
// - its work: a lock on the fifth byte while it writes (from its take on,
//   but while it waits for a program's lock, which the sixth byte says);
//   the seventh says that it holds Qt's lock.
// Without the lock (a folder that takes no file, a holder given up on) the
// work goes on unguarded, as a single program's would. When the beat's
// thread cannot start, the lock is let go and the caller's signal mask
// restored before the failure goes on.
class TSettingsLock : public TCopyProtected {
public:
    static constexpr int WaitMilliseconds = 60000;
    static constexpr int BeatMilliseconds = 500;
    // A holder seen stopped by its process's state that long is given up on.
    static constexpr int StoppedMilliseconds = 3000;
    // A holder whose process cannot be seen: beats its beat stood still.
    static constexpr int StillBeats = 10;
    static constexpr int StillMilliseconds = StillBeats * BeatMilliseconds;
    // A program's lock whose holder cannot be seen, held that long, is given up on.
    static constexpr int ProgramUnseenMilliseconds = 10000;
    // At the end of the program: how long a stopped holder, and one that
    // does not write, is waited for.
    static constexpr int CloseStoppedMilliseconds = 1000;
    static constexpr int CloseIdleMilliseconds = 1000;

    enum class TState {
        Held,
        // Nobody to wait for: no lock file, or a holder given up on.
        Unguarded,
        // Another holder keeps it.
        Busy,
    };

    // Writer: the holder is at work from its take on.
    explicit TSettingsLock(const std::string& keyPath);
    explicit TSettingsLock(const TSettingsFileName& file, bool writer = false, TLockRole role = TLockRole::Update);
    ~TSettingsLock() override;

    TState State() const { return MState; }
    bool IsHeld() const { return MState == TState::Held; }
    // Says to waiters whether the holder is at work on its write now, or
    // waits for a program's lock.
    void SetWriting(bool writing);
    void SetWaitingForProgram(bool waiting);
    // Says to waiters that the holder holds Qt's lock, which is given up on
    // with the holder.
    void SetHoldingProgramLock(bool holding);
    // The lock file's name; empty when the key path names no settings file.
    const std::string& LockFile() const { return MLockFile; }
    // The number of this take, which names the holder's new settings file.
    std::uint32_t Take() const { return MTake; }

private:
    friend class TSettingsLockWait;

    int MFd = -1;
    TLockRole MRole = TLockRole::Update;
    TState MState = TState::Unguarded;
    std::string MFile;
    std::string MLockFile;
    std::uint32_t MTake = 0;

    // What a waiter saw of another holder.
    struct TSeen {
        // Where its beat stood: 1 or 2, 0 for neither.
        int Beat = 0;
        bool Writing = false, WaitingForProgram = false, HoldsProgramLock = false;
        // Its take's number; 0 when it shows none (an older build, or the
        // moment of its take).
        std::uint32_t Take = 0;
        // Its process ID where this process can see it, else 0; and whether
        // that process stands stopped.
        pid_t Process = 0;
        bool Stopped = false;
    } MSeen;

    std::thread MBeat;
    std::mutex MBeatLock;
    std::condition_variable MBeatWake;
    bool MStopBeat = false;

    void Take(const std::string& file, bool writer);
    void Look(int fd);
    void StartBeat();
    void Beat();
};

// Starts the beat's thread; a test puts one in that fails or is slow.
using TThreadStarter = std::thread (*)(std::function<void()> run);
void SetBeatThreadStarter(TThreadStarter starter);

// Whether holders show their process to waiters (on by default); a test
// turns it off to play holders whose process cannot be seen, as from
// another machine or PID namespace.
void SetHoldersShowTheirProcess(bool show);

// How long a waiter watched a holder hold on, look by look: each look adds
// the time since the one before, at most MaximumStep, so that a waiter that
// was itself held up between two looks (a busy machine) never takes its own
// pause for the holder's.
class TWatch {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr auto MaximumStep = std::chrono::milliseconds(100);

    explicit TWatch(TClock::time_point start = TClock::now()) : MLast(start) {}
    // A look at now: the time since the last one counts when what is watched
    // held on all along, else the watch starts again.
    void Look(TClock::time_point now, bool heldOn);
    void Restart() { MWatched = TClock::duration::zero(); }
    bool Reached(int milliseconds) const { return MWatched >= std::chrono::milliseconds(milliseconds); }

private:
    TClock::time_point MLast;
    TClock::duration MWatched{};
};

// Waits for the settings lock in steps: each Try takes the lock when it is
// free, gives up on the holder by the table above (the lock it answers is
// then Unguarded, and GaveUp says why), and otherwise answers null: try
// again later.
class TSettingsLockWait {
public:
    enum class TVerdict {
        None,
        // The holder stands stopped, or its beat stood still for StillBeats.
        Stopped,
        // At the end: a holder that does not write, or waits for a program's lock.
        NotWriting,
        WaitsForProgram,
        // WaitMilliseconds ran out.
        TooLong,
    };

    explicit TSettingsLockWait(const std::string& keyPath);
    // Writer: a lock taken is at work from its take on.
    explicit TSettingsLockWait(TSettingsFileName file, bool writer = false, TLockRole role = TLockRole::Update);
    std::unique_ptr<TSettingsLock> Try();

    // The waiter is about to end: from now on the rules of the end hold,
    // and what it watched of a holder that does not write counts anew.
    void Closing();
    TVerdict GaveUp() const { return MVerdict; }
    // The holder given up on: its take and, where this process sees it, its process.
    std::uint32_t GivenUpTake() const { return MGivenUpTake; }
    pid_t GivenUpProcess() const { return MGivenUpProcess; }
    // Whether the holder given up on said that it held Qt's lock.
    bool GivenUpHeldProgramLock() const { return MGivenUpHeldProgramLock; }

private:
    TSettingsFileName MFile;
    bool MWriter = false;
    TLockRole MRole = TLockRole::Update;
    bool MClosing = false;
    TWatch::TClock::time_point MStart;
    bool MLooked = false;
    std::uint32_t MTake = 0;
    int MBeat = -1;
    TWatch MStill, MStopped, MIdle;
    TVerdict MVerdict = TVerdict::None;
    std::uint32_t MGivenUpTake = 0;
    pid_t MGivenUpProcess = 0;
    bool MGivenUpHeldProgramLock = false;
};

// Whether /proc shows the processes of this PID namespace: it is the
// namespace's own when "/proc/self" names this process's ID. In a PID
// namespace that kept the /proc of its parent, a process ID read there names
// another process.
bool ProcessesVisible();
// Whether Pid names a process of this PID namespace that /proc shows, as its
// status says (which any user may read).
bool InThisPidNamespace(pid_t pid);

// The state of a process of this machine and PID namespace, as the system
// shows it: none (there is no such process, or /proc does not show this
// namespace's processes), running, or stopped (state T or t); and when it
// started (in clock ticks since the boot), which tells it from a process
// that took its ID after it ended; and the name the system gave it when it
// started its program (the first 15 bytes of the program file's name),
// which any user may read.
enum class TProcessState { None, Running, Stopped };
struct TProcessStat {
    TProcessState State = TProcessState::None;
    std::uint64_t Start = 0;
    std::string Name;
};
TProcessStat ProcessStatOf(pid_t pid);
inline TProcessState ProcessStateOf(pid_t pid) { return ProcessStatOf(pid).State; }
inline bool ProcessStopped(pid_t pid) { return ProcessStateOf(pid) == TProcessState::Stopped; }

// Sets (F_WRLCK) or clears (F_UNLCK) an open-file-description lock on one byte
// of fd without waiting; false when another description holds it.
bool SetLock(int fd, off_t byte, short type);

// The update lock file's byte on which writers that gave up on the holder of
// Qt's lock take turns: the first of TLockRole::GivenUpTurn's bytes.
inline constexpr off_t GivenUpByte = 8;

} // namespace Settings
