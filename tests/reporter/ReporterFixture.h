#pragma once

#include "foundation/Process.h"
#include "foundation/TempFolder.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// The one application object of the test program, on the offscreen platform
// unless the environment names another.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "reporter_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// What a shell command writes to its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

// What a real HTML parser makes of an XPath expression over the page.
inline std::string XPath(const std::string& path, const std::string& expression) {
    std::string out = CommandOutput("xmllint --html --xpath '" + expression + "' '" + path + "' 2>/dev/null");
    if (!out.empty() && out.back() == '\n')
        out.pop_back(); // xmllint ends its answer with a line feed
    return out;
}

// A folder that holds the programs and files of an installation: the crash
// probe under the reader's name, the reporter and its English language file.
class TInstallFolder : public TTempFolder {
public:
    TInstallFolder() {
        namespace fs = std::filesystem;
        fs::copy_file(CRASH_PROBE, Path("DravonoDataReader"));
        fs::copy_file(std::string(DRAVONO_BIN_DIR) + "/Mishlog", Path("Mishlog"));
        fs::copy_file(std::string(DRAVONO_BIN_DIR) + "/Mishlogeng.btx", Path("Mishlogeng.btx"));
    }
};

// Starts a program with an environment of its own (NAME=value entries added
// to or replacing this process's); returns its process ID, or -1.
inline pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                   posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : environment)
            replaced |= entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        if (!replaced)
            entries.push_back(entry);
    }
    entries.insert(entries.end(), environment.begin(), environment.end());
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// The exit code of a started program, or -1 when a signal ended it.
inline int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
