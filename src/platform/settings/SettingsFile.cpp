#include "platform/settings/SettingsFile.h"

#include "foundation/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {
namespace {

// What the writes of a process share. Never destroyed: the writer thread
// may still be writing while the program's static objects go.
struct TWriteState {
    std::mutex HookLock;
    std::function<int(const char*, const std::string&)> Hook;
    // The new file of the write under way, and how many times writes under
    // way were given up on: a write given up on leaves no new file and puts
    // none in place, so that a program that ends meanwhile leaves nothing behind.
    std::timed_mutex NewFileLock;
    std::string NewFile;
    std::atomic<unsigned> Abandoned{0};
};

TWriteState& State() {
    static TWriteState* state = new TWriteState;
    return *state;
}

int Step(const char* step, const std::string& file) {
    std::function<int(const char*, const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(State().HookLock);
        hook = State().Hook;
    }
    return hook ? hook(step, file) : 0;
}

bool Abandoned(unsigned epoch) { return State().Abandoned.load() != epoch; }

std::string SystemWords(int error) {
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

TFileIdentity IdentityOf(const struct stat& info) {
    TFileIdentity identity;
    identity.Exists = true;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = info.st_size;
    identity.Modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.Changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return identity;
}

// The file as it stands now: none when it is not there (a link that leads
// nowhere is there, and cannot be read).
TFileIdentity Current(const std::string& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) ? IdentityOf(info)
           : ::stat(file.c_str(), &info) == 0                           ? IdentityOf(info)
                                                                         : TFileIdentity{};
}

std::string ReadFailure(const std::string& file, const std::string& cause) {
    return "The settings could not be read from \"" + file + "\": " + cause + ".";
}

std::string SaveFailure(const std::string& file, int error) {
    return "The settings could not be saved to \"" + file + "\": " + FileUtils::WriteFailureCause(error) + ".";
}

// Why a file of that mode is no settings file; empty for a regular file.
std::string KindCause(mode_t mode) {
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return SystemWords(EISDIR);
    return "it is not a regular file";
}

} // namespace

void SetSettingsWriteHook(std::function<int(const char* step, const std::string& file)> hook) {
    std::lock_guard<std::mutex> lock(State().HookLock);
    State().Hook = std::move(hook);
}

TSettingsRead ReadSettingsFile(const std::string& file) {
    TSettingsRead read;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        const int error = errno;
        struct stat link {};
        // No file yet is no settings yet; a link to nothing is a file that cannot be read.
        if (error == ENOENT && ::lstat(file.c_str(), &link) != 0)
            return read;
        read.Error = ReadFailure(file, SystemWords(error));
        read.Identity = Current(file);
        return read;
    }
    read.Identity = IdentityOf(info);
    // Only a regular file is opened: opening a device may act on it, and a
    // FIFO would wait for a writer.
    if (std::string cause = KindCause(info.st_mode); !cause.empty()) {
        read.Error = ReadFailure(file, cause);
        return read;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.Error = ReadFailure(file, SystemWords(errno));
        return read;
    }
    std::string bytes;
    std::string cause;
    // What was opened may have been put there since the look above.
    if (::fstat(fd, &info) != 0) {
        cause = SystemWords(errno);
    } else if (cause = KindCause(info.st_mode); cause.empty()) {
        if (info.st_size > MaximumSettingsBytes) {
            cause = "it is larger than " + std::to_string(MaximumSettingsBytes / (1024 * 1024)) +
                    " MB, too large for settings";
        } else {
            bytes.resize(static_cast<std::size_t>(MaximumSettingsBytes) + 1);
            std::size_t length = 0;
            while (length < bytes.size()) {
                const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - length);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    cause = SystemWords(errno);
                    break;
                }
                if (got == 0)
                    break;
                length += static_cast<std::size_t>(got);
            }
            bytes.resize(length);
            if (cause.empty() && length > static_cast<std::size_t>(MaximumSettingsBytes))
                cause = "it is larger than " + std::to_string(MaximumSettingsBytes / (1024 * 1024)) +
                        " MB, too large for settings";
        }
    }
    ::close(fd);
    if (cause.empty()) {
        read.Identity = IdentityOf(info);
        if (std::optional<TIniText> text = TIniText::Parse(bytes, cause)) {
            read.Text = std::move(*text);
            return read;
        }
    }
    read.Error = ReadFailure(file, cause);
    return read;
}

std::string WriteSettingsFile(const std::string& file, const std::string& bytes, const TFileIdentity& expected) {
    // Settings kept elsewhere through a link stay there, and the link stays.
    std::string target = file;
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(file, error);
        if (!error)
            target = resolved.string();
    }
    const std::filesystem::path path(target);
    // A settings file the user made read-only stays as it is.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return SaveFailure(file, errno);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    const unsigned epoch = State().Abandoned.load();
    std::string temporary = target + ".new-XXXXXX";
    std::unique_lock<std::timed_mutex> newFile(State().NewFileLock);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0 && Abandoned(epoch)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return SaveFailure(file, ECANCELED);
    }
    if (fd >= 0)
        State().NewFile = temporary;
    newFile.unlock();
    if (fd < 0) {
        const int error = errno;
        // A missing folder says more about the cause than the new file beside it.
        struct stat folder {};
        if (::stat(path.parent_path().c_str(), &folder) != 0)
            return SaveFailure(file, errno);
        if (!S_ISDIR(folder.st_mode))
            return SaveFailure(file, ENOTDIR);
        return SaveFailure(file, error);
    }
    // The new file keeps the access rights of the old one, else those a new file gets.
    struct stat old {};
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~FileUtils::CreationMask()));
    int error = Step("write", file);
    if (error == 0)
        error = FileUtils::WriteAll(fd, bytes.data(), bytes.size());
    if (error == 0)
        error = Step("fsync", file);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = Step("rename", file);
    // Another writer that gave up on this one's lock (it took it for a
    // stopped one) may have written meanwhile: its settings are not written over.
    newFile.lock();
    if (error == 0 && !(Current(file) == expected)) {
        ::unlink(temporary.c_str());
        State().NewFile.clear();
        return ChangedMeanwhile;
    }
    if (error == 0 && Abandoned(epoch))
        error = ECANCELED;
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    State().NewFile.clear();
    newFile.unlock();
    return error != 0 ? SaveFailure(file, error) : "";
}

void AbandonWritesUnderWay() {
    TWriteState& state = State();
    ++state.Abandoned;
    // A writer that holds the lock is checking for this, or putting its file in place.
    std::unique_lock<std::timed_mutex> lock(state.NewFileLock, std::chrono::milliseconds(20));
    if (lock.owns_lock() && !state.NewFile.empty())
        ::unlink(state.NewFile.c_str());
}

} // namespace Settings
