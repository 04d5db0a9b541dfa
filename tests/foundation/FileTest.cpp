/*
 * Tests TFile from foundation/File.h against real files in a temporary folder. The tests cover
 * opening and sharing modes, bounds checks on counts and positions, the small read buffer,
 * read-ahead for runs, the write buffer, size changes, insert, erase, copy, locking, file times
 * and a full disk. Many tests change the file behind the object through a second descriptor, or
 * read it back from disk with TTempFolder::Read, to show whether bytes came from the object's
 * buffers or are still held in them. The helpers turn thrown errors into strings, so each test can
 * compare the exact message, which for TFile begins with Prefix(path).
 */
#include "foundation/File.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace FileUtils;

// Every EFileError message from TFile in these tests starts with this text, and the specific
// reason follows it.
std::string Prefix(const std::string& path) { return "Error occured using the file \"" + path + "\". "; }

// Runs f and returns the message of the file error it throws. Read-only errors get a "read-only: "
// mark so a test can tell them from EFileError. An empty string means f threw nothing, and any
// other exception passes through.
std::string FileErrorMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const EFileError& e) {
        return e.what();
    } catch (const EReadOnlyError& e) {
        return std::string("read-only: ") + e.what();
    }
    return "";
}

// Gives each position and seed a different byte, so a shifted, stale or lost byte shows up as a
// mismatch. For seed 1, byte 0 is 7 and byte 1 is 138 (131 + 7).
std::string Pattern(std::size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return bytes;
}

// Changes bytes of the file through a descriptor of its own, behind the object's buffers.
void PatchBehind(const std::string& path, int64_t position, const std::string& bytes) {
    // Without O_CREAT the file must already exist, and without O_TRUNC it keeps its length unless
    // the patch reaches past the end.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // pwrite writes at the given offset and does not depend on a file position. An ASSERT in a
    // void helper returns only from the helper, not from the calling test.
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), position), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// The read goes through TFile::Read at an explicit position, which also leaves the object's
// position at position + n; ReadBufferServesSmallReadsAhead checks this.
std::string ReadAt(TFile& file, int64_t position, int64_t n) {
    std::string bytes(static_cast<std::size_t>(n), '\0');
    file.Read(position, bytes.data(), n);
    return bytes;
}

// Limits the size of files this process may write, as a full disk would.
class TFileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write beyond the limit fails with EFBIG instead of ending the
    // process. Only the soft limit is lowered, and the hard limit stays as it was.
    explicit TFileSizeLimit(rlim_t limit) {
        MPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &MPrevious);
        struct rlimit lowered = MPrevious;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the constructor in the opposite order: the saved limit first, then the saved handler.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &MPrevious);
        std::signal(SIGXFSZ, MPreviousHandler);
    }

private:
    // The limits that were in force before the constructor ran.
    struct rlimit MPrevious {};
    void (*MPreviousHandler)(int);
};

