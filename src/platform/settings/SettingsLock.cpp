#include "platform/settings/SettingsLock.h"

#include "platform/settings/Registry.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {

namespace {

std::int64_t Milliseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Qt keeps each settings file parsed per process and reads it again only when
// its size or its time stamp, in milliseconds, has changed. Two writes of one
// size within a millisecond (or a clock tick of the file system) would leave
// another reader's copy stale: every write under the lock gets a later time.
void StampLaterThan(const std::string& file, std::int64_t before) {
    struct stat now {};
    if (before < 0 || ::stat(file.c_str(), &now) != 0 || Milliseconds(now.st_mtim) > before)
        return;
    const std::int64_t later = before + 1;
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(later / 1000), static_cast<long>(later % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

} // namespace

TSettingsLock::TSettingsLock(const std::string& keyPath) {
    const std::string file = SettingsFileName(keyPath);
    if (file.empty())
        return;
    // The settings' folder may not be there before their first write; another
    // reader may be making it at the same moment.
    const std::string name = file + ".update-lock";
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ENOENT)
            return;
        if (fd < 0) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        }
    }
    if (fd < 0)
        return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMilliseconds);
    // Polled, not waited for in the call: a holder that never lets go (a
    // stopped process) delays the work, never blocks it.
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || std::chrono::steady_clock::now() >= end) {
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    MFd = fd;
    MFile = file;
    struct stat before {};
    if (::stat(file.c_str(), &before) == 0)
        MStamp = Milliseconds(before.st_mtim);
}

TSettingsLock::~TSettingsLock() {
    // Closing the only descriptor of the description lets the lock go.
    if (MFd < 0)
        return;
    StampLaterThan(MFile, MStamp);
    ::close(MFd);
}

} // namespace Settings
