#include "platform/settings/QtLockHolder.h"

#include "platform/settings/SettingsLock.h"

#include <QByteArray>
#include <QString>
#include <QSysInfo>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {
namespace {

// Qt's lock file holds a few short lines; what lies beyond them is not read.
constexpr std::size_t LockFileBytes = 4096;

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

// Whether Pid holds the flock of the file open at fd, which Qt's lock takes
// while it is held. /proc/locks names a holder by its ID in the PID namespace
// whose /proc it is, and a waiter for the lock with "->" before its kind.
bool HoldsFlock(int fd, pid_t pid) {
    const std::optional<TLockedFile> file = LockedFileOf(fd);
    return file && AnyLine("/proc/locks", [&](const char* line) {
               char kind[16];
               int holder = 0;
               unsigned major = 0, minor = 0;
               unsigned long long inode = 0;
               return std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &holder, &major, &minor, &inode) ==
                          5 &&
                      std::strcmp(kind, "FLOCK") == 0 && holder == pid && major == file->Major &&
                      minor == file->Minor && inode == file->Inode;
           });
}

} // namespace

TQtLockHolder QtLockHolderOf(const std::string& lockFile) {
    TQtLockHolder holder;
    // What the file says and who holds its flock are read through one
    // descriptor: a lock file put in place meanwhile is judged at the next look.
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
        !InThisPidNamespace(process) || !HoldsFlock(fd, process))
        return holder;
    std::error_code error;
    std::string running = std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", error).string();
    // A program whose file was replaced (a package upgrade) or removed since it started.
    constexpr std::string_view deleted = " (deleted)";
    if (running.ends_with(deleted))
        running.resize(running.size() - deleted.size());
    if (error || std::filesystem::path(running).filename() != std::filesystem::path(std::string(name)).filename())
        return holder;
    const TProcessState state = ProcessStateOf(process);
    holder.Seen = state != TProcessState::None;
    holder.Stopped = state == TProcessState::Stopped;
    return holder;
}

} // namespace Settings