// Each mode, READ included, creates a missing file with size 0, and the file remains after the
// object is gone. The mode number goes into the name, so every mode starts from a fresh path.
TEST(File, OpeningCreatesAMissingFileInEveryMode) {
    TTempFolder folder;
    for (TAccessMode mode : {READ, WRITE, READ_WRITE}) {
        std::string path = folder.Path("new" + std::to_string(mode));
        {
            TFile file(path, mode, SHARE_READ);
            EXPECT_EQ(file.GetSize(), 0);
            EXPECT_EQ(file.GetFileName(), TFileName(path));
        }
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

// WRITE opens with the position at the end (10 here), so its write appends; READ starts at 0. Each
// mode refuses the other direction with its own message, and SetSize counts as a write.
TEST(File, AccessModes) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", "0123456789");
    {
        TFile file(path, WRITE, SHARE_NONE);
        EXPECT_EQ(file.GetPosition(), 10);
        char c;
        EXPECT_EQ(FileErrorMessage([&] { file.Read(&c, 1); }),
                  Prefix(path) + "Not allowed to read from a file opened in WRITE mode.");
        EXPECT_TRUE(file.Write("ab"));
    }
    EXPECT_EQ(TTempFolder::Read(path), "0123456789ab");
    {
        TFile file(path, READ, SHARE_READ);
        EXPECT_EQ(file.GetPosition(), 0);
        EXPECT_EQ(FileErrorMessage([&] { file.Write("x"); }),
                  Prefix(path) + "Not allowed to write to a file opened in READ mode.");
        EXPECT_EQ(FileErrorMessage([&] { file.SetSize(1); }),
                  Prefix(path) + "Not allowed to write to a file opened in READ mode.");
        EXPECT_EQ(file.ReadString(10, 2), "ab");
    }
    ::chmod(path.c_str(), 0444);
    // With mode 0444 the constructor itself refuses READ_WRITE, and it raises the read-only error
    // rather than EFileError.
    EXPECT_EQ(FileErrorMessage([&] { TFile file(path, READ_WRITE, SHARE_NONE); }),
              "read-only: Cannot write to a read-only file.");
    // The last exception info records which function raised the error, here the read-only path.
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TFileImpl::ReadOnlyError");
    TFile file(path, READ, SHARE_READ);
    // The read-only refusal comes before the mode's.
    EXPECT_EQ(FileErrorMessage([&] { file.Insert(0, 1); }), "read-only: Cannot write to a read-only file.");
}

// A failed open passes on the system's own text for the cause: first a missing folder, then a
// directory given as the file name.
TEST(File, OpenFailuresCarryTheSystemsText) {
    TTempFolder folder;
    std::string missingFolder = folder.Path("none/a.dat");
    EXPECT_EQ(FileErrorMessage([&] { TFile file(missingFolder, READ, SHARE_READ); }),
              Prefix(missingFolder) + "No such file or directory");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TFileImpl::InvalidOp");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "FileUtils::EFileError");
    std::filesystem::create_directory(folder.Path("sub"));
    EXPECT_EQ(FileErrorMessage([&] { TFile file(folder.Path("sub"), READ, SHARE_READ); }),
              Prefix(folder.Path("sub")) + "Is a directory");
}

// A READ_WRITE holder with SHARE_NONE keeps out even a reader. Two SHARE_READ readers can coexist,
// but while they hold the file a third opener may write only if it asks for READ and offers
// SHARE_READ_WRITE.
TEST(File, SharingOfOpenFiles) {
    TTempFolder folder;
    std::string path = folder.Write("study.Dravono", "data");
    {
        TFile writer(path, READ_WRITE, SHARE_NONE);
        EXPECT_FALSE(CanOpenFile(path, READ, SHARE_READ));
        EXPECT_EQ(FileErrorMessage([&] { TFile reader(path, READ, SHARE_READ); }),
                  Prefix(path) + "The file is in use by another program.");
    }
    EXPECT_TRUE(CanOpenFile(path, READ, SHARE_READ));
    TFile first(path, READ, SHARE_READ);
    TFile second(path, READ, SHARE_READ);
    EXPECT_TRUE(CanOpenFile(path, READ, SHARE_READ));
    EXPECT_FALSE(CanOpenFile(path, READ_WRITE, SHARE_READ));
    EXPECT_TRUE(CanOpenFile(path, READ, SHARE_READ_WRITE));
}

// Scans /proc/self/fd for descriptors whose link target is path. Exactly one must exist, and it
// must carry FD_CLOEXEC. read_symlink with an error_code returns an empty path on failure, so
// entries that vanish are skipped.
TEST(File, DescriptorsAreClosedOnExec) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", "x");
    TFile file(path, READ_WRITE, SHARE_NONE);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) != path)
            continue;
        int fd = std::stoi(entry.path().filename().string());
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        ++found;
    }
    EXPECT_EQ(found, 1);
}

// The checks here: every call refuses zero and negative counts; a position may run from 0 to the
// size inclusive (5000 is the end); and a size may not be negative.
TEST(File, CountAndPositionRules) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", Pattern(5000));
    TFile file(path, READ_WRITE, SHARE_NONE);
    char c;
    EXPECT_EQ(FileErrorMessage([&] { file.Read(&c, 0); }), Prefix(path) + "n(0) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.Write(std::string()); }), Prefix(path) + "n(0) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.Write(&c, -3); }), Prefix(path) + "n(-3) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.Insert(0, 0); }), Prefix(path) + "n(0) out of bounds.");
    file.SetPosition(5000);
    EXPECT_EQ(file.GetPosition(), 5000);
    EXPECT_EQ(FileErrorMessage([&] { file.SetPosition(5001); }), Prefix(path) + "Position(5001) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.SetPosition(-1); }), Prefix(path) + "Position(-1) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.Write(5001, "x"); }), Prefix(path) + "Position(5001) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.ReadString(6000, 1); }), Prefix(path) + "Position(6000) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.Erase(5001, 1); }), Prefix(path) + "Position(5001) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.Copy(0, 5001, 1); }), Prefix(path) + "Position(5001) out of bounds.");
    EXPECT_EQ(FileErrorMessage([&] { file.SetSize(-1); }), Prefix(path) + "Size(-1) out of bounds.");
    // None of the refused calls moved the position away from the 5000 set above.
    EXPECT_EQ(file.GetPosition(), 5000);
}

