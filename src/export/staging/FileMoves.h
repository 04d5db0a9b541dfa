#pragma once

#include <atomic>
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

// Takes every new file of the journal away from its final name and puts the
// old files back where their names are still free: a name that another
// export has taken meanwhile keeps that export's file. Only what is found at
// a name is acted on, so this is right after any step of a commit. Safe to
// call from a signal handler.
void UndoMoves(const TMoveJournal& journal) noexcept;

} // namespace DatasetIO
