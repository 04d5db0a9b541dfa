#pragma once

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"

#include <cstddef>

#include <sys/types.h>

namespace FileUtils {

// How a file is opened. Any value other than READ and WRITE requests both.
enum TAccessMode : int { READ = 0, WRITE = 1, READ_WRITE = 2 };

// What other openers of the same file may do while it is open. Any value other
// than the first three grants both.
enum TShareMode : int { SHARE_NONE = 0, SHARE_READ = 1, SHARE_WRITE = 2, SHARE_READ_WRITE = 3 };

DECLARE_EXCEPTION(EFileUtilsError);

// True when the path's attributes can be read; a folder counts as existing.
bool FileExists(const TFileName& fileName);

// True when the path names a regular file (links followed): no folder, FIFO,
// socket or device.
bool IsRegularFile(const TFileName& fileName);

// True when the existing regular file could be opened with that access and
// sharing at this moment; it never waits for the peer of a FIFO. Sharing is
// claimed by the files of this program (TFile) through open-file-description
// locks; a missing file is not created.
bool CanOpenFile(const TFileName& fileName, TAccessMode access, TShareMode share);

// The read-only attribute: nobody has write permission. A missing file raises EFileUtilsError.
bool IsFileReadOnly(const TFileName& fileName);
// Gives the owner write permission. A missing file raises EFileUtilsError.
void ClearReadOnlyAttribute(const TFileName& fileName);
// This platform has no hidden attribute: only checks that the file exists.
void SetHiddenAttribute(const TFileName& fileName);

// True when the file did not exist or was deleted; a read-only file is deleted too.
bool DeleteFile(const TFileName& fileName);

// Writes all Size bytes to the descriptor, retrying interrupted and partial
// writes. Returns 0, or the error number of the failure (EIO for a write that
// stores nothing).
int WriteAll(int fd, const void* data, std::size_t size);

// True when a write failed because the disk, the user's quota or the largest
// file size allowed is reached (ENOSPC, EDQUOT, EFBIG).
bool IsDiskFull(int error);

// Why a write failed, for a message: "Not enough free disk space" when the
// disk is full (IsDiskFull), else the system's words for the error.
std::string WriteFailureCause(int error);

// The process's file-creation mask (umask), read without changing it.
mode_t CreationMask();
// The mode a new file takes when made with Requested (0666 for a file, 0777
// for a folder): Requested less the creation mask, as open and mkdir give it.
mode_t NewFileMode(mode_t requested = 0666);

// Writes the bytes as the whole content of the file at the path, created with
// mode 0666 less the creation mask, or truncated. Returns 0, or the error number of the failure; a
// file that could be opened but not written completely is removed again.
int WriteWholeFile(const std::string& path, const std::string& bytes);
// The same for a file that must not exist yet: EEXIST when the path names one,
// which stays untouched.
int WriteNewFile(const std::string& path, const std::string& bytes);

} // namespace FileUtils