// Reads are checked against the end: 4990 + 11 = 5001 and 4500 + 600 = 5100 both pass the size of
// 5000.
TEST(File, ReadingPastTheEnd) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", Pattern(5000));
    TFile file(path, READ, SHARE_READ);
    char bytes[600];
    EXPECT_EQ(FileErrorMessage([&] { file.Read(4990, bytes, 11); }), Prefix(path) + "Tried to read past end of file.");
    EXPECT_EQ(FileErrorMessage([&] { file.Read(4500, bytes, 600); }), Prefix(path) + "Tried to read past end of file.");
    // A failed read leaves the position where the read began.
    EXPECT_EQ(file.GetPosition(), 4500);
    // Counts from damaged data are refused before anything is allocated for them.
    EXPECT_EQ(FileErrorMessage([&] { file.ReadString(10, int64_t(1) << 50); }),
              Prefix(path) + "Tried to read past end of file.");
    // CheckReadable applies the same check without reading: 4000 + 1000 ends exactly at 5000,
    // while 4000 + 1001 is one byte too many.
    EXPECT_EQ(FileErrorMessage([&] { file.CheckReadable(4000, 1001); }), Prefix(path) + "Tried to read past end of file.");
    EXPECT_NO_THROW(file.CheckReadable(4000, 1000));
    std::string withZeros = std::string("a\0b", 3);
    // ReadString returns strings holding zero bytes in full, not cut at the first zero.
    EXPECT_EQ(TFile(folder.Write("z.dat", withZeros), READ, SHARE_READ).ReadString(0, 3), withZeros);
}

TEST(File, ReadBufferServesSmallReadsAhead) {
    TTempFolder folder;
    std::string original = Pattern(5000);
    std::string path = folder.Write("a.dat", original);
    TFile file(path, READ, SHARE_READ_WRITE);
    EXPECT_EQ(ReadAt(file, 0, 10), original.substr(0, 10));
    EXPECT_EQ(file.GetPosition(), 10);
    // The patch goes behind the object, so the reads that follow show which bytes came from its
    // buffer.
    PatchBehind(path, 100, "CHANGED!!!");
    // Served from the 1024 bytes read at position 0.
    EXPECT_EQ(ReadAt(file, 100, 10), original.substr(100, 10));
    // Outside the buffer: read again.
    EXPECT_EQ(ReadAt(file, 101, 1023), "HANGED!!!" + original.substr(110, 1014));
    // The last bytes of the file are always read straight from it.
    EXPECT_EQ(ReadAt(file, 4990, 10), original.substr(4990, 10));
    // The tail is read straight from the file, so this second patch at 4990 is visible at once.
    PatchBehind(path, 4990, "0123456789");
    EXPECT_EQ(ReadAt(file, 4990, 10), "0123456789");
}

// A run read once goes straight to the file: it neither fills the read buffer
// nor is it served from a stale one beyond what the buffer holds.
TEST(File, RunsAreReadPastTheReadBuffer) {
    // ReadRun must leave no buffer behind, so the patch at 100 is read back as changed.
    TTempFolder folder;
    std::string original = Pattern(5000);
    std::string path = folder.Write("a.dat", original);
    TFile file(path, READ, SHARE_READ_WRITE);
    std::string run(10, '\0');
    file.ReadRun(0, run.data(), 10);
    EXPECT_EQ(run, original.substr(0, 10));
    EXPECT_EQ(file.GetPosition(), 10);
    PatchBehind(path, 100, "CHANGED!!!");
    // Nothing was buffered ahead: the change is read.
    EXPECT_EQ(ReadAt(file, 100, 10), "CHANGED!!!");
    // 4995 + 10 = 5005 passes the end, so a run is checked against the size just like Read.
    EXPECT_EQ(FileErrorMessage([&] { file.ReadRun(4995, run.data(), 10); }),
              Prefix(path) + "Tried to read past end of file.");
}

// Does the same as ReadAt, but through ReadRun, the call that uses the read-ahead.
std::string ReadRunAt(TFile& file, int64_t position, int64_t n) {
    std::string bytes(static_cast<std::size_t>(n), '\0');
    file.ReadRun(position, bytes.data(), n);
    return bytes;
}

