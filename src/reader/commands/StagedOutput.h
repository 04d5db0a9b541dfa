#pragma once

#include "foundation/FileName.h"

#include <string>

namespace Reader {

// Lets an export write its files under their final names into a fresh hidden
// folder beside the target, and moves them over the target folder's files only
// once the export has succeeded. Until then the user's previous files stay as
// they were; whatever is still staged is removed when the object goes.
class TStagedOutput {
public:
    // Raises EStagingError when the folder cannot be made (no such folder, no
    // permission to write there).
    explicit TStagedOutput(const FileUtils::TFileName& target);
    ~TStagedOutput();
    TStagedOutput(const TStagedOutput&) = delete;
    TStagedOutput& operator=(const TStagedOutput&) = delete;

    // The target's name inside the staging folder: what the export writes.
    const FileUtils::TFileName& StagedTarget() const { return MStagedTarget; }
    // Moves every staged file into the target folder, replacing files of the
    // same name there. False when one could not be moved; the files not yet
    // moved are removed then.
    bool Commit();

private:
    void RemoveStaged() noexcept;

    std::string MTargetFolder;
    std::string MStagingFolder;
    FileUtils::TFileName MStagedTarget;
};

// True when a file of that name can be written or replaced: its folder exists
// and is writable, and the name is not a folder.
bool CanReplaceFile(const FileUtils::TFileName& target);

} // namespace Reader
