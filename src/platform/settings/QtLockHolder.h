#pragma once

#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace Settings {

// A lock file as the disk shows it: a new take of Qt's lock writes a new
// file, so that the same device, inode and time of its last change tell the
// same take.
struct TLockFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::int64_t Modified = 0;
    bool operator==(const TLockFileIdentity&) const = default;
};
TLockFileIdentity LockFileIdentityOf(const struct stat& info);

// Who holds the lock of Qt's settings class, judged from what its lock file
// says (a line each: process ID, program name, host name, machine ID, boot
// ID; the last two may be missing) and from what shows who truly holds it.
// The holder is the process at the ID the file names, of this machine and
// boot and in this PID namespace as its status shows (which any user may
// read; a program in a PID namespace of its own names its ID there, which
// may be another process's here), where
// - its descriptors can be read (not another user's): it has the lock file
//   open for writing, as Qt's holder keeps it from its take until it lets go
//   (that file by device and inode, also where the name it opened shows as
//   deleted: a FUSE file system may drop a name and name the file again);
//   a descriptor that cannot be read but for the process ending cannot tell;
// - else, where /proc/locks lists a flock of the lock file: it holds that flock;
// - else (a file system that keeps its locks to its server, as FUSE file
//   systems that forward locks do): it runs the program the file names, as
//   Qt judges it (a program file replaced since it started counts).
// Its descriptors or its flock show the holder whatever its program file is
// called now. Any other holder is unseen. A look reads the holder's state
// each time, but its descriptors and /proc/locks (which lists every lock of
// the machine) only once for a lock file and the process it names (by its ID
// and start, so that a process that took the ID since is another): later
// looks read the one descriptor that showed the file, so that a look costs
// the same whatever else the holder has open.
struct TQtLockHolder {
    // The process ID the file names; 0 where it names none.
    std::int64_t Pid = 0;
    bool Seen = false, Stopped = false;
};

TQtLockHolder QtLockHolderOf(const std::string& lockFile);

// Whether the holder's descriptors are read (on by default); a test turns it
// off to play a holder whose descriptors this process may not read, as
// another user's.
void SetHolderDescriptorsRead(bool read);

// How a holder's descriptor is asked what file it shows (stat by default);
// a test puts in one that fails, as a file system that no longer answers.
using TDescriptorStat = int (*)(const char* path, struct stat* info);
void SetHolderDescriptorStat(TDescriptorStat stat);

// How many links of holders' descriptors this process read: a test tells by
// it that a look does not read every descriptor of its holder.
std::uint64_t HolderDescriptorLinksRead();

} // namespace Settings
