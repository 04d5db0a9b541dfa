#include "platform/settings/SettingsLock.h"

#include "platform/settings/Registry.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace Settings {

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
}

TSettingsLock::~TSettingsLock() {
    // Closing the only descriptor of the description lets the lock go.
    if (MFd >= 0)
        ::close(MFd);
}

} // namespace Settings
