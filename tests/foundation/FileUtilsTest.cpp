/*
 * Tests the free FileUtils functions on real files in a temporary folder: existence, the read-only
 * and hidden attributes, deletion, CanOpenFile and the check for regular files. The sharing table
 * is tested by holding one descriptor from Sharing::Open and checking that CanOpenFile agrees with
 * a real second open. The tests also check that WriteNewFile and TNewFile create only files that
 * did not exist, and that a TNewFile leaves a file only when it is closed.
 */
#include "foundation/FileUtils.h"
#include "foundation/FileSharing.h"
#include "foundation/NewFile.h"
#include "foundation/Tracker.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace FileUtils;
namespace fs = std::filesystem;

// Only EFileUtilsError is caught; an empty string means f threw nothing.
std::string UtilsErrorMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const EFileUtilsError& e) {
        return e.what();
    }
    return "";
}

// Keeps the permission bits plus setuid, setgid and sticky, and drops the file type. If stat
// fails, info stays zeroed and the result is 0.
mode_t Mode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(FileUtilsFunctions, FileExists) {
    TTempFolder folder;
    std::string file = folder.Write("a.txt", "x");
    EXPECT_TRUE(FileExists(file));
    // The folder itself counts as existing. The dangling link below does not, because its target
    // is missing.
    EXPECT_TRUE(FileExists(folder.Path("")));
    EXPECT_FALSE(FileExists(folder.Path("missing.txt")));
    fs::create_symlink(folder.Path("nowhere"), folder.Path("dangling"));
    EXPECT_FALSE(FileExists(folder.Path("dangling")));
}

TEST(FileUtilsFunctions, AttributeFunctionsNeedAnExistingFile) {
    TTempFolder folder;
    std::string missing = folder.Path("missing.txt");
    // Each attribute function raises this same message when the file is missing.
    std::string expected = "File \"" + missing + "\" doesn't exist.";
    EXPECT_EQ(UtilsErrorMessage([&] { IsFileReadOnly(missing); }), expected);
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "InvalidOp");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "FileUtils::EFileUtilsError");
    EXPECT_EQ(UtilsErrorMessage([&] { ClearReadOnlyAttribute(missing); }), expected);
    EXPECT_EQ(UtilsErrorMessage([&] { SetHiddenAttribute(missing); }), expected);
}

TEST(FileUtilsFunctions, ReadOnlyAttribute) {
    TTempFolder folder;
    std::string file = folder.Write("a.txt", "x");
    ::chmod(file.c_str(), 0644);
    EXPECT_FALSE(IsFileReadOnly(file));
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(IsFileReadOnly(file));
    // On this file SetHiddenAttribute leaves the mode at 0444.
    SetHiddenAttribute(file);
    EXPECT_TRUE(IsFileReadOnly(file));
    EXPECT_EQ(Mode(file), 0444u);
    // Only owner write is added back, which turns 0444 into 0644.
    ClearReadOnlyAttribute(file);
    EXPECT_FALSE(IsFileReadOnly(file));
    EXPECT_EQ(Mode(file), 0644u);
}

TEST(FileUtilsFunctions, DeleteFile) {
    TTempFolder folder;
    // A missing file counts as deleted. A read-only file is removed, but a directory is refused
    // and left in place.
    EXPECT_TRUE(DeleteFile(folder.Path("missing.txt")));
    std::string file = folder.Write("a.txt", "x");
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    fs::create_directory(folder.Path("sub"));
    EXPECT_FALSE(DeleteFile(folder.Path("sub")));
    EXPECT_TRUE(FileExists(folder.Path("sub")));
    // Each DeleteFile call is recorded in the Tracker trace.
    EXPECT_NE(Tracker::GetTrace().find("DeleteFile("), std::string::npos);
}

TEST(FileUtilsFunctions, CanOpenFileNeverCreates) {
    TTempFolder folder;
    EXPECT_FALSE(CanOpenFile(folder.Path("missing.txt"), READ, SHARE_READ));
    EXPECT_FALSE(CanOpenFile(folder.Path("missing.txt"), READ_WRITE, SHARE_NONE));
    // Neither check created the missing file, and the folder itself is refused.
    EXPECT_FALSE(FileExists(folder.Path("missing.txt")));
    EXPECT_FALSE(CanOpenFile(folder.Path(""), READ, SHARE_READ_WRITE));

    std::string file = folder.Write("a.txt", "x");
    EXPECT_TRUE(CanOpenFile(file, READ, SHARE_READ));
    EXPECT_TRUE(CanOpenFile(file, READ_WRITE, SHARE_NONE));
    ::chmod(file.c_str(), 0444);
    // With mode 0444 only READ can open the file.
    EXPECT_TRUE(CanOpenFile(file, READ, SHARE_READ));
    EXPECT_FALSE(CanOpenFile(file, WRITE, SHARE_READ));
    EXPECT_FALSE(CanOpenFile(file, READ_WRITE, SHARE_READ));
}

