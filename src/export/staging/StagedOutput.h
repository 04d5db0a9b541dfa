#pragma once

#include "export/staging/PrivateFolder.h"
#include "foundation/FileName.h"

#include <string>

namespace DatasetIO {

// Every export writes its files like this: into a private folder beside the
// target, under their final names, and only once they are complete and closed
// are they renamed over the files of the same names in the target's folder.
// Until then the user's files stay as they were, byte for byte; a link at a
// target's name is replaced, never written through; whatever is still staged
// is removed when the object goes (or when a signal ends the program).
class TStagedOutput {
public:
    // Raises EStagingError with a message naming the target's folder when no
    // file can be made there, or naming the target when it is a folder.
    explicit TStagedOutput(const FileUtils::TFileName& target);

    // The target's name inside the staging folder: what the export writes.
    const FileUtils::TFileName& StagedTarget() const { return MStagedTarget; }
    const std::string& TargetFolder() const { return MTargetFolder; }

    // Moves every staged file into the target's folder. Replace false refuses
    // a name that exists there. "" on success; else the message with its
    // cause, and the target folder is as it was before, except for an old
    // file that could not be put back: the message then says where it is
    // kept (UndoMoves), and it is never removed.
    std::string Commit(bool replace = true);

    // Removes the staging folder with what is left in it (the old files a
    // commit set aside, the files of a failed export); an old file that a
    // failed commit could not put back stays (Commit's message names it).
    // "" when nothing else stays, else the message naming what is left
    // behind, where and why (TPrivateFolder::Remove).
    std::string Remove() { return MFolder.Remove(); }

private:
    std::string MTargetFolder;
    TPrivateFolder MFolder;
    FileUtils::TFileName MStagedTarget;
};

// The folder of a file name ("." for a bare name).
std::string FolderOf(const FileUtils::TFileName& name);

// The name at which Target will stand, absolute: a relative name gets the
// resolved path of its folder (when that folder exists). What files name
// their companions by, so that they find them from any current folder.
FileUtils::TFileName FinalName(const FileUtils::TFileName& target);

// "" when Output can name an export's file; else why not: it is empty, ends
// in "/", is "." or "..", or names a folder.
std::string CheckOutputName(const std::string& output);

// "" when an export can write into the target's folder (a file can be made
// there); else the folder message naming it.
std::string CheckTargetFolder(const FileUtils::TFileName& target);

// "Was unable to overwrite the file "F". Cause." with the cause of Error
// (MoveFailureCause).
std::string ReplaceMessage(const std::string& file, int error);

} // namespace DatasetIO
