#pragma once

#include "foundation/CopyProtected.h"

#include <cstdint>
#include <string>

namespace Settings {

// Keeps other processes out of a read, change and write of the settings file
// that holds a key path, for the life of the object: an open-file-description
// lock on a file beside it ("<settings file>.update-lock"), which the system
// lets go when its holder ends, however it ends. Qt's own lock of the file
// guards only one write, not what was read before it.
//
// A holder that is at work is waited for, however slow the disk, up to
// WaitMilliseconds in all; a holder that stands stopped (a stopped process
// never lets go) only StoppedMilliseconds. The holder names its process in
// the lock file for that. Without the lock (a folder that takes no file, a
// holder that does not let go) the work goes on unguarded, as a single
// program's would. A file written under the lock is left with a later time
// stamp than it had, so that every reader sees it changed.
class TSettingsLock : public TCopyProtected {
public:
    static constexpr int WaitMilliseconds = 60000;
    static constexpr int StoppedMilliseconds = 3000;

    explicit TSettingsLock(const std::string& keyPath);
    ~TSettingsLock() override;

    bool IsHeld() const { return MFd >= 0; }

private:
    int MFd = -1;
    std::string MFile;
    // The settings file's time stamp when the lock was taken, -1 for none.
    std::int64_t MStamp = -1;
};

} // namespace Settings
