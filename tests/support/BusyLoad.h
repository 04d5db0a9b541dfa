#pragma once

// A busy machine while it lives: scripts/busy-load on a folder, one busy loop
// per core the test may run on (nproc) and a writer that rewrites 1 GB on the
// folder's disk. Tests that start one take it one at a time (the busy-load
// resource lock of their CMakeLists.txt): loads side by side would only
// multiply the loops and the writers beside every other test. The script
// runs as a process group of its own, which the destructor stops whole; the
// script also ends by itself when the test that started it is killed.

#include "support/CloseSignalDefaults.h"
#include "support/HangBound.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class TBusyLoad {
public:
    // Folder: an existing folder on the disk to keep busy; it holds the
    // writer's file, busy-load.data, while the load runs.
    explicit TBusyLoad(const std::string& folder) : MFile(folder + "/busy-load.data") {
        std::string script = DRAVONO_SOURCE_DIR "/scripts/busy-load";
        std::string bash = "bash", folderArgument = folder;
        char* argv[] = {bash.data(), script.data(), folderArgument.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        TCloseSignalDefaults attributes;
        attributes.InGroupOfItsOwn();
        if (::posix_spawnp(&MPid, "bash", &actions, attributes.Get(), argv, environ) != 0)
            MPid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~TBusyLoad() {
        if (MPid <= 0)
            return;
        ::kill(-MPid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestBounds::HangMilliseconds);
        siginfo_t info{};
        while (std::chrono::steady_clock::now() < end) {
            info.si_pid = 0;
            // Ended, but not yet reaped: the group's ID stays taken.
            if (::waitid(P_PID, MPid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == MPid)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // What is left of the group (a script that hung) ends now.
        ::kill(-MPid, SIGKILL);
        ::waitpid(MPid, nullptr, 0);
        std::remove(MFile.c_str());
    }

    TBusyLoad(const TBusyLoad&) = delete;
    TBusyLoad& operator=(const TBusyLoad&) = delete;

    // The script's process ID, which is its process group's too; 0 when it
    // could not start.
    pid_t Pid() const { return MPid; }

private:
    std::string MFile;
    pid_t MPid = 0;
};
