/*
 * Stages export output in a hidden folder that mkdtemp makes inside the target's folder.
 * Committing renames each staged file into that folder. Existing files can also be set aside under
 * hidden mkostemp names beside them. Both classes clean up in their destructors: TStagedOutput
 * removes what is still staged, and TSetAsideFiles renames moved files back unless Keep ran first.
 * Because the staging folder lies inside the target's folder, each commit step is a rename within
 * one file system.
 */
#include "reader/commands/StagedOutput.h"

#include "foundation/Exceptions.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace Reader {

DECLARE_EXCEPTION(EStagingError);

namespace {

std::string FolderOf(const FileUtils::TFileName& name) {
    std::string folder = name.GetDirectory();
    // A name without a directory part stands for the current folder.
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

TStagedOutput::TStagedOutput(const FileUtils::TFileName& target) : MTargetFolder(FolderOf(target)) {
    std::string pattern = MTargetFolder;
    if (pattern.back() != '/')
        pattern += '/';
    // For a target in "out", the pattern is "out/.export-XXXXXX". mkdtemp rewrites the X
    // characters in place, hence the writable, zero-terminated copy.
    pattern += ".export-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw EStagingError(EXCEPTION_INFO("TStagedOutput::TStagedOutput",
                                           "Unable to write into the folder \"" + MTargetFolder + "\"."));
    MStagingFolder = buffer.data();
    MStagedTarget = target;
    // Only the directory changes, so the export writes the target's own name and extension.
    MStagedTarget.SetDirectory(MStagingFolder);
}

TStagedOutput::~TStagedOutput() { RemoveStaged(); }

bool TStagedOutput::Commit() {
    std::error_code error;
    std::vector<std::filesystem::path> staged;
    // Every entry is listed before anything is renamed. If the listing fails, nothing is moved,
    // and the staged files are left for the destructor to remove.
    for (const auto& entry : std::filesystem::directory_iterator(MStagingFolder, error))
        staged.push_back(entry.path());
    if (error)
        return false;
    for (const std::filesystem::path& file : staged) {
        std::filesystem::path destination = std::filesystem::path(MTargetFolder) / file.filename();
        if (std::rename(file.c_str(), destination.c_str()) != 0) {
            RemoveStaged();
            return false;
        }
    }
    RemoveStaged();
    return true;
}

void TStagedOutput::RemoveStaged() noexcept {
    // Clearing the name makes later calls do nothing, so the destructor after Commit removes
    // nothing more.
    if (MStagingFolder.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(MStagingFolder, error);
    MStagingFolder.clear();
}

TSetAsideFiles::TSetAsideFiles(const std::vector<FileUtils::TFileName>& files) {
    for (const FileUtils::TFileName& file : files) {
        const std::string name = file.GetFullName();
        std::error_code error;
        if (!std::filesystem::exists(name, error))
            continue;
        bool known = false;
        for (const auto& moved : MMoved)
            known = known || moved.first == name;
        if (known)
            continue;
        // A unique hidden name beside the file, made by mkstemp and then replaced.
        std::string pattern = FolderOf(file) + "/." + file.GetNameWithExtension() + ".previous-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkostemp reserves a fresh hidden name by creating an empty file. The original is then
        // renamed over it. On failure the reservation is unlinked and earlier moves are undone
        // before the throw.
        const int descriptor = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (descriptor < 0 || (::close(descriptor), std::rename(name.c_str(), buffer.data()) != 0)) {
            if (descriptor >= 0)
                ::unlink(buffer.data());
            Restore();
            throw EStagingError(EXCEPTION_INFO("TSetAsideFiles::TSetAsideFiles",
                                               "Unable to replace the file \"" + name + "\"."));
        }
        MMoved.emplace_back(name, buffer.data());
    }
}

TSetAsideFiles::~TSetAsideFiles() { Restore(); }

void TSetAsideFiles::Keep() {
    // Deleting the set-aside copies and clearing the list leaves the destructor nothing to
    // restore.
    for (const auto& moved : MMoved)
        ::unlink(moved.second.c_str());
    MMoved.clear();
}

void TSetAsideFiles::Restore() noexcept {
    // Any errors from these renames are ignored, and the list is cleared so a second Restore does
    // nothing.
    for (const auto& moved : MMoved)
        std::rename(moved.second.c_str(), moved.first.c_str());
    MMoved.clear();
}

bool CanReplaceFile(const FileUtils::TFileName& target) {
    std::error_code error;
    if (std::filesystem::is_directory(target.GetFullName(), error))
        return false;
    const std::string folder = FolderOf(target);
    // Write permission on the folder is what allows a file to be created or replaced there.
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

} // namespace Reader
