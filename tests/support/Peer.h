#pragma once

// Runs a peer program (PSPP, readstat, R) through the shell and collects its
// standard output and error together with the exit code.

#include "support/RunCommand.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

inline TCommandRun RunPeer(const std::string& command) {
    TCommandRun run;
    FILE* pipe = ::popen(("timeout -k 1 120 " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
