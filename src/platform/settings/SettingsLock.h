#pragma once

#include "foundation/CopyProtected.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Settings {

// Keeps other processes out of a read, change and write of the settings file
// that holds a key path, for the life of the object: an open-file-description
// lock on a file beside it ("<settings file>.update-lock"), which the system
// lets go when its holder ends, however it ends. Qt's own lock of the file
// guards only one write, not what was read before it. The object takes the
// lock only when nobody holds it, and never waits: TSettingsLockWait waits.
//
// While it holds the lock, a holder beats: a thread of its own rewrites a
// counter in the lock file every BeatMilliseconds. A holder whose beat moves
// is at work and is waited for, however slow the disk, up to WaitMilliseconds
// in all; one whose beat has stood still for StoppedMilliseconds is stopped (a
// stopped process never lets go) or no reader, and is given up on. Nothing in
// the file is taken as a process of this system, so a holder in another PID
// namespace (a container sharing the home folder) is told apart as well.
// Without the lock (a folder that takes no file, a holder given up on) the
// work goes on unguarded, as a single program's would. A file written under
// the lock is left with a later time stamp than it had, so that every reader
// sees it changed.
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
    ~TSettingsLock() override;

    TState State() const { return MState; }
    bool IsHeld() const { return MState == TState::Held; }
    // The lock file's name; empty when the key path names no settings file.
    const std::string& LockFile() const { return MLockFile; }

private:
    friend class TSettingsLockWait;

    int MFd = -1;
    TState MState = TState::Unguarded;
    std::string MFile;
    std::string MLockFile;
    // The settings file's time stamp when the lock was taken, -1 for none.
    std::int64_t MStamp = -1;
    // What the lock file held while another holder kept it.
    std::string MBeatSeen;

    std::thread MBeat;
    std::mutex MBeatLock;
    std::condition_variable MBeatWake;
    bool MStopBeat = false;

    void StartBeat();
    void Beat();
};

// Waits for the settings lock in steps, so that a thread that must not block
// (the window thread) can wait: each Try takes the lock when it is free, gives
// up on the holder as said above (the lock it answers is then Unguarded), and
// otherwise answers null: try again later.
class TSettingsLockWait {
public:
    explicit TSettingsLockWait(std::string keyPath);
    std::unique_ptr<TSettingsLock> Try();

private:
    std::string MKeyPath;
    std::chrono::steady_clock::time_point MStart;
    std::string MBeat;
    std::chrono::steady_clock::time_point MBeaten;
};

} // namespace Settings
