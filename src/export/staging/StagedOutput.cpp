#include "export/staging/StagedOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// Holds an exclusive lock on the target folder, so that two commits into one
// folder, from this process or another, never interleave their moves. Where
// the file system keeps no such locks (NFS refuses an exclusive lock on a
// folder, which opens for reading only) the commit goes on without.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& folder)
        : MDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (MDescriptor < 0)
            return;
        while (::flock(MDescriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~TFolderLock() {
        if (MDescriptor >= 0)
            ::close(MDescriptor);
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int MDescriptor;
};

// Keeps a journal attached to the private folder while the moves run.
class TJournalAttached {
public:
    TJournalAttached(TPrivateFolder& folder, const TMoveJournal& journal) : MFolder(folder) {
        MFolder.SetJournal(&journal);
    }
    ~TJournalAttached() { MFolder.SetJournal(nullptr); }
    TJournalAttached(const TJournalAttached&) = delete;
    TJournalAttached& operator=(const TJournalAttached&) = delete;

private:
    TPrivateFolder& MFolder;
};

} // namespace

std::string FolderOf(const FileUtils::TFileName& name) {
    std::string folder = name.GetDirectory();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? std::string(".") : folder;
}

FileUtils::TFileName FinalName(const FileUtils::TFileName& target) {
    const std::string full = target.GetFullName();
    if (!full.empty() && full[0] == '/')
        return target;
    std::unique_ptr<char, decltype(&std::free)> folder(::realpath(FolderOf(target).c_str(), nullptr), &std::free);
    if (!folder)
        return target;
    FileUtils::TFileName absolute(target);
    absolute.SetDirectory(folder.get());
    return absolute;
}

std::string ReplaceMessage(const std::string& file, int error) {
    return "Was unable to overwrite the file \"" + file + "\". " + MoveFailureCause(error) + ".";
}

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
        throw EStagingError(
            EXCEPTION_INFO("TStagedOutput::TStagedOutput", ReplaceMessage(target.GetFullName(), EISDIR)));
    MStagedTarget.SetDirectory(MFolder.Path());
}

std::string TStagedOutput::Commit(bool replace) {
    const std::vector<std::string> names = StagedFiles(MFolder.Path());
    auto final = [&](const std::string& name) { return MTargetFolder + "/" + name; };
    for (const std::string& name : names) {
        if (IsFolder(final(name)))
            return ReplaceMessage(final(name), EISDIR);
        if (!replace && Exists(final(name)))
            return ReplaceMessage(final(name), EEXIST);
    }
    TFolderLock lock(MTargetFolder);
    // Every step is written in a journal first, so that a failure or a signal
    // at any step can put every file back, and a signal once all files are
    // in place knows they are.
    const bool oneStep = replace && names.size() == 1;
    const std::string previous = MFolder.Entry(SetAsideFolder);
    if (replace && !oneStep && ::mkdir(previous.c_str(), 0700) != 0)
        return FolderMessage(MTargetFolder, errno);
    TMoveJournal journal;
    for (const std::string& name : names) {
        struct stat info {};
        if (::lstat(MFolder.Entry(name).c_str(), &info) != 0)
            return ReplaceMessage(final(name), errno);
        journal.Entries.push_back({MFolder.Entry(name), final(name), replace && !oneStep ? previous + "/" + name : "",
                                   info.st_dev, info.st_ino});
    }
    TJournalAttached attached(MFolder, journal);
    auto failed = [&](const TMoveEntry& entry, int error) {
        return ReplaceMessage(entry.Final, error) + MFolder.PutBack(journal);
    };
    if (oneStep) {
        // One file replaces its old one in one step.
        if (std::rename(journal.Entries[0].Staged.c_str(), journal.Entries[0].Final.c_str()) != 0)
            return ReplaceMessage(journal.Entries[0].Final, errno);
    } else {
        // Several files (a syntax file and its data), or files that must not
        // replace any: the old ones are first set aside into the private
        // folder, then the new ones take their names.
        for (const TMoveEntry& entry : journal.Entries)
            if (!entry.SetAside.empty() && Exists(entry.Final) &&
                std::rename(entry.Final.c_str(), entry.SetAside.c_str()) != 0)
                return failed(entry, errno);
        for (const TMoveEntry& entry : journal.Entries)
            if (const int error = MoveNoReplace(entry.Staged.c_str(), entry.Final.c_str()))
                return failed(entry, error);
    }
    journal.Done.store(true);
    NoteFilesInPlace();
    return "";
}

} // namespace DatasetIO
