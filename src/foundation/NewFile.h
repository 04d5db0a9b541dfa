#pragma once

#include "foundation/CopyProtected.h"

#include <string>
#include <string_view>

namespace FileUtils {

// A file made for writing that must not exist yet (EEXIST when the path names
// one, which stays untouched), filled by a sequence of writes. Unless Close
// succeeds, the file is removed again: a failed or abandoned file is never
// left behind looking complete.
class TNewFile : public TCopyProtected {
public:
    explicit TNewFile(std::string path);
    ~TNewFile() override;

    // 0, or the error number of the first failure, the creation included.
    int Error() const { return MError; }
    // Does nothing once a failure has happened.
    void Write(std::string_view bytes);
    // Closes the file: 0, or the first failure's error number (the file is
    // then removed).
    int Close();

private:
    void Abandon();

    std::string MPath;
    int MHandle = -1;
    int MError = 0;
};

} // namespace FileUtils
