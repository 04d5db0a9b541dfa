/*
 * Carries out the Export Dataset command. It picks the dataset, builds a save dialog with one
 * filter per export type, and loops until the user either cancels or settles on a target that does
 * not exist or may be overwritten. It then checks the target folder and, for fixed-column types,
 * the dataset layout. Last, it runs the export behind the busy window. The dialog's filter index
 * picks both the forced extension and the export type, so the same one-based index drives the
 * extension, the type and the remembered filter.
 */
#include "reader/commands/ExportDatasetCommand.h"

#include "export/entry/FixedLayoutCheck.h"
#include "foundation/FileUtils.h"
#include "foundation/NodeMap.h"
#include "foundation/Tracker.h"
#include "reader/BusyWork.h"
#include "reader/Dialogs.h"
#include "reader/RememberedDirectories.h"
#include "reader/StudyNodes.h"
#include "reader/commands/ExportFolderCheck.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/FileDescription.h"

#include <optional>

namespace Reader {

namespace {

const char* const DialogTitle = "Export Dataset";
const char* const LayoutCaption = "Cannot Export";

// "SPSS (*.sav)" as the dialog layer takes it: the description and the pattern.
TFileFilter ExportFilter(const DatasetIO::TExportFormat& format) {
    std::string text = format.Filter;
    std::string::size_type open = text.rfind(" (");
    std::string patterns = text.substr(open + 2, text.size() - open - 3);
    return {text.substr(0, open), patterns};
}

TFileDialogSettings ExportDialog(const Dravono::TStudy& study, int datasetID) {
    TFileDialogSettings settings;
    settings.Title = DialogTitle;
    // Filters are added in export-type order, so the filter at one-based index i stands for type i
    // - 1 (see the conversion below the dialog loop).
    for (int type = 0; type < DatasetIO::ExportTypeCount; ++type)
        settings.Filters.push_back(ExportFilter(DatasetIO::GetExportFormat(static_cast<DatasetIO::TExportType>(type))));
    settings.FilterIndex = GetLastUsedExportFileTypeIndex();
    settings.FileName = study.GetDataset(datasetID).GetFileDescription().GetFileName().GetValue();
    // The proposed name is the dataset's own file name from its file description, else the study's
    // file name.
    if (settings.FileName.empty())
        settings.FileName = study.GetFileName().GetName();
    LoadInitialDirDialog(settings, ExportPurpose);
    return settings;
}

// The export writes into a staging folder beside the target, and its files
// replace the user's only once it succeeded; a failure, an exception of the
// export included, or a file that cannot be replaced is a message and leaves
// every file as it was.
bool RunExport(const TDatasetExporter& exporter, const DatasetIO::TExportFormat& format,
               const Dravono::TStudy& study, int datasetID, const FileUtils::TFileName& target) {
    bool succeeded = false;
    try {
        RunBusy(
            [&] {
                // Taken inside the busy work, so it is looked up on the thread that runs the
                // export.
                const FileUtils::TFileName temp = GetTempDirectory();
                // With no exporter given (the default argument), DatasetIO::ExportDataset writes
                // to the target itself.
                if (!exporter) {
                    succeeded = DatasetIO::ExportDataset(format.Type, study, datasetID, target, temp);
                    return;
                }
                // A supplied exporter writes under the staged name, and its answer becomes the
                // result of the staged run.
                succeeded = DatasetIO::RunStaged(target, [&](const FileUtils::TFileName& staged, std::string&) {
                    return exporter(format.Type, study, datasetID, staged, temp);
                });
            },
            "export the dataset");
    } catch (const ENotEnoughMemory& error) {
        Dialogs().ShowMessage(nullptr, TMessageKind::Error, error.what(), "Operation failed");
    }
    return succeeded;
}

} // namespace

int ExportDatasetID(const Dravono::TStudy* study, const Utils::TMappedNode* selected) {
    if (!study)
        return 0;
    // With a single dataset, that dataset is exported whatever node is selected.
    if (study->DatasetCount() == 1)
        return study->GetDatasetAtIndex(0).GetID();
    if (selected && selected->HasProperty(DatasetIDProperty))
        return selected->GetIntProperty(DatasetIDProperty);
    return 0;
}

bool CheckFixedFormatLayout(QWidget* parent, const Dravono::TDataset& dataset) {
    TRACK("CheckFixedFormatLayout");
    const std::string problem = DatasetIO::CheckFixedFormatLayout(dataset);
    // An empty problem text means the layout fits the fixed-column types.
    if (problem.empty())
        return true;
    Dialogs().ShowMessage(parent, TMessageKind::Warning, problem, LayoutCaption);
    return false;
}

void ExportDatasetCommand(QWidget* parent, const Dravono::TStudy& study, int datasetID,
                          const TDatasetExporter& exporter) {
    TRACK("TMainForm::ExportDatasetActionExecute");
    TFileDialogSettings settings = ExportDialog(study, datasetID);
    FileUtils::TFileName target;
    int filterIndex = 0;
    for (;;) {
        std::optional<TFileDialogResult> chosen = Dialogs().GetSaveFileName(parent, settings);
        if (!chosen)
            return;
        // The dialog opens again as the user left it.
        settings.FileName = chosen->FileName;
        settings.FilterIndex = chosen->FilterIndex;
        filterIndex = chosen->FilterIndex;
        target = FileUtils::TFileName(chosen->FileName);
        // The type's extension is forced, so a name typed with another extension is changed before
        // the existence check.
        target.SetExtension(GetExportExtension(filterIndex));
        if (!FileUtils::FileExists(target))
            break;
        // Answering No reopens the dialog with the same name and filter, because settings were
        // updated above.
        if (Dialogs().AskYesNo(parent, "Do you want to overwrite the dataset \"" + target.GetFullName() + "\"?",
                               DialogTitle, false))
            break;
    }
    // Example: with 5 export types, index 0 or 6 ends the command silently, with nothing written.
    if (filterIndex < 1 || filterIndex > DatasetIO::ExportTypeCount)
        return;
    const auto type = static_cast<DatasetIO::TExportType>(filterIndex - 1);
    const DatasetIO::TExportFormat& format = DatasetIO::GetExportFormat(type);
    // A folder that takes no file is neither remembered nor exported into.
    if (!CheckExportFolder(parent, target))
        return;
    // Remembered before the layout check, so a layout refused below still keeps this folder for
    // the next dialog.
    SaveInitialDirDialog(format.Tag, ExportPurpose, target);
    if (format.FixedLayout && !CheckFixedFormatLayout(parent, study.GetDataset(datasetID)))
        return;
    // The outcome is not used here; messages come from the exporter or from RunExport.
    RunExport(exporter, format, study, datasetID, target);
}

} // namespace Reader
