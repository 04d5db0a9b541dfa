#pragma once

// What an export has left in a folder, for tests that stop it part-way.

#include "foundation/TempFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

// Names and contents of the files below a folder, hidden ones included, by
// path relative to it; a folder reads "<folder>".
inline std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[std::filesystem::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "<folder>" : TTempFolder::Read(entry.path().string());
    return files;
}

// "" when two snapshots are the same; else, briefly, how they differ (not
// the contents, which may be large).
inline std::string SnapshotDifference(const std::map<std::string, std::string>& expected,
                                      const std::map<std::string, std::string>& actual) {
    std::string difference;
    for (const auto& [name, content] : expected) {
        auto found = actual.find(name);
        if (found == actual.end())
            difference += "missing " + name + "; ";
        else if (found->second != content)
            difference += "changed " + name + " (" + std::to_string(found->second.size()) + " bytes); ";
    }
    for (const auto& [name, content] : actual)
        if (!expected.count(name))
            difference += "added " + name + "; ";
    return difference;
}

// Whether an export into Folder has begun to write its files: one stands in
// the export's staging folder there (which exists from the export's start,
// empty while the dataset is copied).
inline bool ExportWriterBegun(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind(".export-", 0) == 0 &&
            !std::filesystem::is_empty(entry.path(), error) && !error)
            return true;
    return false;
}
