#include "platform/spssio/CaseSpool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace spssio {

namespace {
constexpr std::size_t BufferSize = 1 << 20;
} // namespace

TCaseSpool::~TCaseSpool() {
    if (MFd >= 0)
        ::close(MFd);
}

bool TCaseSpool::Open() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/spssio-cases-XXXXXX";
    MFd = ::mkostemp(path.data(), O_CLOEXEC);
    if (MFd < 0)
        return false;
    // Nothing to clean up later, whatever happens to the process.
    ::unlink(path.c_str());
    MBuffer.resize(BufferSize);
    return true;
}

bool TCaseSpool::PutNumber(double value) {
    if (MFd >= 0 && !MReading && MBuffer.size() - MUsed >= sizeof value) {
        std::memcpy(MBuffer.data() + MUsed, &value, sizeof value);
        MUsed += sizeof value;
        return true;
    }
    return Put(&value, sizeof value);
}

bool TCaseSpool::PutString(const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    return Put(&length, sizeof length) && Put(text.data(), text.size());
}

bool TCaseSpool::Put(const void* data, std::size_t size) {
    if (MFd < 0 || MReading)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (MUsed == MBuffer.size() && !Flush())
            return false;
        const std::size_t part = std::min(size, MBuffer.size() - MUsed);
        std::memcpy(MBuffer.data() + MUsed, bytes, part);
        MUsed += part;
        bytes += part;
        size -= part;
    }
    return true;
}

bool TCaseSpool::Flush() {
    std::size_t done = 0;
    while (done < MUsed) {
        const ssize_t written = ::write(MFd, MBuffer.data() + done, MUsed - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    MUsed = 0;
    return true;
}

bool TCaseSpool::Rewind() {
    if (MFd < 0 || MReading || !Flush() || ::lseek(MFd, 0, SEEK_SET) != 0)
        return false;
    MReading = true;
    MUsed = MFilled = 0;
    return true;
}

bool TCaseSpool::GetNumber(double& value) {
    if (MReading && MFilled - MUsed >= sizeof value) {
        std::memcpy(&value, MBuffer.data() + MUsed, sizeof value);
        MUsed += sizeof value;
        return true;
    }
    return Get(&value, sizeof value);
}

bool TCaseSpool::GetString(std::string& text) {
    std::uint32_t length = 0;
    if (!Get(&length, sizeof length))
        return false;
    text.resize(length);
    return Get(text.data(), length);
}

bool TCaseSpool::Get(void* data, std::size_t size) {
    if (!MReading)
        return false;
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        if (MUsed == MFilled) {
            ssize_t got;
            do
                got = ::read(MFd, MBuffer.data(), MBuffer.size());
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return false;
            MFilled = static_cast<std::size_t>(got);
            MUsed = 0;
        }
        const std::size_t part = std::min(size, MFilled - MUsed);
        std::memcpy(bytes, MBuffer.data() + MUsed, part);
        MUsed += part;
        bytes += part;
        size -= part;
    }
    return true;
}

} // namespace spssio
