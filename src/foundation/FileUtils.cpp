#include "foundation/FileUtils.h"

#include "foundation/FileSharing.h"
#include "foundation/Tracker.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileUtils {

namespace Sharing {
namespace {

// Every opener holds shared locks on some of four bytes far beyond any file's data:
// one per access it has and one per sharing it refuses. A new opener checks the
// bytes that conflict with it first. Locks of open file descriptions are released
// by the close of the descriptor only, never by another descriptor of the file.
constexpr off_t LockBase = 0x7FFFFFFFFFFFFF00LL;
constexpr off_t HasRead = LockBase + 0;
constexpr off_t HasWrite = LockBase + 1;
constexpr off_t DeniesRead = LockBase + 2;
constexpr off_t DeniesWrite = LockBase + 3;

bool WantsRead(TAccessMode access) { return access != WRITE; }
bool WantsWrite(TAccessMode access) { return access != READ; }
bool SharesRead(TShareMode share) { return share != SHARE_NONE && share != SHARE_WRITE; }
bool SharesWrite(TShareMode share) { return share != SHARE_NONE && share != SHARE_READ; }

bool HeldByOthers(int fd, off_t byte) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false; // no locks on this file system: nothing to respect
    return lock.l_type != F_UNLCK;
}

void Hold(int fd, off_t byte) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    // Needs a readable descriptor; a write-only one cannot announce itself.
    (void)fcntl(fd, F_OFD_SETLK, &lock);
}

bool Compatible(int fd, TAccessMode access, TShareMode share) {
    if (WantsRead(access) && HeldByOthers(fd, DeniesRead))
        return false;
    if (WantsWrite(access) && HeldByOthers(fd, DeniesWrite))
        return false;
    if (!SharesRead(share) && HeldByOthers(fd, HasRead))
        return false;
    if (!SharesWrite(share) && HeldByOthers(fd, HasWrite))
        return false;
    return true;
}

void Claim(int fd, TAccessMode access, TShareMode share) {
    if (WantsRead(access))
        Hold(fd, HasRead);
    if (WantsWrite(access))
        Hold(fd, HasWrite);
    if (!SharesRead(share))
        Hold(fd, DeniesRead);
    if (!SharesWrite(share))
        Hold(fd, DeniesWrite);
}

int OpenDescriptor(const std::string& path, int flags, bool create) {
    if (create)
        flags |= O_CREAT;
    int fd;
    // O_NONBLOCK keeps the open of a FIFO without a peer from waiting; it is
    // taken off again once the descriptor is known to be a regular file.
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The error code for a path whose attributes say it is no regular file; 0
// for a regular file and for a missing one.
int KindError(const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : NotRegularFile;
}

} // namespace

int Open(const std::string& path, TAccessMode access, TShareMode share, bool create, bool claim, int& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if ((error = KindError(info)) != 0)
            return -1;
        if (WantsWrite(access) && (info.st_mode & 0222) == 0) {
            error = EACCES;
            return -1;
        }
    }
    int fd = -1;
    if (WantsWrite(access) && !WantsRead(access) && claim) {
        // A readable descriptor can hold the shared locks that announce this opener.
        fd = OpenDescriptor(path, O_RDWR, create);
    }
    if (fd < 0)
        fd = OpenDescriptor(path, WantsWrite(access) ? (WantsRead(access) ? O_RDWR : O_WRONLY) : O_RDONLY, create);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // The path may have been replaced since it was looked at.
    error = ::fstat(fd, &info) != 0 ? errno : KindError(info);
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!Compatible(fd, access, share)) {
        ::close(fd);
        error = SharingViolation;
        return -1;
    }
    if (claim)
        Claim(fd, access, share);
    return fd;
}

std::string ErrorText(int error) {
    if (error == SharingViolation)
        return "The file is in use by another program.";
    if (error == NotRegularFile)
        return "The name does not refer to a regular file.";
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

} // namespace Sharing

namespace {

[[noreturn]] void InvalidOp(const std::string& message) {
    TRACK("InvalidOp");
    throw EFileUtilsError(EXCEPTION_INFO("InvalidOp", message));
}

void RequireExisting(const TFileName& fileName) {
    if (!FileExists(fileName))
        InvalidOp("File \"" + fileName.GetFullName() + "\" doesn't exist.");
}

} // namespace

bool FileExists(const TFileName& fileName) {
    TRACK("FileExists");
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0;
}

bool IsRegularFile(const TFileName& fileName) {
    TRACK("IsRegularFile");
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CanOpenFile(const TFileName& fileName, TAccessMode access, TShareMode share) {
    TRACK("CanOpenFile");
    int error = 0;
    int fd = Sharing::Open(fileName.GetFullName(), access, share, false, false, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool IsFileReadOnly(const TFileName& fileName) {
    TRACK("IsFileReadOnly");
    RequireExisting(fileName);
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

void ClearReadOnlyAttribute(const TFileName& fileName) {
    TRACK("ClearReadOnlyAttribute");
    RequireExisting(fileName);
    struct stat info {};
    if (::stat(fileName.c_str(), &info) == 0 && (info.st_mode & 0222) == 0)
        (void)::chmod(fileName.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

void SetHiddenAttribute(const TFileName& fileName) {
    TRACK("SetHiddenAttribute");
    RequireExisting(fileName);
}

bool DeleteFile(const TFileName& fileName) {
    TRACK("DeleteFile");
    // The name itself is removed, a link included. A read-only file needs no
    // change of mode to be removed here, and changing it would change every
    // other name of the same file too (a link's target, a hard link).
    struct stat info {};
    if (::lstat(fileName.c_str(), &info) != 0)
        return true;
    return ::unlink(fileName.c_str()) == 0;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

std::string WriteFailureCause(int error) {
    if (IsDiskFull(error))
        return "Not enough free disk space";
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

int WriteAll(int fd, const void* data, std::size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

mode_t CreationMask() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return mask;
}

mode_t NewFileMode(mode_t requested) { return requested & ~CreationMask(); }

namespace {

int WriteFileContent(const std::string& path, const std::string& bytes, int createFlags) {
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | createFlags | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0)
        return errno;
    int error = WriteAll(descriptor, bytes.data(), bytes.size());
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(path.c_str());
    return error;
}

} // namespace

int WriteWholeFile(const std::string& path, const std::string& bytes) { return WriteFileContent(path, bytes, O_TRUNC); }

int WriteNewFile(const std::string& path, const std::string& bytes) { return WriteFileContent(path, bytes, O_EXCL); }

} // namespace FileUtils
