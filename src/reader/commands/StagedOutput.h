#pragma once

#include "foundation/FileName.h"

#include <string>
#include <utility>
#include <vector>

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

namespace Reader {

// For exports whose files name each other by full path (a syntax file and its
// data file), which must therefore be written where they stay: the existing
// files of those names are moved aside to hidden names in the same folder and
// put back when the export does not succeed, so that a failed export loses
// none of the user's files. Keep() drops them once the export succeeded.
class TSetAsideFiles {
public:
    // Raises EStagingError when an existing file cannot be moved aside; the
    // files already moved are put back first.
    explicit TSetAsideFiles(const std::vector<FileUtils::TFileName>& files);
    ~TSetAsideFiles();
    TSetAsideFiles(const TSetAsideFiles&) = delete;
    TSetAsideFiles& operator=(const TSetAsideFiles&) = delete;

    void Keep();

private:
    void Restore() noexcept;

    // The original name and where it lies meanwhile.
    std::vector<std::pair<std::string, std::string>> MMoved;
};

} // namespace Reader
