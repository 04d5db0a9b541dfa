#include "export/staging/FileMoves.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatasetIO {

namespace {

// Errors by which a file system says it cannot do the operation at all, as
// opposed to why this one failed.
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool NoLinks(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EMLINK; }

} // namespace

int MoveNoReplace(const char* from, const char* to) noexcept {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!Unsupported(errno))
        return errno;
    // A link fails when the name is taken, and NFS makes it atomically.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (!NoLinks(errno))
        return errno;
    // The last resort leaves a moment between the check and the rename.
    struct stat info {};
    if (::lstat(to, &info) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return std::rename(from, to) == 0 ? 0 : errno;
}

void UndoMoves(const TMoveJournal& journal) noexcept {
    for (auto entry = journal.Entries.rbegin(); entry != journal.Entries.rend(); ++entry) {
        struct stat info {};
        if (::lstat(entry->Final.c_str(), &info) == 0 && info.st_dev == entry->Device && info.st_ino == entry->Inode)
            ::unlink(entry->Final.c_str());
        if (!entry->SetAside.empty() && ::lstat(entry->SetAside.c_str(), &info) == 0)
            MoveNoReplace(entry->SetAside.c_str(), entry->Final.c_str());
    }
}

} // namespace DatasetIO
