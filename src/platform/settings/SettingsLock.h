#pragma once

#include "foundation/CopyProtected.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Settings {

// Keeps other processes out of a read, change and write of the settings file
// that holds a key path, for the life of the object: an open-file-description
// lock on a file beside it ("<settings file>.update-lock"), which the system
// lets go when its holder ends, however it ends. Qt's own lock of the file
// guards only one write, not what was read before it.
//
// While it holds the lock, a holder beats: a thread of its own rewrites a
// counter in the lock file every BeatMilliseconds. A holder whose beat moves is
// at work and is waited for, however slow the disk, up to WaitMilliseconds in
// all; one whose beat has stood still for StoppedMilliseconds is stopped (a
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

    enum class TWait {
        // As long as the holder is at work, up to WaitMilliseconds.
        WhileAtWork,
        // Not at all: the lock is taken only when nobody holds it.
        Never,
    };

    enum class TState {
        Held,
        // Nobody to wait for: no lock file, or a holder that does not beat.
        Unguarded,
        // Another holder at work keeps it: with TWait::Never, or given up on request.
        Busy,
    };

    // The wait ends early, Busy, once giveUp (when given) turns true.
    explicit TSettingsLock(const std::string& keyPath, TWait wait = TWait::WhileAtWork,
                           const std::atomic<bool>* giveUp = nullptr);
    ~TSettingsLock() override;

    TState State() const { return MState; }
    bool IsHeld() const { return MState == TState::Held; }
    // The lock file's name; empty when the key path names no settings file.
    const std::string& LockFile() const { return MLockFile; }

private:
    int MFd = -1;
    TState MState = TState::Unguarded;
    std::string MFile;
    std::string MLockFile;
    // The settings file's time stamp when the lock was taken, -1 for none.
    std::int64_t MStamp = -1;

    std::thread MBeat;
    std::mutex MBeatLock;
    std::condition_variable MBeatWake;
    bool MStopBeat = false;

    void StartBeat();
    void Beat();
};

} // namespace Settings
