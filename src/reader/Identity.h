#pragma once

#include "foundation/FileName.h"
#include "foundation/ShellHooks.h"

#include <set>
#include <string>
#include <vector>

namespace Mishlog {
class TProgramInfo;
}

namespace Reader {

// The reader's identity texts and its command line.
namespace Identity {

// "Dravono Rivaravi".
std::string GetAppName();
// "3.5 Beta 6".
std::string GetAppVersion();
// The display name, " v" and the version.
std::string GetAppNameAndVersion();
// The day this module was compiled, as YYYY-MM-DD.
std::string GetBuildDate();
// The compiler's date text as YYYY-MM-DD (see Shell::BuildDateFromCompileDate).
using Shell::BuildDateFromCompileDate;
// The support address and the address of the report page.
std::string GetSupportAddress();
std::string GetReportAddress();

// The process arguments after the program itself; the program entry sets them
// once the window system has taken its own options out.
void SetArguments(const std::vector<std::string>& arguments);
const std::vector<std::string>& GetArguments();

// False when an argument is "/NS" in any letter case.
bool ShowSplash();

// The existing files and folders that the arguments name, each with the letter
// case stored on disk, ordered by file name. An argument that names nothing,
// or whose path is not a valid file name, is skipped.
std::set<FileUtils::TFileName> GetCommandLineFiles();

// The program identity that travels in every crash report, built anew.
Mishlog::TProgramInfo GetProgramInfo();

} // namespace Identity

} // namespace Reader