// Runs that go on where the last read ended, or a little after it, are served
// from one read of 128 KiB ahead; a write through the object into those bytes
// drops them.
TEST(File, RunsFollowingOneAnotherReadAhead) {
    TTempFolder folder;
    std::string original = Pattern(300000);
    std::string path = folder.Write("a.dat", original);
    TFile file(path, READ_WRITE, SHARE_READ_WRITE);
    // The patch also goes into original, so later comparisons expect the changed bytes wherever
    // the file is reread.
    auto patch = [&](std::size_t position) {
        PatchBehind(path, static_cast<int64_t>(position), "CHANGED!!!");
        original.replace(position, 10, "CHANGED!!!");
    };
    EXPECT_EQ(ReadRunAt(file, 0, 2000), original.substr(0, 2000)); // the first: straight from the file
    EXPECT_EQ(ReadRunAt(file, 4000, 2000), original.substr(4000, 2000)); // reads 4000 to 135071
    // 100000 lies inside the read-ahead of 4000 + 131072 bytes (4000 to 135071), so the next run
    // still returns the bytes from before the patch.
    const std::string before = original.substr(100000, 10);
    patch(100000);
    EXPECT_EQ(ReadRunAt(file, 100000, 10), before);
    // A run far after the last read comes straight from the file.
    patch(190000);
    // The last read ended at 100010, and 190000 is beyond the read-ahead, so the patch is seen.
    EXPECT_EQ(ReadRunAt(file, 190000, 10), "CHANGED!!!");

    EXPECT_EQ(ReadRunAt(file, 220000, 10), original.substr(220000, 10)); // reads 220000 to the end
    patch(250000);
    // This write covers 240000 to 240099, inside the read-ahead from 220000 to the end, and drops
    // it, so the patch at 250000 shows on the next run.
    ASSERT_TRUE(file.Write(240000, std::string(100, 'w')));
    original.replace(240000, 100, std::string(100, 'w'));
    EXPECT_EQ(ReadRunAt(file, 250000, 10), "CHANGED!!!");
    EXPECT_EQ(ReadRunAt(file, 240000, 100), std::string(100, 'w')); // behind the last read: straight

    // Near the end the read ahead stops at the end of the file.
    std::string tail;
    // Four runs of 2500 bytes start at 290000, 292500, 295000 and 297500; the last one ends
    // exactly at 300000.
    for (int64_t position = 290000; position < 300000; position += 2500)
        tail += ReadRunAt(file, position, 2500);
    EXPECT_EQ(tail, original.substr(290000));
    // 299999 + 2 = 300001 passes the end by one byte.
    EXPECT_EQ(FileErrorMessage([&] { ReadRunAt(file, 300000 - 1, 2); }), Prefix(path) + "Tried to read past end of file.");
}

TEST(File, WritesTouchingTheReadBufferDropIt) {
    TTempFolder folder;
    std::string original = Pattern(5000);
    std::string path = folder.Write("a.dat", original);
    TFile file(path, READ_WRITE, SHARE_READ_WRITE);
    // The patch at 1500 lies inside this buffer.
    ReadAt(file, 1000, 10); // buffers 1000 to 2023
    PatchBehind(path, 1500, "X");
    ASSERT_TRUE(file.Write(800, std::string(100, 'w'))); // ends at 900: the buffer stays
    // The old byte still comes back, so the write from 800 to 899 left the buffer alone.
    EXPECT_EQ(ReadAt(file, 1500, 1), original.substr(1500, 1));
    ASSERT_TRUE(file.Write(900, std::string(100, 'w'))); // ends at 1000: touching drops it
    EXPECT_EQ(ReadAt(file, 1500, 1), "X");
}

