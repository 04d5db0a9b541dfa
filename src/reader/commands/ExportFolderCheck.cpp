/*
 * Turns the problem text from DatasetIO::CheckTargetFolder into an error message under the shared
 * caption. An empty text means the folder takes files.
 */
#include "reader/commands/ExportFolderCheck.h"

#include "export/staging/StagedOutput.h"
#include "reader/Dialogs.h"

namespace Reader {

bool CheckExportFolder(QWidget* parent, const FileUtils::TFileName& target) {
    const std::string problem = DatasetIO::CheckTargetFolder(target);
    if (problem.empty())
        return true;
    Dialogs().ShowMessage(parent, TMessageKind::Error, problem, TargetFailedCaption);
    return false;
}

} // namespace Reader
