#include "reader/Identity.h"

#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramInfo.h"
#include "foundation/Tracker.h"
#include "foundation/Unicode.h"

#include <QString>

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace Reader {

// DRAVONO_SUPPORT_EMAIL and DRAVONO_REPORT_URL come from the build's settings.

namespace Identity {
namespace {

const char* const AppName = ::Identity::ProgramDisplayName;
const char* const AppVersion = ::Identity::ProgramVersion;
const char* const CompileDate = __DATE__;

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// "*" stands for any run of characters, "?" for one; both texts are folded.
bool WildcardMatch(const QString& pattern, const QString& name) {
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The entry of a folder that a path component names: the component itself when
// such an entry exists, else the first entry of the folder's listing that
// matches it without regard to letter case, "*" and "?" being wildcards.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& component) {
    struct stat status;
    if (::lstat((folder + component).c_str(), &status) == 0)
        return component;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return std::nullopt;
    QString pattern = QString::fromUtf8(component).toCaseFolded();
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (WildcardMatch(pattern, QString::fromUtf8(name).toCaseFolded())) {
            found = name;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

// The full path of an argument with every level in its letter case on disk, or
// nothing when some level names no entry.
std::optional<std::string> MatchOnDisk(const std::string& argument) {
    std::error_code error;
    std::filesystem::path path(argument);
    if (path.is_relative()) {
        std::filesystem::path current = std::filesystem::current_path(error);
        if (error)
            return std::nullopt;
        path = current / path;
    }
    path = path.lexically_normal();
    std::string matched = "/";
    bool first = true;
    for (const std::filesystem::path& part : path.relative_path()) {
        std::string component = part.string();
        if (component.empty())
            continue;
        if (!first) {
            struct stat status;
            if (::stat(matched.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
                return std::nullopt;
            matched += '/';
        }
        std::optional<std::string> entry = FindEntry(matched, component);
        if (!entry)
            return std::nullopt;
        matched += *entry;
        first = false;
    }
    return first ? std::nullopt : std::optional<std::string>(matched);
}

} // namespace

std::string GetAppName() { return AppName; }
std::string GetAppVersion() { return AppVersion; }
std::string GetAppNameAndVersion() { return GetAppName() + " v" + GetAppVersion(); }
std::string GetBuildDate() { return BuildDateFromCompileDate(CompileDate); }
std::string GetSupportAddress() { return DRAVONO_SUPPORT_EMAIL; }
std::string GetReportAddress() { return DRAVONO_REPORT_URL; }

void SetArguments(const std::vector<std::string>& arguments) { Arguments() = arguments; }

const std::vector<std::string>& GetArguments() { return Arguments(); }

bool ShowSplash() {
    for (const std::string& argument : Arguments())
        if (argument.size() == 3 && argument[0] == '/' && (argument[1] == 'N' || argument[1] == 'n') &&
            (argument[2] == 'S' || argument[2] == 's'))
            return false;
    return true;
}

std::set<FileUtils::TFileName> GetCommandLineFiles() {
    TRACK("GetCommandLineFiles");
    std::set<FileUtils::TFileName> files;
    for (const std::string& argument : Arguments()) {
        if (argument.empty())
            continue;
        std::optional<std::string> path = MatchOnDisk(argument);
        if (!path)
            continue;
        try {
            files.insert(FileUtils::TFileName(*path));
        } catch (const FileUtils::EInvalidFileName&) {
            // A path this program cannot name is skipped like one that names nothing.
        }
    }
    return files;
}

Mishlog::TProgramInfo GetProgramInfo() {
    // The texts are plain ASCII, which is the same in every code page.
    Mishlog::TProgramInfo info;
    info.SetCompanyName(TUnicode(std::string("Dravono")));
    info.SetProgramName(TUnicode(GetAppNameAndVersion()));
    info.SetBuildDate(TUnicode(GetBuildDate()));
    info.SetEmail(TUnicode(GetSupportAddress()));
    info.SetReportURL(TUnicode(GetReportAddress()));
    return info;
}

} // namespace Identity

} // namespace Reader
