#include "platform/settings/QtLockHolder.h"

#include "platform/settings/SettingsLock.h"

#include <QByteArray>
#include <QString>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {
namespace {

// Qt's lock file holds a few short lines; what lies beyond them is not read.
constexpr std::size_t LockFileBytes = 4096;

std::atomic<bool> DescriptorsRead{true};
std::atomic<TDescriptorStat> DescriptorStat{&::stat};

// A path as /proc shows it, without what it adds where the name was removed.
std::string_view WithoutDeletedMark(std::string_view path) {
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted))
        path.remove_suffix(deleted.size());
    return path;
}

// Calls onLine with each line of a file of /proc, as far as it fits in the
// buffer (the lines read here are far shorter), until it answers true;
// whether one did.
template <class F>
bool AnyLine(const std::string& file, F onLine) {
    std::FILE* in = std::fopen(file.c_str(), "re");
    if (!in)
        return false;
    char line[512];
    bool found = false, atStart = true;
    while (!found && std::fgets(line, sizeof line, in)) {
        // The rest of a line longer than the buffer is no line of its own.
        const bool start = atStart;
        atStart = std::strchr(line, '\n') != nullptr;
        found = start && onLine(static_cast<const char*>(line));
    }
    std::fclose(in);
    return found;
}

// What shows whether a process holds Qt's lock, beside what its file says.
enum class TProof { Holds, HoldsNot, None };

// Whether a read of the holder's descriptors failed because the descriptor
// or the process is gone; any other failure (another user's process, a file
// system that no longer answers) cannot tell.
bool Gone(int error) { return error == ENOENT || error == ESRCH; }

// Whether a descriptor of Pid that shows the lock file is open for writing,
// as /proc/PID/fdinfo says.
TProof OpenForWriting(pid_t pid, const char* descriptor) {
    std::optional<bool> writing;
    errno = 0;
    AnyLine("/proc/" + std::to_string(pid) + "/fdinfo/" + descriptor, [&](const char* line) {
        unsigned flags = 0;
        if (std::sscanf(line, "flags: %o", &flags) != 1)
            return false;
        writing = (flags & O_ACCMODE) != O_RDONLY;
        return true;
    });
    if (!writing)
        return Gone(errno) ? TProof::HoldsNot : TProof::None;
    return *writing ? TProof::Holds : TProof::HoldsNot;
}

// Whether Pid has File open for writing at a descriptor, as the holder of
// Qt's lock keeps it from its take until it lets go, while any other process
// only reads it. The descriptor shows the file by its device and inode, also
// where the name the holder opened shows as deleted: a FUSE file system may
// drop a name and name the same file again on a busy machine.
TProof HasOpenAt(pid_t pid, const char* descriptor, const struct stat& file) {
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + descriptor;
    struct stat info {};
    if (DescriptorStat.load()(link.c_str(), &info) != 0)
        return Gone(errno) ? TProof::HoldsNot : TProof::None;
    if (info.st_dev != file.st_dev || info.st_ino != file.st_ino)
        return TProof::HoldsNot;
    return OpenForWriting(pid, descriptor);
}

std::atomic<std::uint64_t> LinksRead{0};

// What the descriptors of Pid show: the one at which it has the lock file
// (named Name) open for writing, or that none has it, or nothing (its
// descriptors cannot be read, as another user's, or one that might be the
// lock file cannot).
struct THeldAt {
    TProof Proof = TProof::None;
    int Descriptor = -1;
};

THeldAt FindHeldAt(pid_t pid, const struct stat& file, const std::string& name) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
    DIR* descriptors = ::opendir(folder.c_str());
    if (!descriptors)
        return {Gone(errno) ? TProof::HoldsNot : TProof::None};
    const std::string ending = "/" + name;
    bool unsure = false;
    THeldAt held{TProof::HoldsNot};
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(descriptors);
        if (!entry) {
            unsure = unsure || (errno != 0 && !Gone(errno));
            break;
        }
        if (entry->d_name[0] == '.')
            continue;
        // Only a file of the lock file's name is asked for what it is: that
        // asks its file system, which may be a slow one.
        LinksRead.fetch_add(1, std::memory_order_relaxed);
        char target[4096];
        const ssize_t length = ::readlink((folder + entry->d_name).c_str(), target, sizeof target);
        if (length < 0) {
            unsure = unsure || !Gone(errno);
            continue;
        }
        if (!WithoutDeletedMark(std::string_view(target, static_cast<std::size_t>(length))).ends_with(ending))
            continue;
        const TProof proof = HasOpenAt(pid, entry->d_name, file);
        unsure = unsure || proof == TProof::None;
        if (proof == TProof::Holds) {
            held = {TProof::Holds, std::atoi(entry->d_name)};
            break;
        }
    }
    ::closedir(descriptors);
    return held.Proof == TProof::Holds || !unsure ? held : THeldAt{};
}

