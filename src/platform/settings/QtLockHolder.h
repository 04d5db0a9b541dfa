#pragma once

#include <cstdint>
#include <string>

namespace Settings {

// Who holds the lock of Qt's settings class, judged as Qt judges it from what
// its lock file says (a line each: process ID, program name, host name,
// machine ID, boot ID; the last two may be missing) and by who truly holds
// it: a process this one sees, of this machine and boot, in this PID
// namespace, running the program the file names (a program file replaced
// since it started counts as that program, as for Qt), and holding the lock
// file's flock as /proc/locks shows it. Any other holder is unseen: its
// process ID names another process here, or none (a program in a PID
// namespace of its own names its ID there, which may be that of another
// process here, even one of the same program).
struct TQtLockHolder {
    // The process ID the file names; 0 where it names none.
    std::int64_t Pid = 0;
    bool Seen = false, Stopped = false;
};

TQtLockHolder QtLockHolderOf(const std::string& lockFile);

} // namespace Settings
