/*
 * Writes a file through a buffer with POSIX calls and maps each error number to an export result
 * code. Open resets the state and creates the file, Flush writes the whole buffer and then empties
 * it, and Close flushes and then closes. After a failure, Flush returns the kept code without
 * writing.
 */
#include "export/OutputFile.h"

#include "foundation/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace KVTstatExport {

TOutputFile::~TOutputFile() {
    if (MHandle >= 0)
        ::close(MHandle);
}

int TOutputFile::Fail(int error) {
    MError = error;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: MCode = 12; break;
    case EACCES:
    case EPERM:
    case EROFS: MCode = 35; break;
    case ENOENT:
    case ENOTDIR: MCode = 36; break;
    default: MCode = 34; break;
    }
    return MCode;
}

int TOutputFile::Open(const std::string& path) {
    MBuffer.clear();
    MBuffer.reserve(BlockSize + BlockSize / 4);
    MCode = 0;
    MError = 0;
    MPath = path;
    MHandle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return MHandle < 0 ? Fail(errno) : 0;
}

std::string TOutputFile::FailureText() const {
    if (MCode == 0)
        return "";
    return "Could not write the file " + MPath + ": " + FileUtils::WriteFailureCause(MError);
}

int TOutputFile::Flush() {
    if (MCode != 0)
        return MCode;
    if (MHandle < 0)
        return Fail(EBADF);
    if (int error = FileUtils::WriteAll(MHandle, MBuffer.data(), MBuffer.size()))
        return Fail(error);
    MBuffer.clear();
    return 0;
}

int TOutputFile::Close() {
    int code = Flush();
    if (MHandle >= 0) {
        // A close error counts only after a clean flush, so the first failure's code stays; the
        // handle is dropped either way.
        if (::close(MHandle) != 0 && code == 0)
            code = Fail(errno);
        MHandle = -1;
    }
    return code;
}

} // namespace KVTstatExport
