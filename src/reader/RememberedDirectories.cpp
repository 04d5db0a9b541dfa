/*
 * Reads and writes the remembered dialog folders and export tag through a fresh registry object on
 * the "Last Dir" key for each call. It also maps the Export Dataset dialog's 1-based filter
 * indexes to tags and extensions through one fixed table. Saving stores a folder without its
 * trailing separator; loading uses it only while it is still a directory.
 */
#include "reader/RememberedDirectories.h"

#include "foundation/Process.h"
#include "foundation/TempFolder.h"
#include "foundation/Tracker.h"
#include "platform/settings/Registry.h"
#include "reader/Dialogs.h"
#include "reader/GlobalsModule.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Reader {
namespace {

struct TExportType {
    const char* Tag;
    const char* Extension;
};

// By filter index - 1; two types share "dta", and only the tag tells them apart.
constexpr std::array<TExportType, 12> ExportTypes = {{{"sav", "sav"},
                                                      {"por", "por"},
                                                      {"sps", "sps"},
                                                      {"sas", "sas"},
                                                      {"dta8", "dta"},
                                                      {"dta7", "dta"},
                                                      {"sta", "sta"},
                                                      {"kvf96", "kvf"},
                                                      {"dbf", "dbf"},
                                                      {"dif", "dif"},
                                                      {"dat", "dat"},
                                                      {"txt", "txt"}}};

// The reader's settings key with "Last Dir" appended as it stands.
std::string LastDirKey() { return std::string(TGlobalsModule::SettingsKey) + "Last Dir"; }

// For the purpose "Export" this gives "Last FileType Export".
std::string FileTypeValue(const std::string& purpose) { return "Last FileType " + purpose; }

// Each call opens its own registry object on the key.
std::optional<std::string> ReadValue(const std::string& name) {
    Settings::TRegistry registry;
    registry.OpenKey(LastDirKey(), true);
    return registry.ReadString(name);
}

// With / as separator, "/data/" becomes "/data", while the size check leaves a lone "/" as it is.
std::string ChosenFolder(const FileUtils::TFileName& chosen) {
    std::string folder = chosen.GetDirectory();
    // The folder without its separator, as a current directory is written.
    if (folder.size() > 1 && folder.back() == FileUtils::PathSeparator)
        folder.pop_back();
    return folder;
}

// The error_code overload does not throw: a missing or unreadable path, like an empty one, gives
// false.
bool IsDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

void LoadInitialDirDialog(TFileDialogSettings& dialog, const std::string& purpose) {
    TRACK("LoadInitialDirDialog");
    // A remembered folder that was deleted or is no longer a directory falls back to the program's
    // folder.
    std::optional<std::string> remembered = ReadValue(purpose);
    if (remembered && IsDirectory(*remembered)) {
        dialog.InitialDirectory = *remembered;
        return;
    }
    dialog.InitialDirectory = GetProgramDirectory().GetFullName();
}

// The registry writes its values when it goes; a settings file that cannot be
// written loses only the remembered folder.
void SaveInitialDirDialog(const std::string& purpose, const FileUtils::TFileName& chosen) {
    TRACK("<unnamedNS>::SaveInitialDirDialog");
    Settings::TRegistry registry;
    registry.OpenKey(LastDirKey(), true);
    registry.WriteString(purpose, ChosenFolder(chosen));
}

void SaveInitialDirDialog(const std::string& tag, const std::string& purpose, const FileUtils::TFileName& chosen) {
    TRACK("SaveInitialDirDialog");
    Settings::TRegistry registry;
    registry.OpenKey(LastDirKey(), true);
    // The tag goes under its own value, so the folder value stays a plain path, the same as the
    // one-argument overload writes.
    registry.WriteString(FileTypeValue(purpose), tag);
    registry.WriteString(purpose, ChosenFolder(chosen));
}

std::string GetLastUsedFileType(const std::string& purpose) {
    TRACK("GetLastUsedFileType");
    // A missing value gives the empty text.
    return ReadValue(FileTypeValue(purpose)).value_or("");
}

int GetLastUsedExportFileTypeIndex() {
    TRACK("GetLastUsedExportFileTypeIndex");
    std::string tag = GetLastUsedFileType(ExportPurpose);
    // The search starts at the second entry: "sav", an unknown tag and no tag all give 1; "dta7"
    // matches at i = 5 and gives 6.
    for (std::size_t i = 1; i < ExportTypes.size(); ++i)
        if (tag == ExportTypes[i].Tag)
            return static_cast<int>(i) + 1;
    return 1;
}

std::string GetExportExtension(int filterIndex) {
    TRACK("GetExportExtension");
    // Indexes 5 and 6 both give "dta"; 0 or 13 gives the empty text.
    if (filterIndex < 1 || filterIndex > static_cast<int>(ExportTypes.size()))
        return "";
    return ExportTypes[filterIndex - 1].Extension;
}

std::string GetExportTag(int filterIndex) {
    if (filterIndex < 1 || filterIndex > static_cast<int>(ExportTypes.size()))
        return "";
    return ExportTypes[filterIndex - 1].Tag;
}

FileUtils::TFileName GetTempDirectory() { return FileUtils::TempFolder(); }

} // namespace Reader
