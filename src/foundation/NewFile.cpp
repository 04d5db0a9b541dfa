/*
 * Wraps a POSIX descriptor for an exclusively created file and records the first error number,
 * which Write, Close and the destructor use to decide whether the file is kept or unlinked.
 */
#include "foundation/NewFile.h"

#include "foundation/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FileUtils {

TNewFile::TNewFile(std::string path) : MPath(std::move(path)) {
    // O_EXCL makes creation fail with EEXIST instead of overwriting; 0666 is further reduced by
    // the umask.
    MHandle = ::open(MPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (MHandle < 0)
        MError = errno;
}

TNewFile::~TNewFile() {
    if (MHandle >= 0)
        Abandon();
}

void TNewFile::Write(std::string_view bytes) {
    if (MError == 0)
        MError = WriteAll(MHandle, bytes.data(), bytes.size());
}

int TNewFile::Close() {
    if (MHandle < 0)
        return MError;
    if (MError != 0) {
        Abandon();
        return MError;
    }
    // The handle is cleared before close, so the destructor neither closes nor unlinks it again.
    const int handle = MHandle;
    MHandle = -1;
    if (::close(handle) != 0) {
        MError = errno;
        ::unlink(MPath.c_str());
    }
    return MError;
}

void TNewFile::Abandon() {
    ::close(MHandle);
    MHandle = -1;
    ::unlink(MPath.c_str());
}

} // namespace FileUtils
