/*
 * Gives each test a fresh folder of its own under the system's temporary folder, and removes it
 * with all its contents when the object ends. Path builds file paths inside the folder, and Write
 * and Read move whole files as raw bytes. The class cannot be copied, so only one object ever
 * removes a given folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempFolder {
public:
    TTempFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern is kept as a writable
        // string and its changed text becomes the folder's path. If the call fails, the
        // constructor throws.
        std::string pattern = (std::filesystem::temp_directory_path() / "dravono-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        MPath = pattern;
    }
    ~TTempFolder() {
        std::error_code ignored;
        // Owner rights are added back to the folder first, so a test that took them away does not
        // stop remove_all. Errors go into a dropped error_code because a destructor that throws
        // would end the program.
        std::filesystem::permissions(MPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(MPath, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string Path(const std::string& name) const { return (MPath / name).string(); }

    // Writes a file of that content and returns its path.
    std::string Write(const std::string& name, const std::string& content) const {
        // trunc replaces any earlier content of the file, and binary mode writes line ends and
        // every other byte unchanged.
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out << content;
        return Path(name);
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path MPath;
};
