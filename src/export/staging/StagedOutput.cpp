#include "export/staging/StagedOutput.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatasetIO {

namespace {

std::vector<std::string> StagedFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool MoveNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace

std::string FolderOf(const FileUtils::TFileName& name) {
    std::string folder = name.GetDirectory();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? std::string(".") : folder;
}

std::string ReplaceMessage(const std::string& file) { return "Was unable to overwrite the file \"" + file + "\"."; }

std::string CheckOutputName(const std::string& output) {
    const std::string::size_type slash = output.find_last_of('/');
    const std::string base = slash == std::string::npos ? output : output.substr(slash + 1);
    if (base.empty() || base == "." || base == ".." || IsFolder(output))
        return "The output \"" + output + "\" names a folder, not a file.";
    return "";
}

std::string CheckTargetFolder(const FileUtils::TFileName& target) {
    try {
        TPrivateFolder probe(FolderOf(target));
    } catch (const EStagingError& error) {
        return std::string(error.what());
    }
    return "";
}

TStagedOutput::TStagedOutput(const FileUtils::TFileName& target)
    : MTargetFolder(FolderOf(target)), MFolder(MTargetFolder), MStagedTarget(target) {
    if (IsFolder(target.GetFullName()))
        throw EStagingError(EXCEPTION_INFO("TStagedOutput::TStagedOutput", ReplaceMessage(target.GetFullName())));
    MStagedTarget.SetDirectory(MFolder.Path());
}

std::string TStagedOutput::Commit(bool replace) {
    const std::vector<std::string> names = StagedFiles(MFolder.Path());
    auto final = [&](const std::string& name) { return MTargetFolder + "/" + name; };
    for (const std::string& name : names)
        if (IsFolder(final(name)) || (!replace && Exists(final(name))))
            return ReplaceMessage(final(name));
    if (!replace || names.size() == 1) {
        // One file replaces its old one in one step; without replacing, a name
        // taken meanwhile is refused by the rename itself.
        std::vector<std::string> moved;
        for (const std::string& name : names) {
            const bool done = replace ? std::rename(MFolder.Entry(name).c_str(), final(name).c_str()) == 0
                                      : MoveNoReplace(MFolder.Entry(name), final(name));
            if (!done) {
                for (const std::string& back : moved)
                    std::rename(final(back).c_str(), MFolder.Entry(back).c_str());
                return ReplaceMessage(final(name));
            }
            moved.push_back(name);
        }
        return "";
    }
    // Several files (a syntax file and its data): the old ones are first set
    // aside into the private folder, so that a failure can put every one back.
    const std::string previous = MFolder.Entry(".previous");
    if (::mkdir(previous.c_str(), 0700) != 0)
        return FolderMessage(MTargetFolder);
    std::vector<std::string> setAside, moved;
    auto undo = [&] {
        for (const std::string& name : moved)
            std::rename(final(name).c_str(), MFolder.Entry(name).c_str());
        for (const std::string& name : setAside)
            std::rename((previous + "/" + name).c_str(), final(name).c_str());
    };
    for (const std::string& name : names) {
        if (name == ".previous" || !Exists(final(name)))
            continue;
        if (std::rename(final(name).c_str(), (previous + "/" + name).c_str()) != 0) {
            undo();
            return ReplaceMessage(final(name));
        }
        setAside.push_back(name);
    }
    for (const std::string& name : names) {
        if (name == ".previous")
            continue;
        if (!MoveNoReplace(MFolder.Entry(name), final(name))) {
            undo();
            return ReplaceMessage(final(name));
        }
        moved.push_back(name);
    }
    return "";
}

} // namespace DatasetIO
