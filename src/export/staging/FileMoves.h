#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace DatasetIO {

// Moves From to To unless To exists; 0, or the errno of the failure (EEXIST
// when the name is taken). Where the file system refuses rename flags (NFS,
// CIFS and many FUSE mounts answer EINVAL), the move is a link and an unlink,
// and where links are refused as well, a rename just after checking that the
// name is free. The choice follows the errno of each try. Safe to call from
// a signal handler.
int MoveNoReplace(const char* from, const char* to) noexcept;

// Why a move failed, in the system's words ("Input/output error"), or "Not
// enough free disk space" for a full disk or quota. Safe to call from a
// signal handler: the words are the untranslated table of the C library.
const char* MoveFailureCause(int error) noexcept;

// Text of a fixed size that a signal handler can build without allocating;
// what does not fit is cut off.
class TFixedText {
public:
    TFixedText& Add(const char* text) noexcept;
    TFixedText& Add(unsigned number) noexcept;
    const char* Text() const noexcept { return MText; }
    std::size_t Size() const noexcept { return MLength; }

private:
    char MText[3 * 4096 + 512] = {};
    std::size_t MLength = 0;
};

// One file that a commit moves into place, with every path it may take
// written out beforehand, so that a signal handler can undo the move without
// building a path.
struct TMoveEntry {
    std::string Staged;   // the new file in the private folder
    std::string Final;    // its name in the target folder
    std::string SetAside; // where the old file at Final waits; empty when none is set aside
    dev_t Device = 0;     // the new file's identity, to know it at Final
    ino_t Inode = 0;
};

// The moves of one commit. Done is set once every new file is in place; until
// then UndoMoves puts the target folder back.
struct TMoveJournal {
    std::vector<TMoveEntry> Entries;
    std::atomic<bool> Done{false};
};

// True when every new file of the journal stands at its final name. Safe to
// call from a signal handler.
bool AllInPlace(const TMoveJournal& journal) noexcept;

// Told of an old file that could not go back to its name: Error is why, and
// KeptAt where the file is now.
using TKeptReport = void (*)(const TMoveEntry& entry, const char* keptAt, int error, void* context);

// Takes every new file of the journal away from its final name and puts the
// old files back. An old file whose name is taken meanwhile (another export
// keeps its file there) or that cannot be moved back goes to a free name
// beside it, Final + ".previous" (then ".previous.2", ...), and where even
// that fails it stays where it was set aside; either way Report hears of it.
// Only what is found at a name is acted on, so this is right after any step
// of a commit, and nothing is ever removed but the commit's own new files.
// Returns how many old files are still set aside. Safe to call from a signal
// handler when Report is.
std::size_t UndoMoves(const TMoveJournal& journal, TKeptReport report = nullptr, void* context = nullptr) noexcept;

// "The old file "F" could not be put back (cause); it is kept as "K"."
void KeptMessage(TFixedText& text, const char* final, const char* keptAt, int error) noexcept;

} // namespace DatasetIO
