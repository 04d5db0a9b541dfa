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
// name in it, and removed with everything in it when the object goes. While it
// exists, SIGINT, SIGTERM and SIGHUP remove it too (see InstallStagingCleanup).
class TPrivateFolder {
public:
    // Raises EStagingError with the folder message when Parent cannot take it.
    explicit TPrivateFolder(const std::string& parent);
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const std::string& Path() const { return MPath; }
    // Path + "/" + Name.
    std::string Entry(const std::string& name) const;

    // While Journal is set, a signal first undoes its moves (UndoMoves) unless
    // they are done, and then removes the folder. Null detaches it.
    void SetJournal(const TMoveJournal* journal);

    // For a folder that was moved away whole: from now on neither the object
    // nor a signal removes anything under its old name.
    void Forget();

private:
    std::string MPath;
    TFolderRegistration* MNode = nullptr;
};

// "Unable to write into the folder "F"." for a folder no export can write into.
std::string FolderMessage(const std::string& folder);

// Removes Path and everything below it without following links. Safe to call
// from a signal handler.
void RemoveTree(const char* path) noexcept;

// Makes SIGINT, SIGTERM and SIGHUP remove every private folder that exists at
// that moment before the process ends by the signal. For command-line tools;
// the reader handles those signals itself.
void InstallStagingCleanup();

} // namespace DatasetIO
