#include "reader/StudyOpening.h"

#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "study/OpenChecks.h"
#include "study/Study.h"
#include "templates/StudyReading.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplates.h"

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
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

TOpenedStudy::TOpenedStudy() = default;
TOpenedStudy::TOpenedStudy(TOpenedStudy&&) noexcept = default;
TOpenedStudy& TOpenedStudy::operator=(TOpenedStudy&&) noexcept = default;
TOpenedStudy::~TOpenedStudy() = default;

TOpenedStudy ReadStudy(const FileUtils::TFileName& file, const Templates::TItemEditManager& itemEditManager,
                       const ResDescTemplates::TItemEditManager& resDescItemEditManager) {
    TRACK("ReadStudy");
    Templates::TReadStudy read = Templates::ReadWholeStudy(file, itemEditManager, resDescItemEditManager);
    TOpenedStudy opened;
    opened.Study = std::move(read.Study);
    opened.Templates = std::move(read.Templates);
    opened.ResDescTemplates = std::move(read.ResDescTemplates);
    return opened;
}

} // namespace Reader