TEST(File, SmallWritesCollectInTheWriteBuffer) {
    TTempFolder folder;
    std::string content = Pattern(100000);
    std::string path = folder.Write("a.dat", content);
    TFile file(path, READ_WRITE, SHARE_READ_WRITE);
    // Three 100-byte writes from here collect in the write buffer and move the position to 1300.
    file.SetPosition(1000);
    for (char c : {'a', 'b', 'c'})
        ASSERT_TRUE(file.Write(std::string(100, c)));
    EXPECT_EQ(file.GetPosition(), 1300);
    EXPECT_EQ(TTempFolder::Read(path), content); // nothing written yet
    // Reading any of the bytes flushes first and returns the new bytes.
    EXPECT_EQ(ReadAt(file, 1150, 100), std::string(50, 'b') + std::string(50, 'c'));
    content.replace(1000, 300, std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c'));
    EXPECT_EQ(TTempFolder::Read(path), content);

    // A write inside the file leaves its size unchanged.
    ASSERT_TRUE(file.Write(50000, "later"));
    EXPECT_EQ(file.GetSize(), 100000);
    file.Flush();
    content.replace(50000, 5, "later");
    EXPECT_EQ(TTempFolder::Read(path), content);

    // This write stays buffered; DestructorWritesOutTheWriteBuffer checks that closing writes it
    // out.
    ASSERT_TRUE(file.Write(60000, "at close"));
    EXPECT_NE(TTempFolder::Read(path).substr(60000, 8), "at close");
}

// Records rewritten field by field, one after the other, join the bytes
// already buffered and go out together.
TEST(File, WritesIntoTheBufferedBytesJoinThem) {
    TTempFolder folder;
    std::string content = Pattern(100000);
    std::string path = folder.Write("a.dat", content);
    TFile file(path, READ_WRITE, SHARE_READ_WRITE);
    // Each 128-byte record at 1000 + 128 * record is written whole, then two fields inside it, so
    // every write lands in or right after bytes already buffered.
    for (int record = 0; record < 10; ++record) {
        const int64_t position = 1000 + record * 128;
        ASSERT_TRUE(file.Write(position, std::string(128, 'r')));
        ASSERT_TRUE(file.Write(position + 8, std::to_string(record)));
        ASSERT_TRUE(file.Write(position + 120, "end"));
        content.replace(static_cast<std::size_t>(position), 128, std::string(128, 'r'));
        content.replace(static_cast<std::size_t>(position + 8), 1, std::to_string(record));
        content.replace(static_cast<std::size_t>(position + 120), 3, "end");
    }
    // The last record starts at 1000 + 9 * 128 = 2152, and its "end" field ends at 2152 + 120 + 3
    // = 2275.
    EXPECT_EQ(file.GetPosition(), 1000 + 9 * 128 + 123);
    EXPECT_NE(TTempFolder::Read(path), content); // nothing written yet
    // A write that begins before the buffered bytes writes them out first.
    ASSERT_TRUE(file.Write(990, std::string(20, 'b')));
    content.replace(990, 20, std::string(20, 'b'));
    file.Flush();
    EXPECT_EQ(TTempFolder::Read(path), content);
}

// Writes one after the other inside the file go out in blocks of up to 256 KiB;
// the buffer never holds bytes beyond the end of the file.
TEST(File, WritesOneAfterTheOtherGoOutTogether) {
    TTempFolder folder;
    std::string content = Pattern(400000);
    std::string path = folder.Write("a.dat", content);
    TFile file(path, READ_WRITE, SHARE_READ_WRITE);
    // A hundred writes of 2000 bytes cover 1000 to 200999. That is 200000 bytes, under 256 KiB
    // (262144), so all of it can stay buffered.
    for (int64_t position = 1000; position < 1000 + 100 * 2000; position += 2000)
        ASSERT_TRUE(file.Write(position, std::string(2000, 'v')));
    content.replace(1000, 200000, std::string(200000, 'v'));
    // Pattern(400000) rebuilds the original bytes, because content already holds the new ones.
    EXPECT_EQ(TTempFolder::Read(path).substr(1000, 2000), Pattern(400000).substr(1000, 2000)); // all buffered
    // Reading any byte the buffer may hold writes it out first.
    EXPECT_EQ(ReadAt(file, 150000, 10), std::string(10, 'v'));
    EXPECT_EQ(TTempFolder::Read(path), content);

    // Near the end of the file the buffer stops at the end and the rest is written straight.
    for (int64_t position = 380000; position < 410000; position += 2000)
        ASSERT_TRUE(file.Write(position, std::string(2000, 'e')));
    // Fifteen writes of 2000 bytes from 380000: ten fall inside the 400000-byte file and five grow
    // it to 410000.
    EXPECT_EQ(file.GetSize(), 410000);
    file.Flush();
    // The expected file: 20000 bytes replaced at 380000, plus 10000 new bytes at the end.
    content.replace(380000, 20000, std::string(20000, 'e'));
    content += std::string(10000, 'e');
    EXPECT_EQ(TTempFolder::Read(path), content);
}

TEST(File, DestructorWritesOutTheWriteBuffer) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", Pattern(100000));
    {
        TFile file(path, READ_WRITE, SHARE_NONE);
        // The object is destroyed without Flush, so only its destructor can put these bytes on
        // disk.
        ASSERT_TRUE(file.Write(60000, "at close"));
    }
    EXPECT_EQ(TTempFolder::Read(path).substr(60000, 8), "at close");
}

