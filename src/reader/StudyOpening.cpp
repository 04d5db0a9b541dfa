/*
 * Checks a study file before opening and shows the first failure as an error message; also
 * compares two file names by device and inode.
 */
#include "reader/StudyOpening.h"

#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "study/OpenChecks.h"

#include <sys/stat.h>

namespace Reader {

bool CanOpenStudy(const FileUtils::TFileName& file, const std::string& caption, QWidget* parent) {
    TRACK("CanOpenStudy");
    std::string message = Dravono::CheckStudyBeforeOpening(file);
    if (message.empty())
        return true;
    Dialogs().ShowMessage(parent, TMessageKind::Error, message, caption);
    return false;
}

bool SameFile(const FileUtils::TFileName& a, const FileUtils::TFileName& b) {
    struct stat first {}, second {};
    // A name that cannot be stat'ed, such as a missing file, matches nothing, not even the same
    // name.
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace Reader
