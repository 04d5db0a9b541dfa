#pragma once

#include "export/staging/FileMoves.h"
#include "foundation/Exceptions.h"

#include <string>

namespace DatasetIO {

// A folder, or a file name, that an export cannot write into or replace.
DECLARE_EXCEPTION(EStagingError);

struct TFolderRegistration;

// A folder of one export's own: made with a random name (mkdtemp, mode 0700)
// inside Parent, so that no other process can plant a link in it or take a
// name in it, and removed with everything in it by Remove or when the object
// goes. While it exists, SIGINT, SIGTERM and SIGHUP remove it too (see
// InstallStagingCleanup).
class TPrivateFolder {
public:
    // Raises EStagingError with the folder message when Parent cannot take it.
    explicit TPrivateFolder(const std::string& parent);
    // Removes the folder as Remove does; what stays goes unreported.
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const std::string& Path() const { return MPath; }
    // Path + "/" + Name.
    std::string Entry(const std::string& name) const;

    // While Journal is set, a signal first undoes its moves (UndoMoves) unless
    // they are done, and then removes the folder. Null detaches it.
    void SetJournal(const TMoveJournal* journal);

    // Undoes the moves of Journal (UndoMoves) with the clean-up signals held
    // back; when an old file stays in the set-aside folder, that folder is
    // kept from now on, by the object and by a signal. The message about
    // each old file that did not go back to its name, each after a space;
    // "" when all did.
    std::string PutBack(const TMoveJournal& journal);

    // Removes the folder with everything in it, but the set-aside folder once
    // PutBack kept an old file there. "" when nothing else stays; else the
    // message that names the folder left behind, the first entry in it that
    // could not be removed, and the cause (LeftBehindMessage). Afterwards
    // neither the object nor a signal removes anything.
    std::string Remove();

    // For a folder that was moved away whole: from now on neither the object
    // nor a signal removes anything under its old name.
    void Forget();

private:
    std::string MPath;
    TFolderRegistration* MNode = nullptr;
    bool MKeepSetAside = false;
};

// The subfolder of a private folder where a commit sets the old files aside.
inline constexpr const char* SetAsideFolder = ".previous";

// "Unable to write into the folder "F". Cause." for a folder no export can
// write into, with the cause of Error (MoveFailureCause).
std::string FolderMessage(const std::string& folder, int error);

// "Unable to write into the temporary folder "F": Cause" (without a full
// stop) for the folder of an export's temporary files; Error 0 gives no cause.
std::string TemporaryFolderMessage(const std::string& folder, int error);

// "The folder "F" is left behind: "P" could not be removed (Cause)." for a
// private folder F that a clean-up could not remove because of the entry P in
// it (F itself: "...: it could not be removed (Cause).").
std::string LeftBehindMessage(const std::string& folder, const std::string& entry, int error);

// What a signal does once a commit has put all its files in place: end the
// program by the signal, or exit with code 0, since the outcome is the new
// files (for a tool whose work ends with one commit).
enum class TSignalAfterPlacing { EndBySignal, ExitSuccess };

// Makes SIGINT, SIGTERM and SIGHUP remove every private folder that exists at
// that moment before the process ends by the signal; a commit under way is
// undone first unless all its files are in place, and what cannot be removed
// is named on standard error (LeftBehindMessage). For command-line tools; the
// reader handles those signals itself.
void InstallStagingCleanup(TSignalAfterPlacing after = TSignalAfterPlacing::EndBySignal);

// Tells the signal clean-up that a commit has put every file in place.
void NoteFilesInPlace();

// For tests: Probe is called right after each store to the record by which
// a signal finds a private folder (made, handed a journal, told to keep its
// set-aside files, given up), so that a test can raise a signal between any
// two of them. Null calls nothing.
void SetRegistrationProbe(void (*probe)());

} // namespace DatasetIO