TEST(File, WritesAtTheEndGrowTheFile) {
    TTempFolder folder;
    std::string path = folder.Path("a.dat");
    TFile file(path, READ_WRITE, SHARE_NONE);
    std::string expected;
    // Each 97-byte record has its own seed and goes at the current position, which stays at the
    // end, so the file grows to 300 * 97 = 29100 bytes.
    for (int i = 0; i < 300; ++i) {
        std::string record = Pattern(97, i);
        ASSERT_TRUE(file.Write(record));
        expected += record;
    }
    EXPECT_EQ(file.GetSize(), 300 * 97);
    EXPECT_EQ(file.ReadString(0, 300 * 97), expected);
    EXPECT_EQ(TTempFolder::Read(path), expected);
}

TEST(File, SetSize) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", Pattern(100000));
    TFile file(path, READ_WRITE, SHARE_NONE);
    // "buffered" is still held in the write buffer.
    ASSERT_TRUE(file.Write(40000, "buffered"));
    file.SetPosition(90000);
    // Shrinking to 50000 puts the pending bytes at 40000 on disk, because they lie below the new
    // size. The position of 90000 is past the new end, so it becomes 50000.
    ASSERT_TRUE(file.SetSize(50000));
    EXPECT_EQ(file.GetPosition(), 50000);
    EXPECT_EQ(file.GetSize(), 50000);
    EXPECT_EQ(TTempFolder::Read(path).substr(40000, 8), "buffered");
    // Growing the file leaves the position where it was.
    ASSERT_TRUE(file.SetSize(60000));
    EXPECT_EQ(file.GetPosition(), 50000);
    EXPECT_EQ(std::filesystem::file_size(path), 60000u);
    ASSERT_TRUE(file.SetSize(0));
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST(File, InsertShiftsTheTail) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", "abc");
    TFile file(path, READ_WRITE, SHARE_NONE);
    // Inserting 2 bytes at the end of "abc" gives size 5 and puts the position at the insertion
    // point, 3.
    ASSERT_TRUE(file.Insert(3, 2));
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_EQ(file.GetPosition(), 3);
    // Ten bytes at the front move "abc" to offsets 10 to 12.
    ASSERT_TRUE(file.Insert(0, 10));
    EXPECT_EQ(file.GetSize(), 15);
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.ReadString(10, 3), "abc");
    ASSERT_TRUE(file.Write(0, "0123456789"));
    // After the digits are written, one byte at 5 gives "01234", the new byte, then "56789abc"
    // from offset 6.
    ASSERT_TRUE(file.Insert(5, 1));
    EXPECT_EQ(file.ReadString(0, 5), "01234");
    EXPECT_EQ(file.ReadString(6, 8), "56789abc");
}

TEST(File, EraseShiftsTheTailDown) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", "0123456789");
    TFile file(path, READ_WRITE, SHARE_NONE);
    // Erasing the last byte of "0123456789" leaves size 9.
    file.Erase(9, 1);
    EXPECT_EQ(file.GetSize(), 9);
    EXPECT_EQ(file.GetPosition(), 9);
    // Removing "234" leaves "015678" with size 6, and the position ends at the new size.
    file.Erase(2, 3);
    EXPECT_EQ(file.GetPosition(), 6);
    EXPECT_EQ(file.ReadString(0, 6), "015678");
    // 2 + 5 = 7 passes the size of 6, and the message carries all three numbers.
    EXPECT_EQ(FileErrorMessage([&] { file.Erase(2, 5); }),
              Prefix(path) + "Trying to erase beyond end of file. Position=2, n=5, GetSize()=6.");
    file.Flush();
    EXPECT_EQ(TTempFolder::Read(path), "015678");
}

TEST(File, InsertAndEraseKeepBufferedBytes) {
    TTempFolder folder;
    std::string content = Pattern(200000);
    std::string path = folder.Write("a.dat", content);
    TFile file(path, READ_WRITE, SHARE_NONE);
    // The read fills the read buffer at 150000, and the write below adds pending bytes at the same
    // offset, so both buffers hold bytes there.
    ReadAt(file, 150000, 10);
    ASSERT_TRUE(file.Write(150000, "new bytes"));
    // The insert shifts the pending "new bytes" up by 7 to 150007. The erase below shifts them
    // back, and the final file shows them at 150000.
    ASSERT_TRUE(file.Insert(100000, 7));
    EXPECT_EQ(ReadAt(file, 150007, 9), "new bytes");
    file.Erase(100000, 7);
    EXPECT_EQ(ReadAt(file, 150000, 9), "new bytes");
    content.replace(150000, 9, "new bytes");
    file.Flush();
    EXPECT_EQ(TTempFolder::Read(path), content);
}

