#include "foundation/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace FileUtils {

TFileName TempFolder() {
    // Never the current folder: a program started from a launcher often has
    // "/" there, which takes no file, and it is no folder the user chose.
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(value, error);
        if (error)
            continue;
        try {
            TFileName result;
            result.SetDirectory(full.lexically_normal().string());
            return result;
        } catch (const EInvalidFileName&) {
            // A folder the file names cannot hold is passed over like an unset variable.
        }
    }
    TFileName result;
    result.SetDirectory("/tmp");
    return result;
}

} // namespace FileUtils
