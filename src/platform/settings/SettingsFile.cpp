#include "platform/settings/SettingsFile.h"

#include "foundation/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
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
    // Guards the new file of the write under way, the numbers of the writes
    // and the putting in place: held only for short steps, never while the
    // disk is written. A write given up on leaves no new file and puts none
    // in place, so that a program that ends meanwhile leaves nothing behind.
    std::mutex Lock;
    std::condition_variable Free;
    bool Busy = false;
    std::string NewFile;
    // Writes numbered below it are given up on.
    std::uint64_t NextWrite = 1, AbandonedBelow = 0, LastLanded = 0;
    // The cached text of the settings file last read, with its identity.
    std::mutex CacheLock;
    std::string CachedFile;
    TFileIdentity CachedIdentity;
    std::shared_ptr<const TIniText> CachedText;
    // Why the cached file could not be read; empty when CachedText holds it.
    std::string CachedError;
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

// The steps that decide on the new file, one at a time: a plain flag under a
// mutex, so that a waiter can give up after a while.
class TStepLock {
public:
    TStepLock() { Lock(); }
    ~TStepLock() {
        if (MHeld)
            Unlock();
    }
    void Lock() {
        std::unique_lock<std::mutex> lock(State().Lock);
        State().Free.wait(lock, [] { return !State().Busy; });
        State().Busy = MHeld = true;
    }
    void Unlock() {
        {
            std::lock_guard<std::mutex> lock(State().Lock);
            State().Busy = MHeld = false;
        }
        State().Free.notify_all();
    }

private:
    bool MHeld = false;
};

bool Abandoned(std::uint64_t write) { return write < State().AbandonedBelow; }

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

TWriteOutcome SaveFailure(const std::string& file, int error) {
    return {TWriteStatus::Failed,
            "The settings could not be saved to \"" + file + "\": " + FileUtils::WriteFailureCause(error) + ".",
            {}};
}

// Why a file of that mode is no settings file; empty for a regular file.
std::string KindCause(mode_t mode) {
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return SystemWords(EISDIR);
    return "it is not a regular file";
}

// Where the settings are written: settings kept elsewhere through a link
// stay there, and the link stays.
std::string Target(const std::string& file) {
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(file, error);
        if (!error)
            return resolved.string();
    }
    return file;
}

std::string NewFilePrefix(const std::string& target, std::uint32_t take) {
    if (take == 0)
        return target + ".new-";
    char mark[16];
    std::snprintf(mark, sizeof mark, "%08x-", take);
    return target + ".new-" + mark;
}

} // namespace

void RemoveNewFiles(const std::string& file, std::uint32_t take) {
    if (take == 0)
        return;
    const std::filesystem::path prefix(NewFilePrefix(Target(file), take));
    const std::string name = prefix.filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(prefix.parent_path(), error)) {
        const std::string found = entry.path().filename().string();
        // Only the new files of that take: "<prefix>XXXXXX".
        if (found.size() == name.size() + 6 && found.compare(0, name.size(), name) == 0)
            ::unlink(entry.path().c_str());
    }
}

void SetSettingsWriteHook(std::function<int(const char* step, const std::string& file)> hook) {
    std::lock_guard<std::mutex> lock(State().HookLock);
    State().Hook = std::move(hook);
}

TSettingsRead ReadSettingsFile(const std::string& file) {
    TSettingsView view = ReadSettingsView(file);
    return {*view.Text, std::move(view.Error), view.Identity};
}

TSettingsView ReadSettingsView(const std::string& file) {
    // Never destroyed, as the state above: the writer may read as the program ends.
    static const std::shared_ptr<const TIniText>& none = *new std::shared_ptr<const TIniText>(std::make_shared<const TIniText>());
    TSettingsView read;
    read.Text = none;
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
    // A file read before is read again only when it changed.
    {
        std::lock_guard<std::mutex> lock(State().CacheLock);
        if (State().CachedFile == file && State().CachedIdentity == read.Identity) {
            read.Text = State().CachedText;
            read.Error = State().CachedError;
            return read;
        }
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
            read.Text = std::make_shared<const TIniText>(std::move(*text));
            std::lock_guard<std::mutex> lock(State().CacheLock);
            State().CachedFile = file;
            State().CachedIdentity = read.Identity;
            State().CachedText = read.Text;
            State().CachedError.clear();
            return read;
        }
    }
    read.Error = ReadFailure(file, cause);
    // So is a file that could not be used: a close asks again without reading it.
    if (read.Identity == IdentityOf(info)) {
        std::lock_guard<std::mutex> lock(State().CacheLock);
        State().CachedFile = file;
        State().CachedIdentity = read.Identity;
        State().CachedText = none;
        State().CachedError = read.Error;
    }
    return read;
}