TEST(File, CopyHandlesOverlapInBothDirections) {
    const int64_t MiB = 1024 * 1024;
    struct TCase {
        int64_t From, To, n;
    };
    // The cases cover forward and backward overlap by 1 MiB, a one-byte shift over 3 MiB + 7
    // bytes, overlap by 50 bytes over 2 MiB, and short copies between the far ends of the 8 MiB
    // file.
    const TCase cases[] = {{1 * MiB, 2 * MiB, 5 * MiB}, {2 * MiB, 1 * MiB, 5 * MiB}, {10, 11, 3 * MiB + 7},
                           {100, 50, 2 * MiB}, {0, 7 * MiB, 10}, {7 * MiB, 0, 1}};
    TTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.From << " -> " << c.To << " n=" << c.n);
        // The source offset is the seed, so each case writes different content to the same file
        // name.
        std::string content = Pattern(8 * MiB, static_cast<unsigned>(c.From));
        std::string path = folder.Write("copy.dat", content);
        {
            TFile file(path, READ_WRITE, SHARE_NONE);
            file.Copy(c.From, c.To, c.n);
            // After Copy the position ends at the end of the file.
            EXPECT_EQ(file.GetPosition(), file.GetSize());
        }
        std::string expected = content;
        // memmove gives the expected bytes for overlapping ranges in either direction.
        std::memmove(expected.data() + c.To, content.data() + c.From, c.n);
        // EXPECT_TRUE keeps a failure from printing both 8 MiB strings.
        EXPECT_TRUE(TTempFolder::Read(path) == expected);
    }
}

TEST(File, LockWithKey) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", "0123456789");
    TFile file(path, READ_WRITE, SHARE_NONE);
    // Lock returns a key between 1 and 32767; locking a second time and unlocking with a wrong key
    // are both refused.
    int key = file.Lock();
    EXPECT_GE(key, 1);
    EXPECT_LE(key, 32767);
    EXPECT_EQ(FileErrorMessage([&] { file.Lock(); }), Prefix(path) + "The file is already locked.");
    EXPECT_EQ(FileErrorMessage([&] { file.Unlock(key + 1); }), Prefix(path) + "Keys doesn't match.");
    // While locked, SetPosition and GetSize still work, but reads and each of the five changing
    // calls are refused with their own messages.
    file.SetPosition(3);
    EXPECT_EQ(file.GetSize(), 10);
    char c;
    EXPECT_EQ(FileErrorMessage([&] { file.Read(&c, 1); }),
              Prefix(path) + "The file object cannot be read from because it is locked.");
    EXPECT_EQ(FileErrorMessage([&] { file.ReadString(0, 1); }),
              Prefix(path) + "The file object cannot be read from because it is locked.");
    for (auto change : std::vector<std::function<void()>>{[&] { file.Write("x"); }, [&] { file.SetSize(1); },
                                                         [&] { file.Insert(0, 1); }, [&] { file.Erase(0, 1); },
                                                         [&] { file.Copy(0, 1, 1); }})
        EXPECT_EQ(FileErrorMessage(change), Prefix(path) + "The file object cannot be written to because it is locked.");
    file.Unlock(key);
    // After Unlock with the right key, reads work again and use the position of 3 set while the
    // file was locked.
    EXPECT_EQ(file.ReadString(3, 1), "3");
}

TEST(File, LastWriteTimeInUtc) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", "x");
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1615734566; // 2021-03-14 15:09:26 UTC, a Sunday
    // 535000000 nanoseconds come back as 535 milliseconds.
    times[0].tv_nsec = times[1].tv_nsec = 535000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TFile file(path, READ, SHARE_READ);
    TFileTime time = file.GetLastWriteTime();
    EXPECT_EQ(time.Year, 2021);
    EXPECT_EQ(time.Month, 3);
    EXPECT_EQ(time.DayOfWeek, 0);
    EXPECT_EQ(time.Day, 14);
    EXPECT_EQ(time.Hour, 15);
    EXPECT_EQ(time.Minute, 9);
    EXPECT_EQ(time.Second, 26);
    EXPECT_EQ(time.Milliseconds, 535);
}

