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

// Who holds the lock of Qt's settings class, judged at each look from what
// that look reads, never from what an earlier one found. The holder is the
// process at the ID the lock file names (a line each: process ID, program
// name, host name, machine ID, boot ID; the last two may be missing), of
// this machine and boot and in this PID namespace as its status shows (which
// any user may read, where /proc shows it: mounted with hidepid=2, /proc
// hides other users' processes, and their holder is unseen; a program in a
// PID namespace of its own names its ID there, which may be another
// process's here), that holds the file's flock. Each look reads, through one
// descriptor of the lock file opened read-only and closed before it ends:
// - the file's text; the process's status and its stat (its state, which
//   tells whether it stands stopped, its start, and the name the system
//   gave it);
// - the file's flock, by a take that does not wait: Qt's holder takes it
//   (exclusive) after it made the file and before it writes its ID there,
//   and keeps it until it lets go, so a take that succeeds shows the lock
//   let go, and the process holds not;
// - where the take fails as beside a holder (or for another cause: the file
//   system takes no flock), whether that holder is the process:
//   - where its descriptors can be read (not another user's): it has the
//     lock file open for writing, as Qt's holder has (that file by device
//     and inode, also where the name it opened shows as deleted: a FUSE file
//     system may drop a name and name the file again). The descriptor that
//     showed the file last is read first; where it shows it no longer
//     (closed, moved, another file), all of them. A descriptor that cannot
//     be read but for the process ending cannot tell;
//   - else, where /proc/locks lists a flock of the file: it holds that flock;
//   - else (a FUSE file system that forwards locks to its server): it runs
//     the program the file names, as Qt judges it, by its program file (one
//     replaced since it started counts), or, where that may not be read
//     (another user's), by the name the system gave it.
// Its descriptors or its flock show the holder whatever its program file is
// called now. Any other holder is unseen, and one that holds not as well.
//
// What a look keeps, for a lock file (device, inode, time of its last change)
// and the process it names (ID and start, so that a process that took the ID
// since is another), only says where the next look reads first: the
// descriptor that showed the file, and whose flock /proc/locks (which lists
// every lock of the machine) listed, or that it listed none. The listing is
// kept while each look finds the flock held, and read again where it named
// another process; whose a held flock is changes only with a take between two
// looks, where the one holder let go and another took the flock of the same
// file (Qt takes the flock of a lock file that stands only to remove it). So
// a look costs the same whatever else the holder has open and whatever other
// locks the machine holds (bench/SettingsLockBench.cpp: 55 to 80 µs beside a
// holder of few descriptors or of 10,000, of which the take of the flock is 1
// to 3 µs), but the first after its descriptor moved, which reads all of them
// (58 ms for 10,000), and each look at a process that has no descriptor of
// the file while another holds its flock, which reads all of them to show it.
//
// The look's take of the flock is shared, so that looks never meet each
// other, and let go at once: only a take of the file's flock by another
// process can meet it, and a holder of Qt's lock takes one only on a file
// it made and has not written its ID into, which no look takes. Qt's removal
// of a stale lock file (its flock taken, then the file removed) that meets
// it fails for that moment: QLockFile::tryLock answers "held" then, as it
// does while the file stands, and tries again within its timeout (QSettings
// waits with none).
//
// File systems: the take meets the holder's flock where the file system keeps
// flocks for this machine. A FUSE file system that keeps flocks in the kernel
// (one that takes none itself) keeps them per mount: holders through the same
// mount are met and listed in /proc/locks as on a local disk; a holder
// through another mount of the same files, or the folder below the mount,
// holds a flock no look meets: it is judged let go, and given up on after the
// table's 10 s. One that forwards flocks to its server (bindfs
// --enable-lock-forwarding, clients of network file systems that forward
// locks) forwards the look's take too, which then meets the holder's flock as
// far as the server keeps it from other takers (a server that grants every
// flock shows every holder let go); /proc/locks lists no flock there, so that
// the holder's descriptors or its program tell whose it is.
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
