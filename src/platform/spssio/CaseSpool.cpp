/*
 * Spools case values through an unlinked temporary file. Open makes the file; PutNumber and
 * PutString append encoded values through a 1 MiB buffer that Flush writes out. Rewind flushes and
 * switches to reading, and GetNumber and GetString decode through the same buffer. Nothing marks a
 * value as number or string, so the reader must ask for them in the order they were put. After
 * Rewind every Put fails, and MError keeps the errno of the last failure.
 */
#include "platform/spssio/CaseSpool.h"

#include "foundation/FileUtils.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace spssio {

namespace {
// Allocated only on first use by Put or by Rewind; a full buffer is flushed before more bytes are
// copied in.
constexpr std::size_t BufferSize = 1 << 20;
// Both tags are odd, while the first byte of an integer's varint is always even, so a tag never
// collides with one.
constexpr unsigned char DoubleTag = 1;
constexpr unsigned char MissingTag = 3;
} // namespace

TCaseSpool::~TCaseSpool() {
    // The file was unlinked in Open, so closing the descriptor frees its space.
    if (MFd >= 0)
        ::close(MFd);
}

bool TCaseSpool::Open(const std::string& folder) {
    // An empty folder means the current directory; mkostemp fills in the X's in place, and
    // O_CLOEXEC keeps the descriptor out of child processes.
    std::string path = (folder.empty() ? std::string(".") : folder) + "/spssio-cases-XXXXXX";
    MFd = ::mkostemp(path.data(), O_CLOEXEC);
    if (MFd < 0) {
        MError = errno;
        return false;
    }
    // Nothing to clean up later, whatever happens to the process.
    ::unlink(path.c_str());
    return true;
}

// A number takes one tag byte and 8 bytes, except integral values below 2^55
// in magnitude, which take a varint of their zigzag form shifted left by one
// (so that the first byte is even: 1 to 8 bytes), and the system-missing value,
// which takes the tag 3 alone. Survey data are mostly small integers.
bool TCaseSpool::PutNumber(double value) {
    unsigned char bytes[10];
    std::size_t size = 0;
    // -DBL_MAX stands for the system-missing value and costs one byte.
    if (value == -DBL_MAX) {
        bytes[size++] = MissingTag;
    } else if (value == std::trunc(value) && std::fabs(value) < 36028797018963968.0 &&
               !(value == 0 && std::signbit(value))) {
        // For example, 3 zigzags to 6 and shifts to 12, the single byte 0x0C, and -1 zigzags to 1
        // and shifts to 2, the byte 0x02. Negative zero takes the double path so that its sign
        // survives.
        const auto n = static_cast<std::int64_t>(value);
        std::uint64_t code = ((static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63)) << 1;
        do {
            bytes[size++] = static_cast<unsigned char>((code & 0x7F) | (code > 0x7F ? 0x80 : 0));
            code >>= 7;
        } while (code > 0);
    } else {
        bytes[size++] = DoubleTag;
        std::memcpy(bytes + size, &value, sizeof value);
        size += sizeof value;
    }
    // The fast path skips Put's loop when the bytes fit. A buffer not yet allocated has no room,
    // so the first number goes through Put, which allocates it.
    if (MFd >= 0 && !MReading && MBuffer.size() - MUsed >= size) {
        std::memcpy(MBuffer.data() + MUsed, bytes, size);
        MUsed += size;
        return true;
    }
    return Put(bytes, size);
}

bool TCaseSpool::PutString(const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    return Put(&length, sizeof length) && Put(text.data(), text.size());
}

bool TCaseSpool::Put(const void* data, std::size_t size) {
    if (MFd < 0 || MReading)
        return false;
    // A file whose cases go straight to the target never needs the buffer.
    if (MBuffer.empty())
        MBuffer.resize(BufferSize);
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
    if (const int error = FileUtils::WriteAll(MFd, MBuffer.data(), MUsed)) {
        MError = error;
        return false;
    }
    MUsed = 0;
    return true;
}

bool TCaseSpool::Rewind() {
    if (MFd < 0 || MReading || !Flush())
        return false;
    if (::lseek(MFd, 0, SEEK_SET) != 0) {
        MError = errno;
        return false;
    }
    MReading = true;
    MUsed = MFilled = 0;
    // Allocates the buffer when nothing was put. MUsed and MFilled at zero make the first Get read
    // from the file.
    MBuffer.resize(BufferSize);
    return true;
}

bool TCaseSpool::GetNumber(double& value) {
    unsigned char byte = 0;
    if (!Get(&byte, 1))
        return false;
    if (byte == MissingTag) {
        value = -DBL_MAX;
        return true;
    }
    if (byte == DoubleTag)
        return Get(&value, sizeof value);
    std::uint64_t code = byte & 0x7F;
    for (int shift = 7; byte & 0x80; shift += 7) {
        // At most ten bytes are read: a longer run of continuation bits fails instead of shifting
        // past bit 63.
        if (shift > 63 || !Get(&byte, 1))
            return false;
        code |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    }
    // Undoes the extra shift and then the zigzag: 12 gives 6, then 3; 2 gives 1, then 0 ^ -1 = -1.
    const std::uint64_t zigzag = code >> 1;
    value = static_cast<double>(static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1));
    return true;
}

bool TCaseSpool::GetString(std::string& text) {
    std::uint32_t length = 0;
    if (!Get(&length, sizeof length))
        return false;
    // The length is the 32-bit prefix that PutString wrote in native byte order.
    text.resize(length);
    return Get(text.data(), length);
}

bool TCaseSpool::Get(void* data, std::size_t size) {
    if (!MReading)
        return false;
    // The fast path serves the request from bytes already buffered, without the refill loop.
    if (MFilled - MUsed >= size) {
        std::memcpy(data, MBuffer.data() + MUsed, size);
        MUsed += size;
        return true;
    }
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        if (MUsed == MFilled) {
            ssize_t got;
            do
                got = ::read(MFd, MBuffer.data(), MBuffer.size());
            while (got < 0 && errno == EINTR);
            if (got <= 0) {
                // The spool ends only where its reader stops.
                MError = got < 0 ? errno : EIO;
                return false;
            }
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