TEST(FileUtilsFunctions, OnlyRegularFilesAreOpened) {
    TTempFolder folder;
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.Path("sub"));
    const struct {
        std::string Name;
        const char* Message;
    } cases[] = {
        {fifo, "The name does not refer to a regular file."},
        {"/dev/null", "The name does not refer to a regular file."},
        {folder.Path("sub"), "Is a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsRegularFile(c.Name)) << c.Name;
        // Write access to a FIFO without a reader would fail otherwise; read
        // access would wait for a writer.
        for (TAccessMode access : {READ, WRITE, READ_WRITE}) {
            EXPECT_FALSE(CanOpenFile(c.Name, access, SHARE_READ_WRITE)) << c.Name;
            int error = 0;
            // A refused Sharing::Open returns -1 and leaves an error code that ErrorText turns
            // into the message for the case.
            EXPECT_EQ(Sharing::Open(c.Name, access, SHARE_READ_WRITE, true, false, error), -1) << c.Name;
            EXPECT_EQ(Sharing::ErrorText(error), c.Message) << c.Name;
        }
    }
    EXPECT_TRUE(IsRegularFile(folder.Write("a.txt", "x")));
    EXPECT_FALSE(IsRegularFile(folder.Path("missing")));
}

// Each row holds the modes of the opener that keeps the file open, the modes asked for by a second
// opener, and whether that second open succeeds.
struct TSharingCase {
    TAccessMode HeldAccess;
    TShareMode HeldShare;
    TAccessMode Access;
    TShareMode Share;
    bool Opens;
};

TEST(FileUtilsFunctions, CanOpenFileRespectsTheSharingOfOtherOpeners) {
    const TSharingCase cases[] = {
        // A writer that lets others read and write: a reader that admits no writer cannot open.
        {WRITE, SHARE_READ_WRITE, READ, SHARE_READ, false},
        {WRITE, SHARE_READ_WRITE, READ, SHARE_READ_WRITE, true},
        {READ_WRITE, SHARE_NONE, READ, SHARE_READ_WRITE, false},
        {READ, SHARE_READ, READ, SHARE_READ, true},
        {READ, SHARE_READ, READ_WRITE, SHARE_READ_WRITE, false},
        {READ, SHARE_READ_WRITE, READ_WRITE, SHARE_READ, true},
        {READ, SHARE_READ_WRITE, READ_WRITE, SHARE_NONE, false},
        {READ, SHARE_WRITE, READ, SHARE_READ_WRITE, false},
        {READ, SHARE_WRITE, WRITE, SHARE_READ_WRITE, true},
        // Values beyond the tables act as their last rows.
        {TAccessMode(7), TShareMode(9), READ_WRITE, SHARE_READ_WRITE, true},
        {TAccessMode(7), SHARE_NONE, READ, TShareMode(9), false},
    };
    TTempFolder folder;
    std::string file = folder.Write("a.txt", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.HeldAccess << "/" << c.HeldShare << " then " << c.Access << "/"
                                          << c.Share);
        int error = 0;
        // The held descriptor stays open while CanOpenFile and a real second Sharing::Open are
        // tried. A refused open must report SharingViolation.
        int held = Sharing::Open(file, c.HeldAccess, c.HeldShare, false, true, error);
        ASSERT_GE(held, 0);
        EXPECT_EQ(CanOpenFile(file, c.Access, c.Share), c.Opens);
        int second = Sharing::Open(file, c.Access, c.Share, false, true, error);
        EXPECT_EQ(second >= 0, c.Opens);
        if (second < 0)
            EXPECT_EQ(error, Sharing::SharingViolation);
        else
            ::close(second);
        ::close(held);
        // Once the held descriptor is closed, the same request is admitted, so nothing is left
        // behind from the closed open.
        EXPECT_TRUE(CanOpenFile(file, c.Access, c.Share));
    }
}

} // namespace

TEST(FileUtilsFunctions, WriteNewFileNeverReplacesAFile) {
    TTempFolder folder;
    const std::string path = folder.Path("new.txt");
    // WriteNewFile returns an errno value: 0 when it creates the file, EEXIST when the file exists
    // (its content is left alone), and ENOENT when the folder is missing.
    EXPECT_EQ(FileUtils::WriteNewFile(path, "first"), 0);
    EXPECT_EQ(TTempFolder::Read(path), "first");
    EXPECT_EQ(FileUtils::WriteNewFile(path, "second"), EEXIST);
    EXPECT_EQ(TTempFolder::Read(path), "first");
    EXPECT_EQ(FileUtils::WriteNewFile(folder.Path("missing/new.txt"), "x"), ENOENT);
}

// A new file filled piece by piece stays only once it is closed; a file that
// was there already is never touched.
TEST(FileUtilsFunctions, NewFileStaysOnlyWhenClosed) {
    TTempFolder folder;
    const std::string path = folder.Path("new.txt");
    {
        FileUtils::TNewFile file(path);
        file.Write("first ");
        file.Write("second");
        // Close returns 0 once the file is kept with everything written to it.
        EXPECT_EQ(file.Close(), 0);
    }
    EXPECT_EQ(TTempFolder::Read(path), "first second");
    {
        FileUtils::TNewFile again(path);
        // On an existing path the error shows at once. Writes and Close then change nothing, and
        // Close returns the same EEXIST.
        EXPECT_EQ(again.Error(), EEXIST);
        again.Write("x");
        EXPECT_EQ(again.Close(), EEXIST);
    }
    EXPECT_EQ(TTempFolder::Read(path), "first second");

    const std::string abandoned = folder.Path("abandoned.txt");
    {
        FileUtils::TNewFile file(abandoned);
        file.Write("half");
    }
    // A TNewFile destroyed without Close leaves no file.
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    // A missing folder shows up as ENOENT as soon as the object is built.
    EXPECT_EQ(FileUtils::TNewFile(folder.Path("missing/new.txt")).Error(), ENOENT);
}
