#include "foundation/File.h"

#include "foundation/FileSharing.h"
#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileUtils {

namespace {

constexpr int64_t ReadBufferSize = 1024;
// A run that goes on where the last read ended, or a little after it, is
// served from this much of the file read at once: walking a wide file's many
// short blocks one after the other then costs one system call per
// ReadAheadSize bytes.
constexpr int64_t ReadAheadSize = 128 * 1024;
constexpr int64_t WriteBufferSize = 16384;
// Writes that go on one after the other inside the file grow the write buffer
// up to this size, so that a long stream of short writes (a wide dataset's
// columns of values) goes out in large writes.
constexpr int64_t WriteBehindSize = 256 * 1024;
constexpr int64_t DirectReadSize = 512;
constexpr int64_t DirectWriteSize = 8192;
constexpr int64_t CopyChunkSize = 2 * 1024 * 1024;

// Bytes moved by one system call; Linux moves at most about 2 GiB at once anyway.
constexpr int64_t MaxTransfer = 1 << 30;

// Closed ranges [a, a + n] and [b, b + m] meet (touching counts).
bool Meet(int64_t a, int64_t n, int64_t b, int64_t m) { return a <= b + m && b <= a + n; }

// Reads until n bytes, the end of the file or an error. Returns the bytes read;
// error is 0 unless a call failed.
int64_t ReadAt(int fd, void* buffer, int64_t n, int64_t position, int& error) {
    error = 0;
    int64_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, static_cast<char*>(buffer) + done, std::min(n - done, MaxTransfer), position + done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// Writes until n bytes are written or a call fails. Returns the bytes written.
int64_t WriteAt(int fd, const void* buffer, int64_t n, int64_t position, int& error) {
    error = 0;
    int64_t done = 0;
    while (done < n) {
        ssize_t put =
            ::pwrite(fd, static_cast<const char*>(buffer) + done, std::min(n - done, MaxTransfer), position + done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (put == 0) {
            error = ENOSPC;
            break;
        }
        done += put;
    }
    return done;
}

// Keys of Lock: 1 to 32767, from a generator seeded once from the clock.
int DrawKey() {
    static std::mutex mutex;
    static std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
    std::lock_guard<std::mutex> guard(mutex);
    int key = 0;
    while (key == 0)
        key = static_cast<int>(generator() % 32768);
    return key;
}

} // namespace

class TFile::TFileImpl : public TCopyProtected {
public:
    TFileImpl(const TFileName& fileName, TAccessMode access, TShareMode share);
    ~TFileImpl() override;

    TFileName FileName;
    bool ReadOnly = false;
    TAccessMode Access;
    int Handle = -1;
    int64_t Size = 0;
    int64_t Position = 0;
    int LockKey = 0;
    // ReadBufferSize bytes, or ReadAheadSize once runs follow one another;
    // ReadBufferLength of them hold the file from ReadBufferPosition on.
    std::vector<char> ReadBuffer;
    int64_t ReadBufferPosition = -1;
    int64_t ReadBufferLength = 0;
    // Where the last read ended.
    int64_t ReadEnd = -1;
    std::vector<char> WriteBuffer;
    int64_t WriteBufferPosition = -1;
    int MUsedWriteBuffer = 0;
    // errno of the last write the operating system refused.
    int LastWriteError = 0;

    [[noreturn]] void InvalidOp(const std::string& message) const;
    [[noreturn]] void ReadOnlyError() const;
    // A full disk (or quota, or file size limit) is said in the words every
    // export uses for it.
    [[noreturn]] void SystemError(int error) const {
        if (IsDiskFull(error))
            InvalidOp(WriteFailureCause(error));
        InvalidOp(Sharing::ErrorText(error != 0 ? error : EIO));
    }

    void ReadTest() const;
    void WriteTest() const;
    void CountRule(int64_t n) const;
    void PositionRule(int64_t position) const;

    void DropReadBuffer() {
        ReadBufferPosition = -1;
        ReadBufferLength = 0;
    }
    // Fills the read buffer with Length bytes from Position; false (with the
    // buffer dropped and Error set) when the file gave fewer.
    bool FillReadBuffer(int64_t length, int& error);
    void FlushWriteBuffer();
    // The bytes from WriteBufferPosition on that the write buffer may hold.
    int64_t WriteBufferExtent() const { return std::max<int64_t>(WriteBufferSize, MUsedWriteBuffer); }
    int64_t SizeFromSystem() const;
    bool Truncate(int64_t size);
    bool Grow(int64_t size);

    void Read(void* buffer, int64_t n, bool buffered = true);
    bool Write(const void* buffer, int64_t n);
    bool SetSize(int64_t size);
    void Copy(int64_t from, int64_t to, int64_t n);
    // Before Insert and Erase: buffers reaching beyond the position are given up.
    void ReleaseBuffersBeyond(int64_t position);
};

void TFile::TFileImpl::InvalidOp(const std::string& message) const {
    TRACK("TFileImpl::InvalidOp");
    throw EFileError(
        EXCEPTION_INFO("TFileImpl::InvalidOp", "Error occured using the file \"" + FileName.GetFullName() + "\". " + message));
}

void TFile::TFileImpl::ReadOnlyError() const {
    TRACK("TFileImpl::ReadOnlyError");
    throw EReadOnlyError(EXCEPTION_INFO("TFileImpl::ReadOnlyError", "Cannot write to a read-only file."));
}

TFile::TFileImpl::TFileImpl(const TFileName& fileName, TAccessMode access, TShareMode share)
    : FileName(fileName), Access(access) {
    ReadOnly = FileExists(FileName) && IsFileReadOnly(FileName);
    if (ReadOnly && Access != READ)
        ReadOnlyError();
    int error = 0;
    Handle = Sharing::Open(FileName.GetFullName(), Access, share, false, true, error);
    if (Handle < 0)
        Handle = Sharing::Open(FileName.GetFullName(), Access, share, true, true, error);
    if (Handle < 0)
        SystemError(error);
    Size = SizeFromSystem();
    Position = Access == WRITE ? Size : 0;
}

TFile::TFileImpl::~TFileImpl() {
    if (Handle >= 0 && ::close(Handle) != 0) {
        // Nothing more can be done for the file; the trace keeps the reason.
        Tracker::AddTraceLine("Closing \"" + FileName.GetFullName() + "\" failed: " + Sharing::ErrorText(errno));
    }
}

int64_t TFile::TFileImpl::SizeFromSystem() const {
    struct stat info {};
    if (::fstat(Handle, &info) != 0)
        SystemError(errno);
    return info.st_size;
}

void TFile::TFileImpl::ReadTest() const {
    if (LockKey != 0)
        InvalidOp("The file object cannot be read from because it is locked.");
    if (Access == WRITE)
        InvalidOp("Not allowed to read from a file opened in WRITE mode.");
}

void TFile::TFileImpl::WriteTest() const {
    if (LockKey != 0)
        InvalidOp("The file object cannot be written to because it is locked.");
    if (ReadOnly)
        ReadOnlyError();
    if (Access == READ)
        InvalidOp("Not allowed to write to a file opened in READ mode.");
}

void TFile::TFileImpl::CountRule(int64_t n) const {
    if (n < 1)
        InvalidOp("n(" + std::to_string(n) + ") out of bounds.");
}

void TFile::TFileImpl::PositionRule(int64_t position) const {
    if (position < 0 || position > Size)
        InvalidOp("Position(" + std::to_string(position) + ") out of bounds.");
}

void TFile::TFileImpl::FlushWriteBuffer() {
    if (WriteBufferPosition < 0 || MUsedWriteBuffer < 1) {
        WriteBufferPosition = -1;
        MUsedWriteBuffer = 0;
        return;
    }
    int error = 0;
    int64_t written = WriteAt(Handle, WriteBuffer.data(), MUsedWriteBuffer, WriteBufferPosition, error);
    if (written != MUsedWriteBuffer) {
        // The bytes stay buffered, so that a later flush can try again.
        LastWriteError = error ? error : EIO;
        SystemError(LastWriteError);
    }
    WriteBufferPosition = -1;
    MUsedWriteBuffer = 0;
}

bool TFile::TFileImpl::Truncate(int64_t size) {
    int result;
    do {
        result = ::ftruncate(Handle, size);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        LastWriteError = errno;
    return result == 0;
}

// Grows the file with disk space reserved for the new bytes, so that a full disk
// shows here and not in a later write into them.
bool TFile::TFileImpl::Grow(int64_t size) {
    int result;
    do {
        result = ::fallocate(Handle, 0, Size, size - Size);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS)
        return Truncate(size);
    LastWriteError = errno;
    return false;
}

bool TFile::TFileImpl::FillReadBuffer(int64_t length, int& error) {
    if (WriteBufferPosition >= 0 && Meet(Position, length, WriteBufferPosition, WriteBufferExtent()))
        FlushWriteBuffer();
    if (static_cast<int64_t>(ReadBuffer.size()) < length)
        ReadBuffer.resize(static_cast<std::size_t>(length));
    ReadBufferPosition = Position;
    ReadBufferLength = length;
    if (ReadAt(Handle, ReadBuffer.data(), length, Position, error) == length)
        return true;
    DropReadBuffer();
    return false;
}

void TFile::TFileImpl::Read(void* buffer, int64_t n, bool buffered) {
    ReadTest();
    CountRule(n);
    if (WriteBufferPosition >= 0 && Meet(Position, n, WriteBufferPosition, WriteBufferExtent()))
        FlushWriteBuffer();
    char* out = static_cast<char*>(buffer);
    int error = 0;
    // A run that starts where the last read ended, or a little after it, is
    // taken for a walk through the file (a column after another, or the same
    // cases of each column in turn) and reads ahead, unless it alone would
    // fill most of the buffer.
    const bool ahead = !buffered && ReadEnd >= 0 && Position >= ReadEnd && Position - ReadEnd <= ReadAheadSize / 4 &&
                       n <= ReadAheadSize / 4 && Size - Position >= n;
    if (ReadBufferPosition >= 0 && ReadBufferPosition <= Position &&
        Position + n <= ReadBufferPosition + ReadBufferLength) {
        std::memcpy(out, ReadBuffer.data() + (Position - ReadBufferPosition), static_cast<std::size_t>(n));
    } else if (!ahead && (!buffered || n >= DirectReadSize || Size - Position < ReadBufferSize)) {
        if (ReadAt(Handle, out, n, Position, error) != n) {
            if (error)
                SystemError(error);
            InvalidOp("Tried to read past end of file.");
        }
    } else {
        if (!FillReadBuffer(ahead ? std::min(ReadAheadSize, Size - Position) : ReadBufferSize, error)) {
            if (error)
                SystemError(error);
            InvalidOp("Tried to read past end of file.");
        }
        std::memcpy(out, ReadBuffer.data(), static_cast<std::size_t>(n));
    }
    Position += n;
    ReadEnd = Position;
}

bool TFile::TFileImpl::Write(const void* buffer, int64_t n) {
    WriteTest();
    CountRule(n);
    if (ReadBufferPosition >= 0 && Meet(Position, n, ReadBufferPosition, ReadBufferLength))
        DropReadBuffer();
    // A write that starts inside the buffered bytes or right after them joins
    // them: records rewritten field by field, one after the other, then cost
    // one system call per buffer instead of one per field. Past the first
    // WriteBufferSize bytes the buffer grows only inside the file, so that
    // buffered bytes never make the file longer.
    const int64_t offset = Position - WriteBufferPosition;
    const int64_t end = offset + n;
    if (WriteBufferPosition >= 0 && offset >= 0 && offset <= MUsedWriteBuffer &&
        (end < WriteBufferSize || (end <= WriteBehindSize && WriteBufferPosition + end <= Size))) {
        if (end > static_cast<int64_t>(WriteBuffer.size()))
            WriteBuffer.resize(static_cast<std::size_t>(
                std::min(WriteBehindSize, std::max<int64_t>(end, 2 * static_cast<int64_t>(WriteBuffer.size())))));
        std::memcpy(WriteBuffer.data() + offset, buffer, static_cast<std::size_t>(n));
        MUsedWriteBuffer = static_cast<int>(std::max<int64_t>(MUsedWriteBuffer, end));
    } else if (n >= DirectWriteSize || Size - Position < WriteBufferSize) {
        FlushWriteBuffer();
        int64_t oldSize = Size;
        int error = 0;
        int64_t written = WriteAt(Handle, buffer, n, Position, error);
        if (written != n) {
            // The disk took part of the bytes: the file gets its old size back.
            if (Position + written > oldSize)
                (void)Truncate(oldSize);
            LastWriteError = error;
            return false;
        }
        Size = SizeFromSystem();
    } else {
        FlushWriteBuffer();
        if (WriteBuffer.empty())
            WriteBuffer.resize(WriteBufferSize);
        WriteBufferPosition = Position;
        std::memcpy(WriteBuffer.data(), buffer, static_cast<std::size_t>(n));
        MUsedWriteBuffer = static_cast<int>(n);
    }
    Position += n;
    return true;
}

bool TFile::TFileImpl::SetSize(int64_t size) {
    WriteTest();
    if (size < 0)
        InvalidOp("Size(" + std::to_string(size) + ") out of bounds.");
    if (size < Size) {
        if (ReadBufferPosition >= 0 && ReadBufferPosition + ReadBufferLength >= size)
            DropReadBuffer();
        if (WriteBufferPosition >= 0 && WriteBufferPosition + WriteBufferExtent() >= size)
            FlushWriteBuffer();
        if (!Truncate(size))
            return false;
    } else if (size > Size) {
        if (!Grow(size))
            return false;
    }
    Size = size;
    Position = std::min(Position, Size);
    return true;
}

void TFile::TFileImpl::ReleaseBuffersBeyond(int64_t position) {
    if (ReadBufferPosition >= 0 && ReadBufferPosition + ReadBufferLength > position)
        DropReadBuffer();
    if (WriteBufferPosition >= 0 && WriteBufferPosition + WriteBufferExtent() > position)
        FlushWriteBuffer();
}

void TFile::TFileImpl::Copy(int64_t from, int64_t to, int64_t n) {
    WriteTest();
    CountRule(n);
    PositionRule(from);
    PositionRule(to);
    if (from != to) {
        std::vector<char> chunk(static_cast<std::size_t>(std::min(n, CopyChunkSize)));
        int64_t chunks = (n + CopyChunkSize - 1) / CopyChunkSize;
        for (int64_t i = 0; i < chunks; ++i) {
            int64_t length = std::min(CopyChunkSize, n - i * CopyChunkSize);
            int64_t offset = to < from ? i * CopyChunkSize : n - i * CopyChunkSize - length;
            Position = from + offset;
            Read(chunk.data(), length);
            Position = to + offset;
            if (!Write(chunk.data(), length))
                SystemError(LastWriteError);
        }
    }
    Position = Size;
}

TFile::TFile(const TFileName& fileName, TAccessMode access, TShareMode share) {
    TRACK_MSG("TFile::TFile", fileName.GetFullName());
    MImpl = std::make_unique<TFileImpl>(fileName, access, share);
}

TFile::~TFile() {
    try {
        TRACK("TFile::~TFile");
        MImpl->FlushWriteBuffer();
    } catch (...) {
        // A destructor reports nothing: the failed flush already left its record and trace.
    }
}

TFileName TFile::GetFileName() const { return MImpl->FileName; }
int64_t TFile::GetSize() const { return MImpl->Size; }
int64_t TFile::GetPosition() const { return MImpl->Position; }

void TFile::SetPosition(int64_t Position) {
    MImpl->PositionRule(Position);
    MImpl->Position = Position;
}

bool TFile::SetSize(int64_t Size) {
    TRACK("TFile::SetSize");
    return MImpl->SetSize(Size);
}

void TFile::Read(void* Buffer, int64_t n) { MImpl->Read(Buffer, n); }

void TFile::Read(int64_t Position, void* Buffer, int64_t n) {
    SetPosition(Position);
    MImpl->Read(Buffer, n);
}

void TFile::ReadRun(int64_t Position, void* Buffer, int64_t n) {
    SetPosition(Position);
    MImpl->Read(Buffer, n, false);
}

std::string TFile::ReadString(int64_t Position, int64_t n) {
    SetPosition(Position);
    MImpl->CountRule(n);
    CheckReadable(Position, n);
    std::string text(static_cast<std::size_t>(n), '\0');
    MImpl->Read(text.data(), n);
    return text;
}

int TFile::LastWriteError() const { return MImpl->LastWriteError; }

bool TFile::Write(const void* Buffer, int64_t n) { return MImpl->Write(Buffer, n); }

bool TFile::Write(int64_t Position, const void* Buffer, int64_t n) {
    SetPosition(Position);
    return MImpl->Write(Buffer, n);
}

bool TFile::Write(const std::string& Data) { return MImpl->Write(Data.data(), static_cast<int64_t>(Data.size())); }

bool TFile::Write(int64_t Position, const std::string& Data) {
    SetPosition(Position);
    return MImpl->Write(Data.data(), static_cast<int64_t>(Data.size()));
}

bool TFile::Insert(int64_t Position, int64_t n) {
    TRACK("TFile::Insert");
    MImpl->WriteTest();
    MImpl->CountRule(n);
    MImpl->PositionRule(Position);
    MImpl->ReleaseBuffersBeyond(Position);
    int64_t oldSize = MImpl->Size;
    if (!MImpl->SetSize(oldSize + n))
        return false;
    if (Position != oldSize)
        MImpl->Copy(Position, Position + n, oldSize - Position);
    MImpl->Position = Position;
    return true;
}

void TFile::Erase(int64_t Position, int64_t n) {
    TRACK("TFile::Erase");
    MImpl->WriteTest();
    MImpl->CountRule(n);
    MImpl->PositionRule(Position);
    if (n > MImpl->Size - Position)
        MImpl->InvalidOp("Trying to erase beyond end of file. Position=" + std::to_string(Position) +
                         ", n=" + std::to_string(n) + ", GetSize()=" + std::to_string(MImpl->Size) + ".");
    MImpl->ReleaseBuffersBeyond(Position);
    if (Position + n < MImpl->Size)
        MImpl->Copy(Position + n, Position, MImpl->Size - Position - n);
    if (!MImpl->SetSize(MImpl->Size - n))
        MImpl->SystemError(MImpl->LastWriteError);
    MImpl->Position = MImpl->Size;
}

void TFile::Copy(int64_t From, int64_t To, int64_t n) {
    TRACK("TFile::Copy");
    MImpl->Copy(From, To, n);
}

void TFile::Flush() { MImpl->FlushWriteBuffer(); }

int TFile::Lock() {
    if (MImpl->LockKey != 0)
        MImpl->InvalidOp("The file is already locked.");
    MImpl->LockKey = DrawKey();
    return MImpl->LockKey;
}

void TFile::Unlock(int key) {
    if (key != MImpl->LockKey)
        MImpl->InvalidOp("Keys doesn't match.");
    MImpl->LockKey = 0;
}

TFileTime TFile::GetLastWriteTime() const {
    TFileTime time;
    struct stat info {};
    struct tm parts {};
    if (::fstat(MImpl->Handle, &info) != 0 || !::gmtime_r(&info.st_mtim.tv_sec, &parts))
        return time;
    time.Year = parts.tm_year + 1900;
    time.Month = parts.tm_mon + 1;
    time.DayOfWeek = parts.tm_wday;
    time.Day = parts.tm_mday;
    time.Hour = parts.tm_hour;
    time.Minute = parts.tm_min;
    time.Second = parts.tm_sec;
    time.Milliseconds = static_cast<int32_t>(info.st_mtim.tv_nsec / 1000000);
    return time;
}

void TFile::CheckReadable(int64_t Position, int64_t n) const {
    MImpl->ReadTest();
    MImpl->CountRule(n);
    MImpl->PositionRule(Position);
    if (n > MImpl->Size - Position)
        MImpl->InvalidOp("Tried to read past end of file.");
}

} // namespace FileUtils
