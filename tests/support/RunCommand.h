#pragma once

// Runs one of the project's command-line tools from the build's program
// folder and collects its exit code, standard output and standard error.

#include "foundation/TempFolder.h"
#include "support/HangBound.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

struct TCommandRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the shell command line and collects its exit code (-1 when it could not
// run or did not exit) and standard output.
inline TCommandRun RunPiped(const std::string& command) {
    TCommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Arguments are quoted one by one; a tool that hangs (a minute on an
// ordinary build) fails with exit code 124.
inline TCommandRun RunTool(const TTempFolder& folder, const std::string& tool,
                           const std::vector<std::string>& arguments) {
    std::string command = "timeout -k 1 " + std::to_string(60 * TestBounds::Slowdown) + " " +
                          ShellQuoted(std::string(DRAVONO_BIN_DIR) + "/" + tool);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    const std::string errPath = folder.Path("tool-stderr.txt");
    TCommandRun run = RunPiped(command + " 2>" + ShellQuoted(errPath));
    run.Err = TTempFolder::Read(errPath);
    return run;
}

// Runs a shell command line; Out holds its standard output and standard error
// together.
inline TCommandRun RunCommandLine(const std::string& command) { return RunPiped(command + " 2>&1"); }

// Runs the Python statements of Check with sys.argv[1] naming File: 0 when
// every assertion holds. An independent reader for the JSON the tools print.
inline int RunPythonCheck(const std::string& check, const std::string& file) {
    return std::system(("python3 -c " + ShellQuoted(check) + " " + ShellQuoted(file)).c_str());
}

// study-copy of the study's first dataset to Copy, then kvtstat-dump of the
// copy with Options before its name: the copy's run when it failed, else the
// dump's.
inline TCommandRun CopyAndDump(const TTempFolder& folder, const std::string& study, const std::string& copy,
                               std::vector<std::string> options = {}) {
    TCommandRun run = RunTool(folder, "study-copy", {study, "1", copy});
    if (run.ExitCode != 0)
        return run;
    options.push_back(copy);
    return RunTool(folder, "kvtstat-dump", options);
}
