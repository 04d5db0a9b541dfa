#include "platform/settings/QtLockHolder.h"

#include "platform/settings/SettingsLock.h"

#include <QByteArray>
#include <QString>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {
namespace {

// Qt's lock file holds a few short lines; what lies beyond them is not read.
constexpr std::size_t LockFileBytes = 4096;

std::atomic<bool> DescriptorsRead{true};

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

// Whether a descriptor of Pid is open for writing, as /proc/PID/fdinfo says.
bool OpenForWriting(pid_t pid, const char* descriptor) {
    return AnyLine("/proc/" + std::to_string(pid) + "/fdinfo/" + descriptor, [](const char* line) {
        unsigned flags = 0;
        return std::sscanf(line, "flags: %o", &flags) == 1 && (flags & O_ACCMODE) != O_RDONLY;
    });
}

// Whether Pid has the file open at fd (named Name) open for writing, as the
// holder of Qt's lock keeps it from its take until it lets go, while any
// other process only reads it; none where its descriptors cannot be read
// (another user's process).
std::optional<bool> HasOpen(int fd, pid_t pid, const std::string& name) {
    struct stat file {};
    if (!DescriptorsRead || ::fstat(fd, &file) != 0)
        return std::nullopt;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
    DIR* descriptors = ::opendir(folder.c_str());
    if (!descriptors)
        return std::nullopt;
    const std::string ending = "/" + name;
    bool open = false;
    for (const dirent* entry; !open && (entry = ::readdir(descriptors));) {
        // Only a file of the lock file's name is asked for what it is: that
        // asks its file system, which may be a slow one.
        const std::string link = folder + entry->d_name;
        char target[4096];
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        // The name the holder opened shows as deleted where the file system
        // dropped it and named the same file again, as a FUSE file system
        // may on a busy machine. The device and inode tell whether it is the
        // file that stands there now.
        const std::string_view path =
            WithoutDeletedMark(std::string_view(target, length > 0 ? static_cast<std::size_t>(length) : 0));
        struct stat info {};
        open = path.ends_with(ending) && ::stat(link.c_str(), &info) == 0 && info.st_dev == file.st_dev &&
               info.st_ino == file.st_ino && OpenForWriting(pid, entry->d_name);
    }
    ::closedir(descriptors);
    return open;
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

// What /proc/locks said of a lock file, kept while the file and the process
// it names stay the same: the table lists every lock of the machine and costs
// with their number, while who holds a lock file's flock changes only with a
// new take, which writes a new file (Qt takes the flock before it writes its
// ID there), or when its holder ends.
class TListedFlock {
public:
    pid_t Holder(int fd, pid_t named) {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return 0;
        const std::lock_guard<std::mutex> guard(MLock);
        if (!MValid || MDevice != info.st_dev || MInode != info.st_ino || MModified.tv_sec != info.st_mtim.tv_sec ||
            MModified.tv_nsec != info.st_mtim.tv_nsec || MNamed != named) {
            MDevice = info.st_dev;
            MInode = info.st_ino;
            MModified = info.st_mtim;
            MNamed = named;
            MHolder = ListedFlockHolder(fd);
            MValid = true;
        }
        return MHolder;
    }
    // The process named has ended: its ID may come to name another.
    void Forget() {
        const std::lock_guard<std::mutex> guard(MLock);
        MValid = false;
    }

private:
    std::mutex MLock;
    bool MValid = false;
    dev_t MDevice = 0;
    ino_t MInode = 0;
    timespec MModified{};
    pid_t MNamed = 0, MHolder = 0;
};

TListedFlock ListedFlock;

// What shows whether a process holds Qt's lock, beside what its file says.
enum class TProof { Holds, HoldsNot, None };

TProof ProofOf(int fd, pid_t pid, const std::string& name) {
    if (const std::optional<bool> open = HasOpen(fd, pid, name))
        return *open ? TProof::Holds : TProof::HoldsNot;
    const pid_t holder = ListedFlock.Holder(fd, pid);
    if (holder == 0)
        return TProof::None;
    return holder == pid ? TProof::Holds : TProof::HoldsNot;
}

// Whether Pid runs the program a lock file names, as Qt judges it: a program
// whose file was replaced (a package upgrade) or removed since it started
// still counts.
bool RunsProgram(pid_t pid, std::string_view program) {
    std::error_code error;
    const std::string running = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
    return !error && std::filesystem::path(std::string(WithoutDeletedMark(running))).filename() ==
                         std::filesystem::path(std::string(program)).filename();
}

} // namespace

void SetHolderDescriptorsRead(bool read) { DescriptorsRead = read; }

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
    const TProof proof = ProofOf(fd, process, std::filesystem::path(lockFile).filename().string());
    if (proof == TProof::HoldsNot || (proof == TProof::None && !RunsProgram(process, name)))
        return holder;
    const TProcessState state = ProcessStateOf(process);
    if (state == TProcessState::None)
        ListedFlock.Forget();
    holder.Seen = state != TProcessState::None;
    holder.Stopped = state == TProcessState::Stopped;
    return holder;
}

} // namespace Settings