// The file open at a descriptor as /proc/locks names it: the device of its
// file system, that of the mount it was opened through (which stat does not
// always give: on btrfs it names the subvolume), and its inode.
struct TLockedFile {
    unsigned Major = 0, Minor = 0;
    unsigned long long Inode = 0;
};

std::optional<TLockedFile> LockedFileOf(int fd) {
    struct stat info {};
    int mount = -1;
    if (::fstat(fd, &info) != 0 || !AnyLine("/proc/self/fdinfo/" + std::to_string(fd), [&](const char* line) {
            return std::sscanf(line, "mnt_id: %d", &mount) == 1;
        }))
        return std::nullopt;
    TLockedFile file;
    file.Inode = info.st_ino;
    if (!AnyLine("/proc/self/mountinfo", [&](const char* line) {
            int id = -1;
            return std::sscanf(line, "%d %*d %u:%u", &id, &file.Major, &file.Minor) == 3 && id == mount;
        }))
        return std::nullopt;
    return file;
}

// The process that /proc/locks lists as holding the flock of the file open
// at fd, by its ID in the PID namespace whose /proc it is ("->" before the
// kind marks a waiter); 0 where it lists none (a file system that keeps its
// locks to its server, as FUSE file systems that forward locks do).
pid_t ListedFlockHolder(int fd) {
    const std::optional<TLockedFile> file = LockedFileOf(fd);
    pid_t listed = 0;
    if (file)
        AnyLine("/proc/locks", [&](const char* line) {
            char kind[16];
            int holder = 0;
            unsigned major = 0, minor = 0;
            unsigned long long inode = 0;
            if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &holder, &major, &minor, &inode) != 5 ||
                std::strcmp(kind, "FLOCK") != 0 || major != file->Major || minor != file->Minor || inode != file->Inode)
                return false;
            listed = holder;
            return true;
        });
    return listed;
}

// Whether anyone holds the flock of the file open at fd, as a take of it
// that does not wait shows: a shared take, which fails while anyone holds the
// file's exclusive flock (as Qt's holder does from before it writes its ID
// into the file until it lets go) and never while another look holds its
// own; where it succeeds, it is let go at once. "Unknown" where the file
// system takes no flock.
enum class TFlock { Held, Free, Unknown };

TFlock FlockOf(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return TFlock::Free;
    }
    return errno == EWOULDBLOCK ? TFlock::Held : TFlock::Unknown;
}

// A lock file (by device, inode and time of its last change) and the process
// it names (by ID and start, which tells it from a process that took the ID
// after it ended).
struct TNamed {
    TLockFileIdentity File;
    pid_t Pid = 0;
    std::uint64_t Start = 0;
    bool operator==(const TNamed&) const = default;
};

// What looks found of a lock file and the process it names, which only says
// where the next look reads first, never what it finds there: the descriptor
// at which the process last showed the file open for writing, and whose
// flock /proc/locks (which lists every lock of the machine) last listed, 0
// for none (a file system that forwards its locks to its server). A look
// whose take of the flock succeeds, or fails for another cause than a
// holder, forgets the listing.
struct TFound {
    TNamed Named;
    int Descriptor = -1;
    std::optional<pid_t> Listed;
};

class TFoundOnce {
public:
    // What was found of Named; nothing where the last look saw another file or process.
    TFound Of(const TNamed& named) {
        const std::lock_guard<std::mutex> guard(MLock);
        return MFound.Named == named ? MFound : TFound{named, -1, std::nullopt};
    }
    void Keep(const TFound& found) {
        const std::lock_guard<std::mutex> guard(MLock);
        MFound = found;
    }

private:
    std::mutex MLock;
    TFound MFound;
};

TFoundOnce FoundOnce;

