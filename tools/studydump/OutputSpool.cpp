/*
 * Holds text in memory until it passes MemoryLimit, then moves it to an anonymous temporary file.
 * After that the text is written out in blocks of FileBlock bytes. WriteOut first writes what is
 * left, then rewinds the file and copies it to the stream. Once MError is set, Append and WriteOut
 * both refuse any more work.
 */
#include "studydump/OutputSpool.h"

#include "export/staging/PrivateFolder.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileUtils.h"
#include "foundation/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace StudyDump {

namespace {
constexpr std::size_t FileBlock = 1 << 20;
} // namespace

TOutputSpool::~TOutputSpool() {
    if (MFd >= 0)
        ::close(MFd);
}

bool TOutputSpool::Append(std::string Text) {
    if (MError)
        return false;
    // Swapping into an empty buffer avoids copying the first piece.
    if (MText.empty())
        MText.swap(Text);
    else
        MText += Text;
    // Once a file exists, memory holds at most about one block before it is written.
    const std::size_t limit = MFd < 0 ? MemoryLimit : FileBlock;
    return MText.size() <= limit || Spill();
}

// Moves the text held in memory to the temporary file, made on first use.
bool TOutputSpool::Spill() {
    if (MFd < 0) {
        MFolder = DatasetIO::FolderOf(FileUtils::TempFolder());
        std::string path = (std::filesystem::path(MFolder) / "study-dump-XXXXXX").string();
        // mkostemp fills in the XXXXXX. The name is removed at once, so the file goes away when
        // the descriptor is closed.
        MFd = ::mkostemp(path.data(), O_CLOEXEC);
        if (MFd < 0) {
            MError = errno;
            return false;
        }
        ::unlink(path.c_str());
    }
    // WriteAll returns an error number; any nonzero value counts as a failure.
    if ((MError = FileUtils::WriteAll(MFd, MText.data(), MText.size())))
        return false;
    MText.clear();
    return true;
}

std::string TOutputSpool::FailureText() const {
    return MError == 0 ? std::string() : DatasetIO::TemporaryFolderMessage(MFolder, MError) + ".";
}

bool TOutputSpool::WriteOut(std::FILE* Out) {
    if (MError)
        return false;
    if (MFd >= 0) {
        // The text still in memory is written first, so the file holds everything before it is
        // read back.
        if (!Spill())
            return false;
        if (::lseek(MFd, 0, SEEK_SET) != 0) {
            MError = errno;
            return false;
        }
        std::vector<char> block(FileBlock);
        for (;;) {
            ssize_t got;
            do
                got = ::read(MFd, block.data(), block.size());
            while (got < 0 && errno == EINTR);
            if (got < 0) {
                MError = errno;
                return false;
            }
            if (got == 0)
                break;
            // A failure on the stream leaves MError at 0, so FailureText stays empty.
            if (std::fwrite(block.data(), 1, static_cast<std::size_t>(got), Out) != static_cast<std::size_t>(got))
                return false;
        }
    } else if (std::fwrite(MText.data(), 1, MText.size(), Out) != MText.size()) {
        return false;
    }
    return std::fflush(Out) == 0 && !std::ferror(Out);
}

} // namespace StudyDump
