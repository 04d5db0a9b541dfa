#pragma once

// A benchmark's temporary file, named after the process, removed when the
// object is destroyed at exit. Keep it in a function-local static that is
// constructed before the file is written: the path then still exists when the
// removal needs it (a separate remover object outlives a path constructed
// later and would remove nothing).

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

struct TBenchFile {
    explicit TBenchFile(const std::string& name)
        : Path((std::filesystem::temp_directory_path() / ("dravono-bench-" + std::to_string(::getpid()) + "-" + name))
                   .string()) {}
    ~TBenchFile() {
        std::error_code ignored;
        std::filesystem::remove(Path, ignored);
    }
    TBenchFile(const TBenchFile&) = delete;
    TBenchFile& operator=(const TBenchFile&) = delete;

    const std::string Path;
};