// Whether the process Named holds Qt's lock, from what this look reads:
// the file's flock decides whether anyone holds it; its descriptors, else
// /proc/locks, tell whether that is the process (None: neither can tell).
TProof ProofOf(int fd, const struct stat& file, const TNamed& named, const std::string& name) {
    TFound found = FoundOnce.Of(named);
    const TFlock probe = FlockOf(fd);
    if (probe != TFlock::Held)
        found.Listed.reset();
    if (probe == TFlock::Free) {
        FoundOnce.Keep(found);
        return TProof::HoldsNot;
    }
    if (DescriptorsRead) {
        // First the descriptor that showed the file last; where it shows it
        // no longer (closed, moved, another file) or none did, all of them.
        TProof proof = TProof::HoldsNot;
        if (found.Descriptor >= 0 &&
            (proof = HasOpenAt(named.Pid, std::to_string(found.Descriptor).c_str(), file)) == TProof::Holds)
            return proof;
        if (proof == TProof::HoldsNot) {
            const THeldAt held = FindHeldAt(named.Pid, file, name);
            found.Descriptor = held.Proof == TProof::Holds ? held.Descriptor : -1;
            FoundOnce.Keep(found);
            if (held.Proof != TProof::None)
                return held.Proof;
        }
    }
    // Whose flock it is changes while the flock stays held only with a take
    // between two looks, after the holder let go (Qt takes the flock of a
    // lock file that stands only to remove it): a listing of the process the
    // file names, or of none, holds while each look finds the flock held; one
    // of another process is read again.
    if (!found.Listed || (*found.Listed != 0 && *found.Listed != named.Pid)) {
        found.Listed = ListedFlockHolder(fd);
        FoundOnce.Keep(found);
    }
    if (*found.Listed == 0)
        return TProof::None;
    return *found.Listed == named.Pid ? TProof::Holds : TProof::HoldsNot;
}

// Whether Pid runs the program a lock file names, as Qt judges it: by the
// file it runs (one replaced or removed since it started still counts), or,
// where that may not be read (another user's process), by the name the system
// gave the process when it started its program (the first 15 bytes of the
// name of the file it started), which anyone may read.
bool RunsProgram(pid_t pid, std::string_view program, const std::string& processName) {
    const std::string named = std::filesystem::path(std::string(program)).filename().string();
    std::error_code error;
    const std::string running = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
    if (!error)
        return std::filesystem::path(std::string(WithoutDeletedMark(running))).filename().string() == named;
    constexpr std::size_t ProcessNameBytes = 15;
    return (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) &&
           !processName.empty() && processName == named.substr(0, ProcessNameBytes);
}

} // namespace

TLockFileIdentity LockFileIdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

void SetHolderDescriptorsRead(bool read) { DescriptorsRead = read; }

void SetHolderDescriptorStat(TDescriptorStat stat) { DescriptorStat = stat ? stat : &::stat; }

std::uint64_t HolderDescriptorLinksRead() { return LinksRead.load(); }

TQtLockHolder QtLockHolderOf(const std::string& lockFile) {
    TQtLockHolder holder;
    // What the file says and who holds it are judged by one descriptor: a
    // lock file put in place meanwhile is judged at the next look.
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return holder;
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } closer{fd};
    char buffer[LockFileBytes];
    std::size_t length = 0;
    for (ssize_t got = 1; got > 0 && length < sizeof buffer;) {
        got = ::read(fd, buffer + length, sizeof buffer - length);
        length += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    std::string_view text(buffer, length);
    std::string_view pid, name, host, machine, boot;
    for (std::string_view* line : {&pid, &name, &host, &machine, &boot}) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        *line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    const auto [end, failure] = std::from_chars(pid.data(), pid.data() + pid.size(), holder.Pid);
    if (failure != std::errc() || end != pid.data() + pid.size() || holder.Pid <= 0 ||
        holder.Pid > std::numeric_limits<pid_t>::max())
        return holder;
    bool sameMachine = host.empty() || host == QSysInfo::machineHostName().toStdString();
    if (const QByteArray ours = QSysInfo::machineUniqueId(); !machine.empty() && !ours.isEmpty())
        sameMachine = machine == ours.toStdString();
    const pid_t process = static_cast<pid_t>(holder.Pid);
    if (!sameMachine || (!boot.empty() && boot != QSysInfo::bootUniqueId().toStdString()) ||
        !InThisPidNamespace(process))
        return holder;
    const TProcessStat stat = ProcessStatOf(process);
    struct stat file {};
    if (stat.State == TProcessState::None || ::fstat(fd, &file) != 0)
        return holder;
    const TNamed named{LockFileIdentityOf(file), process, stat.Start};
    const TProof proof = ProofOf(fd, file, named, std::filesystem::path(lockFile).filename().string());
    if (proof == TProof::HoldsNot || (proof == TProof::None && !RunsProgram(process, name, stat.Name)))
        return holder;
    holder.Seen = true;
    holder.Stopped = stat.State == TProcessState::Stopped;
    return holder;
}

} // namespace Settings
