#pragma once

// What the main window needs to open a study: the checks a file must pass
// before the open study is given up, and the reading of the study with the
// templates it carries, which runs on a worker thread.

#include "foundation/FileName.h"

#include <memory>
#include <string>

class QWidget;

namespace Dravono {
class TStudy;
}
namespace Templates {
class TItemEditManager;
class TTemplates;
}
namespace ResDescTemplates {
class TItemEditManager;
class TTemplates;
}

namespace Reader {

// The caption of every message of opening a study.
inline constexpr const char* OpenStudyCaption = "Open Study";

// Runs the five checks (exists, not in use, a study, not corrupted, a version
// this reader reads) in this order; the first that fails shows its message
// under the caption and answers false.
bool CanOpenStudy(const FileUtils::TFileName& file, const std::string& caption, QWidget* parent);

// True when both names lead to the same file (same device and inode); names
// that differ only in letter case are different files on this platform.
bool SameFile(const FileUtils::TFileName& a, const FileUtils::TFileName& b);

// A study opened read-only with its documentation templates and its
// resource-description templates; null templates when the study carries none.
struct TOpenedStudy {
    TOpenedStudy();
    TOpenedStudy(TOpenedStudy&&) noexcept;
    TOpenedStudy& operator=(TOpenedStudy&&) noexcept;
    ~TOpenedStudy();

    std::unique_ptr<Dravono::TStudy> Study;
    std::unique_ptr<Templates::TTemplates> Templates;
    std::unique_ptr<ResDescTemplates::TTemplates> ResDescTemplates;
};

// Opens the study, reads its templates and loads what the study tree shows
// (documentation parts, variable names and labels, groups, resources and,
// with resource-description templates, the resource descriptions), so that
// a damaged block is found here. Touches no widget, so that it can run on a
// worker thread; raises what the study model and the templates readers raise.
// Reads no case.
TOpenedStudy ReadStudy(const FileUtils::TFileName& file, const Templates::TItemEditManager& itemEditManager,
                       const ResDescTemplates::TItemEditManager& resDescItemEditManager);

} // namespace Reader