std::uint64_t BeginWrite() {
    std::lock_guard<std::mutex> lock(State().Lock);
    return State().NextWrite++;
}

TWriteOutcome WriteSettingsFile(const std::string& file, const std::string& bytes, const TFileIdentity& expected) {
    return WriteSettingsFile(file, bytes, expected, BeginWrite());
}

void KeepSettingsText(const std::string& file, const TFileIdentity& identity, std::shared_ptr<const TIniText> text) {
    std::lock_guard<std::mutex> lock(State().CacheLock);
    State().CachedFile = file;
    State().CachedIdentity = identity;
    State().CachedText = std::move(text);
    State().CachedError.clear();
}

TWriteOutcome WriteSettingsFile(const std::string& file, const std::string& bytes, const TFileIdentity& expected,
                                std::uint64_t write, std::uint32_t take) {
    const std::string target = Target(file);
    const std::filesystem::path path(target);
    // A settings file the user made read-only stays as it is, also for root,
    // whom the system lets write anything.
    struct stat current {};
    if (::stat(target.c_str(), &current) == 0 && (current.st_mode & 0222) == 0)
        return SaveFailure(file, EACCES);
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return SaveFailure(file, errno);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string temporary = NewFilePrefix(target, take) + "XXXXXX";
    TStepLock step;
    if (Abandoned(write))
        return SaveFailure(file, ECANCELED);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0)
        State().NewFile = temporary;
    step.Unlock();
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
    // Qt's settings class reads the file again only when its size or its time
    // to the millisecond changed: a new file of the same size gets a later time.
    struct stat written {};
    if (error == 0 && expected.Exists && ::fstat(fd, &written) == 0 && written.st_size == expected.Size) {
        const std::int64_t modified =
            static_cast<std::int64_t>(written.st_mtim.tv_sec) * 1000000000 + written.st_mtim.tv_nsec;
        if (modified / 1000000 <= expected.Modified / 1000000) {
            const std::int64_t later = (expected.Modified / 1000000 + 1) * 1000000;
            const struct timespec times[2] = {{0, UTIME_OMIT}, {later / 1000000000, later % 1000000000}};
            ::futimens(fd, times);
        }
    }
    struct stat made {};
    const bool madeKnown = ::fstat(fd, &made) == 0;
    if (error == 0)
        error = Step("fsync", file);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    const int closeStep = error == 0 ? Step("close", file) : 0;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = closeStep;
    if (error == 0)
        error = Step("rename", file);
    // Another writer that did not wait for this one (it took it for a
    // stopped one) may have written meanwhile: its settings are not written over.
    step.Lock();
    bool changed = false;
    if (error == 0 && !(Current(file) == expected))
        changed = true;
    else if (error == 0 && Abandoned(write))
        error = ECANCELED;
    else if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    // A writer that gave up on this one removed the new file: what stands
    // there may be newer than what this one read. The rename finds no file;
    // on NFS, where another client removed it, the write, flush or close may
    // already fail with a stale handle.
    if ((error == ENOENT || error == ESTALE) && take != 0 && ::access(temporary.c_str(), F_OK) != 0 &&
        errno == ENOENT) {
        error = 0;
        changed = true;
    }
    if (error != 0 || changed)
        ::unlink(temporary.c_str());
    else
        State().LastLanded = write;
    TWriteOutcome outcome;
    // What stands there now is the new file, unless another writer put one in place since.
    if (error == 0 && !changed && madeKnown) {
        const TFileIdentity now = Current(file);
        if (now.Inode == static_cast<std::uint64_t>(made.st_ino) && now.Device == static_cast<std::uint64_t>(made.st_dev))
            outcome.Landed = now;
    }
    State().NewFile.clear();
    step.Unlock();
    if (changed)
        outcome.Status = TWriteStatus::ChangedMeanwhile;
    return error != 0 ? SaveFailure(file, error) : outcome;
}

TAbandonResult AbandonWritesUnderWay(std::uint64_t write) {
    TWriteState& state = State();
    std::unique_lock<std::mutex> lock(state.Lock);
    state.AbandonedBelow = state.NextWrite;
    // A writer that holds the step lock is checking for this, or putting its
    // file in place: a rename takes no time on a disk at work.
    if (!state.Free.wait_for(lock, std::chrono::milliseconds(200), [&] { return !state.Busy; }))
        return TAbandonResult::Unknown;
    if (!state.NewFile.empty()) {
        ::unlink(state.NewFile.c_str());
        state.NewFile.clear();
    }
    return write != 0 && state.LastLanded == write ? TAbandonResult::Landed : TAbandonResult::Abandoned;
}

} // namespace Settings
