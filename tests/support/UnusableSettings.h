/*
 * Builds a table of ways to make the reader's settings file unusable, each with a maker and the
 * cause text a refusal should name. A test walks UnusableSettings(), calls Make with its temporary
 * folder and the settings file's path, then compares the reader's refusal with Cause. For errno
 * cases the cause is the text std::generic_category gives for that error, so it matches the
 * platform's own wording. Each Make assumes the file, or the folder in the last-but-one case, is
 * not there yet or may be replaced.
 */
#pragma once

// Settings files that a reader cannot use, each made in place of the file
// (or of its folder, config/Dravono below the temporary folder), with the
// cause its refusal names. An empty cause: this user reads it anyway (root).

#include "foundation/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// One case. Name labels it in test output. Make gets the folder as well as the file, because one
// case replaces the folder and not the file.
struct TUnusableSettings {
    const char* Name;
    std::function<void(TTempFolder& folder, const std::string& file)> Make;
    std::string Cause;
};

inline std::vector<TUnusableSettings> UnusableSettings() {
    // The platform's text for an errno value, e.g. message(ENOENT), so expected causes follow the
    // C library in use.
    const auto message = [](int error) { return std::generic_category().message(error); };
    return {
        {"a folder", [](TTempFolder&, const std::string& file) { std::filesystem::create_directories(file); },
         message(EISDIR)},
        {"a FIFO", [](TTempFolder&, const std::string& file) { ::mkfifo(file.c_str(), 0600); },
         "it is not a regular file"},
        {"a device", [](TTempFolder&, const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "it is not a regular file"},
        {"a link to nothing",
         [](TTempFolder&, const std::string& file) { std::filesystem::create_symlink(file + ".gone", file); },
         message(ENOENT)},
        {"a link to itself", [](TTempFolder&, const std::string& file) { std::filesystem::create_symlink(file, file); },
         message(ELOOP)},
        {"garbage bytes",
         [](TTempFolder&, const std::string& file) {
             // The length 8 is given so that the embedded NUL byte and the bytes after it are
             // kept; without the count the string would stop at the NUL.
             std::ofstream(file) << std::string("\x7f" "ELF\0\x01\xff\xfe", 8) << "[x]\n";
         },
         "it is not a text file"},
        {"100 MB",
         [](TTempFolder&, const std::string& file) {
             std::ofstream(file) << "[MainForm]\n";
             // resize_file pads the file with zero bytes to 100 MiB, far above the 4 MB limit the
             // cause names. The section line written first stays at the start.
             std::filesystem::resize_file(file, 100 * 1024 * 1024);
         },
         "it is larger than 4 MB, too large for settings"},
        {"a file where the folder belongs",
         [](TTempFolder& folder, const std::string&) {
             // remove_all first, since the folder may already exist. The regular file written in
             // its place makes every path below it fail with ENOTDIR.
             std::filesystem::remove_all(folder.Path("config/Dravono"));
             folder.Write("config/Dravono", "not a folder");
         },
         message(ENOTDIR)},
        {"unreadable",
         [](TTempFolder&, const std::string& file) {
             std::ofstream(file) << "[MainForm]\nLeft=1\n";
             // With no permissions, only a user who bypasses them can still read the file; the
             // cause below is chosen by geteuid when the table is built.
             std::filesystem::permissions(file, std::filesystem::perms::none);
         },
         ::geteuid() == 0 ? "" : message(EACCES)},
    };
}
