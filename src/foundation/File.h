#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FileUtils {

DECLARE_EXCEPTION(EFileError);
DECLARE_EXCEPTION(EReadOnlyError);

// Last-write time of a file in UTC.
struct TFileTime {
    int32_t Year = 0;
    int32_t Month = 0;     // 1 to 12
    int32_t DayOfWeek = 0; // 0 is Sunday
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
    int32_t Milliseconds = 0;
};

// Random-access file with 64-bit sizes and positions, a 1024-byte read buffer
// (128 KiB for runs read one after the other), a 16384-byte write buffer
// (growing to 256 KiB while writes go on one after the other inside the file),
// insertion and removal of bytes that shift the rest of the file, copying
// inside the file and a lock with a key.
//
// Errors are EFileError ("Error occured using the file "<path>". " + reason),
// writes to a read-only file EReadOnlyError. A write that the disk accepts only in
// part answers false and leaves size and position as before; a write the file
// makes on its own (flushing the write buffer, moving bytes for Insert, Erase and
// Copy) raises EFileError with the system's message instead.
class TFile : public TCopyProtected {
public:
    // Opens the file, creating a missing one in every mode. WRITE starts at the end.
    TFile(const TFileName& fileName, TAccessMode access, TShareMode share);
    // Writes out the write buffer and closes the file; never throws.
    ~TFile() override;

    TFileName GetFileName() const;
    int64_t GetSize() const;
    int64_t GetPosition() const;
    void SetPosition(int64_t Position);
    // False when the operating system refuses the new size (a full disk when growing).
    bool SetSize(int64_t Size);

    void Read(void* Buffer, int64_t n);
    void Read(int64_t Position, void* Buffer, int64_t n);
    // The same straight into Buffer, never through the 1024-byte read buffer:
    // for a run of bytes read once, so that a short run does not bring a
    // whole buffer's worth of the file with it. A run that starts where the
    // last read ended, or up to 32 KiB after it, is taken for a walk through
    // the file: it is served from 128 KiB read ahead, so that many short runs
    // one after the other cost one system call, not one each.
    void ReadRun(int64_t Position, void* Buffer, int64_t n);
    std::string ReadString(int64_t Position, int64_t n);

    bool Write(const void* Buffer, int64_t n);
    bool Write(int64_t Position, const void* Buffer, int64_t n);
    bool Write(const std::string& Data);
    bool Write(int64_t Position, const std::string& Data);
    // The error number of the last write the system refused; 0 when none was.
    int LastWriteError() const;

    // Makes room for n bytes at Position (their content is left as it was); false
    // when the file cannot grow. The position is left at Position.
    bool Insert(int64_t Position, int64_t n);
    // Removes n bytes at Position; the position is left at the new end.
    void Erase(int64_t Position, int64_t n);
    // Copies n bytes inside the file; overlapping ranges are handled.
    void Copy(int64_t From, int64_t To, int64_t n);
    void Flush();

    // Refuses every read and change until Unlock with the returned key.
    int Lock();
    void Unlock(int key);

    TFileTime GetLastWriteTime() const;

    // Raises the error Read would raise for n bytes at Position (locked, WRITE mode,
    // count, range), before the caller allocates room for them.
    void CheckReadable(int64_t Position, int64_t n) const;

private:
    class TFileImpl;
    std::unique_ptr<TFileImpl> MImpl;
};

} // namespace FileUtils
