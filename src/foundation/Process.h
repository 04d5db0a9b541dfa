#pragma once

#include "foundation/FileName.h"

#include <string>
#include <vector>

// Starts a program with an argument vector (the first argument is the
// program's path), never through a shell. With wait, returns the program's
// exit code (128 plus the signal number when a signal ended it), letting the
// window layer handle its messages meanwhile when pumpMessages is true;
// without wait, returns 259 (still running) at once. -1 when the program
// cannot be started.
int RunProcess(const std::vector<std::string>& arguments, bool wait, bool pumpMessages);

// The folder of the running program, with an empty name and extension.
FileUtils::TFileName GetProgramDirectory();

namespace Shell {

// The full path of the running program's file.
std::string GetProgramPath();
// Makes the foundation take another path as the running program's; tests and
// tools point the crash message file and the reporter at a folder of their own.
// An empty path restores the real one.
void SetProgramPath(const std::string& path);

} // namespace Shell
