#include "studyexport/StudyOpening.h"

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"

namespace StudyExport {

namespace {

// The main window's checks, in its order and with its messages; "" when the
// file may be opened.
std::string CheckFile(const FileUtils::TFileName& file) {
    const std::string path = file.GetFullName();
    if (!FileUtils::FileExists(file))
        return "Cannot find the file \"" + path + "\".";
    if (Dravono::IsStudyOpen(file, true))
        return "The study \"" + path + "\" cannot be opened because it is in use by another program.";
    if (!Dravono::IsStudy(file))
        return "The file \"" + path + "\" is not a Dravono study.";
    if (Dravono::GetStudyStatus(file) == Dravono::STATUS_INVALID)
        return "The study \"" + path + "\" has been corrupted and cannot be used.";
    if (!Dravono::CompatibleStudyVersion(file))
        return "The study \"" + path + "\" is not compatible with this version of the program.\n"
               "You must upgrade to a newer version of the program to be able to use this study.";
    return "";
}

} // namespace

std::unique_ptr<Dravono::TStudy> OpenStudy(const std::string& path, std::string& message) {
    try {
        const FileUtils::TFileName file(path);
        message = CheckFile(file);
        if (!message.empty())
            return nullptr;
        return std::make_unique<Dravono::TStudy>(file, true);
    } catch (const Exceptions::EException& error) {
        message = error.what();
    }
    return nullptr;
}

} // namespace StudyExport
