#include "reader/StudyOpening.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "study/Study.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateIO.h"
#include "templates/Templates.h"

#include <sys/stat.h>

namespace Reader {

bool CanOpenStudy(const FileUtils::TFileName& file, const std::string& caption, QWidget* parent) {
    TRACK("CanOpenStudy");
    const std::string path = file.GetFullName();
    std::string message;
    if (!FileUtils::FileExists(file))
        message = "Cannot find the file \"" + path + "\".";
    else if (Dravono::IsStudyOpen(file, true))
        message = "The study \"" + path + "\" cannot be opened because it is in use by another program.";
    else if (!Dravono::IsStudy(file))
        message = "The file \"" + path + "\" is not a Dravono study.";
    else if (Dravono::GetStudyStatus(file) == Dravono::STATUS_INVALID)
        message = "The study \"" + path + "\" has been corrupted and cannot be used.";
    else if (!Dravono::CompatibleStudyVersion(file))
        message = "The study \"" + path +
                  "\" is not compatible with this version of the program.\nYou must upgrade to a newer version of "
                  "the program to be able to use this study.";
    if (message.empty())
        return true;
    Dialogs().ShowMessage(parent, TMessageKind::Error, message, caption);
    return false;
}

bool SameFile(const FileUtils::TFileName& a, const FileUtils::TFileName& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

TOpenedStudy::TOpenedStudy() = default;
TOpenedStudy::TOpenedStudy(TOpenedStudy&&) noexcept = default;
TOpenedStudy& TOpenedStudy::operator=(TOpenedStudy&&) noexcept = default;
TOpenedStudy::~TOpenedStudy() = default;

TOpenedStudy ReadStudy(const FileUtils::TFileName& file, const Templates::TItemEditManager& itemEditManager) {
    TRACK("ReadStudy");
    TOpenedStudy opened;
    opened.Study = std::make_unique<Dravono::TStudy>(file, true);
    opened.Templates = TemplateIO::ReadStudyTemplates(*opened.Study, itemEditManager);
    return opened;
}

} // namespace Reader
