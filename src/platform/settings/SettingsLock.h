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

// Keeps other processes out of a read, change and write of the settings file
// that holds a key path, for the life of the object: an open-file-description
// lock on the first byte of a file beside it ("<settings file>.update-lock"),
// which the system lets go when its holder ends, however it ends. The object
// takes the lock only when nobody holds it, and never waits:
// TSettingsLockWait waits.
//
// While it holds the lock, a holder beats: a thread of its own moves a lock
// from the file's second byte to its third and back every BeatMilliseconds.
// Locks live in the system's memory, so a beat never waits for the disk,
// however busy it is. A holder whose beat moves is at work and is waited
// for, up to WaitMilliseconds in all; one whose beat has stood still for
// StoppedMilliseconds is stopped (a stopped process never lets go) or no
// reader, and is given up on. A holder at work on its own write (SetWriting:
// from taking the lock on, but while it waits for another program) says so
// with a lock on the file's fifth byte, so that a reader about to end tells a
// write under way, which it waits for, from a holder that waits itself or
// does nothing. No process ID is involved, so a holder in
// another PID namespace (a container sharing the home folder) is told apart
// as well. Without the lock (a folder that takes no file, a holder given up
// on) the work goes on unguarded, as a single program's would. When the
// beat's thread cannot start, the lock is let go and the caller's signal
// mask restored before the failure goes on.

class TSettingsLock : public TCopyProtected {
public:
    static constexpr int WaitMilliseconds = 60000;
    static constexpr int StoppedMilliseconds = 3000;
    static constexpr int BeatMilliseconds = 500;

    enum class TState {
        Held,
        // Nobody to wait for: no lock file, or a holder given up on.
        Unguarded,
        // Another holder keeps it.
        Busy,
    };

    explicit TSettingsLock(const std::string& keyPath);
    explicit TSettingsLock(const TSettingsFileName& file);
    ~TSettingsLock() override;

    TState State() const { return MState; }
    bool IsHeld() const { return MState == TState::Held; }
    // Says to waiters whether the holder is at work on its write now.
    void SetWriting(bool writing);
    // The lock file's name; empty when the key path names no settings file.
    const std::string& LockFile() const { return MLockFile; }

private:
    friend class TSettingsLockWait;

    int MFd = -1;
    TState MState = TState::Unguarded;
    std::string MFile;
    std::string MLockFile;
    // Where another holder's beat stood: 1 or 2, 0 for neither; whether it was writing.
    int MBeatSeen = 0;
    bool MWritingSeen = false;

    std::thread MBeat;
    std::mutex MBeatLock;
    std::condition_variable MBeatWake;
    bool MStopBeat = false;

    void Take(const std::string& file);
    void StartBeat();
    void Beat();
};

// Starts the beat's thread; a test puts one in that fails.
using TThreadStarter = std::thread (*)(std::function<void()> run);
void SetBeatThreadStarter(TThreadStarter starter);

// Waits for the settings lock in steps: each Try takes the lock when it is
// free, gives up on the holder as said above (the lock it answers is then
// Unguarded), and otherwise answers null: try again later. A beat counts as
// standing still only for the time this waiter watched it: a waiter that was
// itself held up between two tries does not take that pause for the holder's.
class TSettingsLockWait {
public:
    using TDuration = std::chrono::steady_clock::duration;

    explicit TSettingsLockWait(const std::string& keyPath);
    explicit TSettingsLockWait(TSettingsFileName file);
    std::unique_ptr<TSettingsLock> Try();

    // For a waiter about to end, which waits for a write under way only:
    // how long it watched the holder's beat stand still, and how long it
    // watched a holder that was not writing since the last RestartWatch.
    TDuration StillWatched() const { return MStill; }
    TDuration IdleWatched() const { return MIdle; }
    void RestartWatch() { MIdle = TDuration::zero(); }

private:
    TSettingsFileName MFile;
    std::chrono::steady_clock::time_point MStart;
    int MBeat = -1;
    std::chrono::steady_clock::time_point MLastTry;
    TDuration MStill{}, MIdle{};
};

// Sets (F_WRLCK) or clears (F_UNLCK) an open-file-description lock on one byte
// of fd without waiting; false when another description holds it.
bool SetLock(int fd, off_t byte, short type);

} // namespace Settings
