#include "export/staging/FileMoves.h"

#include "foundation/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatasetIO {

namespace {

// Errors by which a file system says it cannot do the operation at all, as
// opposed to why this one failed.
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool NoLinks(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EMLINK; }

bool IsAt(const TMoveEntry& entry, const char* path) noexcept {
    struct stat info {};
    return ::lstat(path, &info) == 0 && info.st_dev == entry.Device && info.st_ino == entry.Inode;
}

// How many numbered names beside a file an old file may take.
constexpr unsigned KeptNames = 99;

// Moves the old file of Entry from its set-aside name to the first free name
// Final.previous, Final.previous.2, ...; the name it took, or "" (and the
// file stays) when none could be taken.
const char* KeepBeside(const TMoveEntry& entry, TFixedText& name) noexcept {
    for (unsigned number = 1; number <= KeptNames; ++number) {
        name = TFixedText();
        name.Add(entry.Final.c_str()).Add(".previous");
        if (number > 1)
            name.Add(".").Add(number);
        const int error = MoveNoReplace(entry.SetAside.c_str(), name.Text());
        if (error == 0)
            return name.Text();
        if (error != EEXIST)
            break;
    }
    return "";
}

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

const char* MoveFailureCause(int error) noexcept {
    if (FileUtils::IsDiskFull(error))
        return "Not enough free disk space";
    const char* words = ::strerrordesc_np(error);
    return words ? words : "Unknown error";
}

TFixedText& TFixedText::Add(const char* text) noexcept {
    while (*text && MLength + 1 < sizeof MText)
        MText[MLength++] = *text++;
    MText[MLength] = '\0';
    return *this;
}

TFixedText& TFixedText::Add(unsigned number) noexcept {
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    char text[16];
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = '\0';
    return Add(text);
}

bool AllInPlace(const TMoveJournal& journal) noexcept {
    for (const TMoveEntry& entry : journal.Entries)
        if (!IsAt(entry, entry.Final.c_str()))
            return false;
    return true;
}

std::size_t UndoMoves(const TMoveJournal& journal, TKeptReport report, void* context) noexcept {
    std::size_t setAside = 0;
    for (auto entry = journal.Entries.rbegin(); entry != journal.Entries.rend(); ++entry) {
        if (IsAt(*entry, entry->Final.c_str()))
            ::unlink(entry->Final.c_str());
        struct stat info {};
        if (entry->SetAside.empty() || ::lstat(entry->SetAside.c_str(), &info) != 0)
            continue;
        const int error = MoveNoReplace(entry->SetAside.c_str(), entry->Final.c_str());
        if (error == 0)
            continue;
        // Never lost: beside its name, or where it waits.
        TFixedText name;
        const char* kept = KeepBeside(*entry, name);
        if (*kept == '\0') {
            kept = entry->SetAside.c_str();
            ++setAside;
        }
        if (report)
            report(*entry, kept, error, context);
    }
    return setAside;
}

void KeptMessage(TFixedText& text, const char* final, const char* keptAt, int error) noexcept {
    text.Add("The old file \"").Add(final).Add("\" could not be put back (").Add(MoveFailureCause(error));
    text.Add("); it is kept as \"").Add(keptAt).Add("\".");
}

} // namespace DatasetIO
