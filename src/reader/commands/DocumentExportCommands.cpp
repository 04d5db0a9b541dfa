// The commands that write the study's documentation to other formats. They
// share one procedure: the save dialog with its remembered folder, the forced
// extension, the question before an existing file is replaced, and the export
// on a worker thread into a staged file that replaces the target only once it
// is complete.
#include "reader/commands/DocumentExportCommands.h"

#include "ddi/Generator.h"
#include "dublincore/DublinCoreExport.h"
#include "export/entry/StagedExport.h"
#include "foundation/FileUtils.h"
#include "foundation/NodeMap.h"
#include "foundation/Tracker.h"
#include "reader/BusyWork.h"
#include "reader/Dialogs.h"
#include "reader/Identity.h"
#include "reader/RememberedDirectories.h"
#include "reader/StudyNodes.h"
#include "reader/commands/ExportFolderCheck.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ResourceDescription.h"
#include "study/variables/VarGroups.h"

#include <functional>
#include <optional>

namespace Reader {

namespace {

struct TDocumentExport {
    const char* Title;
    TFileFilter Filter;
    const char* Purpose;
    const char* Extension;
    std::string ProposedName;
    // On the window thread, once the target is settled.
    std::function<void()> Prepare;
    // On the worker thread: writes a new file of that name.
    std::function<void(const FileUtils::TFileName&)> Write;
};

void ShowUnableToOverwrite(QWidget* parent, const std::string& message) {
    Dialogs().ShowMessage(parent, TMessageKind::Warning, message, TargetFailedCaption);
}

void RunDocumentExport(QWidget* parent, const TDocumentExport& job) {
    TFileDialogSettings settings;
    settings.Title = job.Title;
    settings.Filters = {job.Filter};
    settings.DefaultExtension = job.Extension;
    settings.FileName = job.ProposedName;
    LoadInitialDirDialog(settings, job.Purpose);
    for (;;) {
        std::optional<TFileDialogResult> chosen = Dialogs().GetSaveFileName(parent, settings);
        if (!chosen)
            return;
        settings.FileName = chosen->FileName;
        FileUtils::TFileName target(chosen->FileName);
        target.SetExtension(job.Extension);
        // Asked for the name that is written, which the forced extension may
        // have made different from the one the user confirmed.
        if (FileUtils::FileExists(target) &&
            !Dialogs().AskYesNo(parent, "The file \"" + target.GetFullName() + "\" already exists.\nDo you want to replace it?",
                                job.Title, false))
            continue;
        // A folder that takes no file is neither remembered nor exported into.
        if (!CheckExportFolder(parent, target))
            return;
        SaveInitialDirDialog(job.Purpose, target);
        LoadInitialDirDialog(settings, job.Purpose);
        if (job.Prepare)
            job.Prepare();
        // Written beside the target, which it replaces only when complete.
        DatasetIO::TStagedResult result;
        try {
            RunBusy(
                [&] {
                    result = DatasetIO::WriteStaged(target, [&](const FileUtils::TFileName& staged, std::string&) {
                        job.Write(staged);
                        return true;
                    });
                },
                "export the document");
        } catch (const ENotEnoughMemory& error) {
            Dialogs().ShowMessage(parent, TMessageKind::Error, error.what(), job.Title);
            return;
        }
        // A success whose clean-up left something behind says what and where.
        if (result.Succeeded()) {
            if (!result.Warning.empty())
                Dialogs().ShowMessage(parent, TMessageKind::Warning, result.Warning, job.Title);
            return;
        }
        // A document that could not be written ends the command; a file that
        // cannot be replaced lets the user choose another.
        if (result.Outcome == DatasetIO::TStagedResult::WriteFailed) {
            Dialogs().ShowMessage(parent, TMessageKind::Error, result.Message, job.Title);
            return;
        }
        ShowUnableToOverwrite(parent, result.Message);
    }
}

} // namespace

const Dravono::TExtResDef* SelectedResource(const Utils::TMappedNode* selected) {
    if (!selected || !selected->HasProperty(ExtResDefProperty))
        return nullptr;
    return static_cast<const Dravono::TExtResDef*>(selected->GetPointerProperty(ExtResDefProperty));
}

void ExportDDICommand(QWidget* parent, Memory::TSafePointer<Dravono::TStudy>& study,
                      BufferedStatistics::TBufferedStatistics* statistics) {
    TRACK("TMainForm::ExportDDIActionExecute");
    TDocumentExport job{"Export DDI Document", {"DDI Document", "*.xml"}, ExportDDIPurpose, "xml",
                        study->GetFileName().GetName(), {}, {}};
    job.Prepare = [&] { study->GetVarGroups().RemoveUnreferencedVarGroupDefs(); };
    job.Write = [&](const FileUtils::TFileName& file) {
        DDI::TParams params;
        params.ProgramName = Identity::GetAppName();
        params.ProgramVersion = Identity::GetAppVersion();
        params.Progress = study->GetProgress();
        params.StatisticsCache = statistics;
        params.CachedStudy = study;
        DDI::GenerateDDIDoc(*study, "KVTstat", params, file);
    };
    RunDocumentExport(parent, job);
}

void ExportDCCommand(QWidget* parent, const Dravono::TStudy& study, const Dravono::TExtResDef& resource) {
    TRACK("TMainForm::ExportDCActionExecute");
    TDocumentExport job{"Export Dublin Core", {"Dublin Core RDF file", "*.rdf"}, ExportDCPurpose, "rdf",
                        resource.GetLabel().GetValue(), {}, {}};
    job.Write = [&](const FileUtils::TFileName& file) {
        DublinCore::ExportDublinCore(*resource.GetResourceDescription(), file, DublinCore::StudyFolder(study));
    };
    RunDocumentExport(parent, job);
}

void ExportAllDCCommand(QWidget* parent, const Dravono::TStudy& study) {
    TRACK("TMainForm::ExportAllDCActionExecute");
    TDocumentExport job{"Export Dublin Core", {"Dublin Core RDF file", "*.rdf"}, ExportDCPurpose, "rdf", "", {}, {}};
    job.Write = [&](const FileUtils::TFileName& file) { ExportDublinCore(study, file); };
    RunDocumentExport(parent, job);
}

} // namespace Reader