TEST(File, FullDiskWriteAnswersFalseAndRestoresTheFile) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", Pattern(1000));
    TFile file(path, READ_WRITE, SHARE_NONE);
    // The limit is set after the open, so it applies only to the writes below.
    TFileSizeLimit limit(1010);
    file.SetPosition(990);
    // 990 + 100 = 1090 passes the limit of 1010, so Write answers false. The position, the size
    // and the size on disk all stay as before, so bytes written in part are taken back.
    EXPECT_FALSE(file.Write(std::string(100, 'x')));
    EXPECT_EQ(file.GetPosition(), 990);
    EXPECT_EQ(file.GetSize(), 1000);
    EXPECT_EQ(std::filesystem::file_size(path), 1000u);
    // The insert would reach 1100 and SetSize asks for 5000; both pass the limit and both answer
    // false.
    EXPECT_FALSE(file.Insert(500, 100));
    EXPECT_FALSE(file.SetSize(5000));
    EXPECT_EQ(file.GetSize(), 1000);
    EXPECT_EQ(std::filesystem::file_size(path), 1000u);
    // 990 + 20 = 1010, exactly the limit, so this write succeeds and ends at the old position plus
    // 20.
    EXPECT_TRUE(file.Write(std::string(20, 'y')));
    EXPECT_EQ(file.GetSize(), 1010);
}

TEST(File, FailedFlushRaisesTheCause) {
    TTempFolder folder;
    std::string path = folder.Write("a.dat", Pattern(100000));
    // The object is held by a pointer so that its destruction can be wrapped in EXPECT_NO_THROW
    // below.
    auto file = std::make_unique<TFile>(path, READ_WRITE, SHARE_NONE);
    ASSERT_TRUE(file->Write(50000, "buffered"));
    // The file shrinks behind the object's back, so the flush would have to grow it.
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    // Writing "buffered" back at 50000 now needs a file of 50008 bytes, beyond this 1000-byte
    // limit.
    TFileSizeLimit limit(1000);
    EXPECT_EQ(FileErrorMessage([&] { file->Flush(); }), Prefix(path) + "Not enough free disk space");
    char c;
    // Byte 50001 lies in the pending write, so the read tries to flush first and fails with the
    // same cause.
    EXPECT_EQ(FileErrorMessage([&] { file->Read(50001, &c, 1); }), Prefix(path) + "Not enough free disk space");
    // The destructor cannot write either, and says nothing.
    EXPECT_NO_THROW(file.reset());
}

TEST(File, FilesAbove4GiB) {
    // The size is 5 GiB + 123 bytes, so offsets do not fit in 32 bits.
    const int64_t size = (int64_t(5) << 30) + 123;
    TTempFolder folder;
    std::string path = folder.Path("sparse.dat");
    {
        int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate sets the size without writing data, so the file takes little disk space and
        // reads back as zeros.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    TFile file(path, READ_WRITE, SHARE_NONE);
    EXPECT_EQ(file.GetSize(), size);
    const int64_t far = (int64_t(4) << 30) + 77;
    ASSERT_TRUE(file.Write(far, "beyond four gigabytes"));
    file.SetPosition(size);
    ASSERT_TRUE(file.Write("tail"));
    // "tail" is written at the old end, so the size grows by 4.
    EXPECT_EQ(file.GetSize(), size + 4);
    EXPECT_EQ(file.ReadString(far, 21), "beyond four gigabytes");
    // Shifting the tail near the end moves a few bytes, not the gigabytes before them.
    ASSERT_TRUE(file.Insert(size - 3, 2));
    EXPECT_EQ(file.GetPosition(), size - 3);
    // Two bytes are inserted at size - 3, so the old zeros at size - 3 to size - 1 move to size -
    // 1 to size + 1, and "tail" moves to size + 2.
    EXPECT_EQ(file.ReadString(size - 1, 6), std::string("\0\0\0tai", 6));
    file.Erase(size - 1, 3);
    // Erasing those three zeros brings "tail" back to size - 1. The size becomes size + 6 - 3 =
    // size + 3, and the position ends there.
    EXPECT_EQ(file.GetPosition(), size + 3);
    EXPECT_EQ(file.ReadString(size - 1, 4), "tail");
    file.Flush();
    EXPECT_EQ(std::filesystem::file_size(path), uint64_t(size + 3));
}

} // namespace
