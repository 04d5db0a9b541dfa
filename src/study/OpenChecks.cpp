/*
 * Runs the checks in order before a study is opened: the file exists, is not in use by another
 * program, is a study, is not marked invalid, and has a compatible version. The first failure
 * gives the message, and an empty message means every check passed.
 */
#include "study/OpenChecks.h"

#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "study/Study.h"

namespace Dravono {

std::string CheckStudyBeforeOpening(const FileUtils::TFileName& file) {
    const std::string path = file.GetFullName();
    if (!FileUtils::FileExists(file))
        return "Cannot find the file \"" + path + "\".";
    if (IsStudyOpen(file, true))
        return "The study \"" + path + "\" cannot be opened because it is in use by another program.";
    if (!IsStudy(file))
        return "The file \"" + path + "\" is not a Dravono study.";
    if (GetStudyStatus(file) == STATUS_INVALID)
        return "The study \"" + path + "\" has been corrupted and cannot be used.";
    if (!CompatibleStudyVersion(file))
        return "The study \"" + path + "\" is not compatible with this version of the program.\n"
               "You must upgrade to a newer version of the program to be able to use this study.";
    return "";
}

} // namespace Dravono
