#include "export/entry/ExportEntryPoints.h"

#include "export/Export.h"
#include "export/copy/DatasetCopy.h"
#include "export/entry/StagedExport.h"
#include "export/staging/StagedOutput.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/Progress.h"
#include "foundation/ShellHooks.h"
#include "foundation/Tracker.h"
#include "kvtstat/Dataset.h"
#include "study/Dataset.h"
#include "study/Study.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include <unistd.h>

namespace DatasetIO {

namespace {

const char* const TempPrefix = "Temp#";
const char* const TempExtension = "KVTstat";
const char* const Caption = "Export";
const char* const OutOfDiskMessage = "Export failed. Not enough free disk space. Free some space and try again.";
// No export type carries a dataset without columns: the peers refuse such
// files or read nothing from them, so none is written.
const char* const NoVariablesMessage = "The dataset has no variables to export.";

const TExportFormat Formats[ExportTypeCount] = {
    {EXPORT_SPSS, "SPSS (*.sav)", "sav", "sav", false},
    {EXPORT_SPSS_PORTABLE, "SPSS Portable (*.por)", "por", "por", false},
    {EXPORT_SPSS_SYNTAX, "SPSS Syntax (*.sps)", "sps", "dat", true},
    {EXPORT_SAS_SYNTAX, "SAS Syntax (*.sas)", "sas", "dat", true},
    {EXPORT_STATA8, "STATA 8 (*.dta)", "dta8", "dta", false},
    {EXPORT_STATA7, "STATA 7 (*.dta)", "dta7", "dta", false},
    {EXPORT_STATISTICA, "Statistica (*.sta)", "sta", "sta", false},
    {EXPORT_KVF96, "KVTstat (*.kvf)", "kvf96", "kvf", false},
    {EXPORT_DBASE, "dBase (*.dbf)", "dbf", "dbf", false},
    {EXPORT_DIF, "DIF (*.dif)", "dif", "dif", false},
    {EXPORT_FIXED_ASCII, "Fixed Format ASCII (*.dat)", "dat", "dat", true},
    {EXPORT_DELIMITED_TEXT, "Delimited Text (*.txt)", "txt", "txt", false},
};

// Why no file can be made in Folder: the error of a folder made there now,
// or 0 when one can be made after all.
int FolderFailure(const std::string& folder) {
    std::string probe = folder + "/.export-XXXXXX";
    if (::mkdtemp(probe.data()) != nullptr) {
        ::rmdir(probe.c_str());
        return 0;
    }
    return errno;
}

// The private folder for the temporary copy in Folder. A folder that takes
// none is named as the temporary folder, with the cause: it is not where the
// user saves, and the user must know which folder to mend.
std::unique_ptr<TPrivateFolder> MakeCopyFolder(const std::string& folder) {
    try {
        return std::make_unique<TPrivateFolder>(folder);
    } catch (const EStagingError&) {
        throw EStagingError(
            EXCEPTION_INFO("DatasetIO::ExportDataset", TemporaryFolderMessage(folder, FolderFailure(folder)) + "."));
    }
}

// Runs the writer, which keeps its own temporary files in TempFolder; Text
// receives the words of a nonzero code, LeftOut the warning of the missing
// values its files cannot hold. What a failed writer leaves goes with the
// staging folder.
int RunWriter(const TWriterFactory& makeWriter, const FileUtils::TFileName& target, KVTstat::TDataset& dataset,
              const std::string& tempFolder, std::string& text, std::string& leftOut) {
    std::unique_ptr<KVTstatExport::EXPORT> writer = makeWriter(target, &dataset);
    writer->SetTemporaryFolder(tempFolder);
    const int code = writer->Run();
    if (code != 0)
        text = writer->ResultText(code);
    else
        leftOut = writer->MissingLeftOutWarning();
    writer.reset();
    return code;
}

// Shows a staged export's failure as an error, or what its clean-up left
// behind as a warning; true for a success.
bool ShowStagedResult(const TStagedResult& result) {
    if (!result.Message.empty())
        ShowErrorMessage(result.Message, Caption);
    else if (!result.Warning.empty())
        ShowWarningMessage(result.Warning, Caption);
    return result.Succeeded();
}

} // namespace

const TExportFormat& GetExportFormat(TExportType type) {
    return Formats[type];
}

const TExportFormat* FindExportFormat(const std::string& tag) {
    for (const TExportFormat& format : Formats)
        if (tag == format.Tag)
            return &format;
    return nullptr;
}

FileUtils::TFileName GetKVTstatTempFileName(const FileUtils::TFileName& directory) {
    FileUtils::TFileName name(directory);
    name.SetExtension(TempExtension);
    for (long n = 1;; ++n) {
        name.SetName(TempPrefix + std::to_string(n));
        if (!FileUtils::FileExists(name))
            return name;
    }
}

std::string ExportErrorMessage(int code) { return ExportErrorMessage(code, GetErrorCodeText(code)); }

std::string ExportErrorMessage(int, const std::string& text) {
    return "Export failed. The export routine returned the following error:\n" + text + ".";
}

void ShowExportErrMessage(int code) {
    ShowErrorMessage(ExportErrorMessage(code), Caption);
}

void ShowOutOfDiskMessage() { ShowErrorMessage(OutOfDiskMessage, Caption); }

namespace {

// The writer of Type for Target; companion files name the data file where it
// will stand, from anywhere.
TWriterFactory TypeWriter(TExportType type, const FileUtils::TFileName& target) {
    FileUtils::TFileName published = FinalName(target);
    published.SetExtension(GetExportFormat(type).Extension);
    return [type, published](const FileUtils::TFileName& name, KVTstat::TDataset* dataset) {
        return MakeWriter(type, name, dataset, published);
    };
}

// ExportDataset; with Owner, the study it holds is closed once the copy is
// written, before the writer opens the copy. The writer of a Type refuses a
// dataset with more variables than its files hold before anything is copied.
bool ExportCopy(const TWriterFactory& makeWriter, const std::string& extension, std::optional<TExportType> type,
                const Dravono::TStudy& study, std::unique_ptr<Dravono::TStudy>* owner, int datasetID,
                FileUtils::TFileName target, const FileUtils::TFileName& tempDirectory) {
    TRACK_MSG("DatasetIO::ExportDataset", target.GetFullName());
    target.SetExtension(extension);
    // The temporary copy, and every temporary file of the writer, go into a
    // folder of this export's own, so that no other export can take their
    // names or remove them. It goes once the files are in place.
    const std::string tempFolder = FolderOf(tempDirectory);
    std::unique_ptr<TPrivateFolder> copyFolder;
    std::string leftOut;
    TStagedResult result = WriteStaged(
        target,
        [&](const FileUtils::TFileName& staged, std::string& message) {
            const int variables = study.GetDataset(datasetID).VarCount();
            if (variables == 0) {
                message = NoVariablesMessage;
                return false;
            }
            // In the words of the writer's own refusal, which comes only after the copy.
            if (type) {
                const std::string refusal = VariableCountRefusal(*type, static_cast<std::uint64_t>(variables));
                if (!refusal.empty()) {
                    message = ExportErrorMessage(1, refusal);
                    return false;
                }
            }
            copyFolder = MakeCopyFolder(tempFolder);
            const FileUtils::TFileName temp = GetKVTstatTempFileName(FileUtils::TFileName(copyFolder->Entry("x")));
            Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
            if (!DravonoConvert::ExportKVTstat(study, datasetID, temp, progress)) {
                // The disk that filled may not be the target's.
                message = std::string(OutOfDiskMessage) +
                          "\nThe temporary copy of the dataset did not fit into the folder \"" + tempFolder + "\".";
                return false;
            }
            if (owner)
                owner->reset();
            std::string text;
            int code;
            {
                KVTstat::TDataset dataset(temp, true);
                code = RunWriter(makeWriter, staged, dataset, copyFolder->Path(), text, leftOut);
            }
            if (code != 0)
                // The writer's own temporary files are named by the folder the user knows.
                message = ExportErrorMessage(code, NameFinalFiles(text, temp, FileUtils::TFileName(tempDirectory)));
            return code == 0;
        },
        ExportExceptionMessage);
    if (copyFolder)
        result.AddLeftBehind(copyFolder->Remove());
    // Missing values the files count as valid: the user is told, not only the trace.
    if (result.Succeeded() && !leftOut.empty())
        result.Warning = leftOut + (result.Warning.empty() ? "" : "\n" + result.Warning);
    return ShowStagedResult(result);
}

} // namespace

bool ExportDataset(TExportType type, const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                   const FileUtils::TFileName& tempDirectory) {
    return ExportCopy(TypeWriter(type, target), GetExportFormat(type).Extension, type, study, nullptr, datasetID,
                      target, tempDirectory);
}

bool ExportDataset(TExportType type, std::unique_ptr<Dravono::TStudy> study, int datasetID, FileUtils::TFileName target,
                   const FileUtils::TFileName& tempDirectory) {
    const Dravono::TStudy& opened = *study;
    return ExportCopy(TypeWriter(type, target), GetExportFormat(type).Extension, type, opened, &study, datasetID,
                      target, tempDirectory);
}

bool ExportDataset(const TWriterFactory& makeWriter, const std::string& extension, const Dravono::TStudy& study,
                   int datasetID, FileUtils::TFileName target, const FileUtils::TFileName& tempDirectory) {
    return ExportCopy(makeWriter, extension, std::nullopt, study, nullptr, datasetID, target, tempDirectory);
}

std::string ExportExceptionMessage(const std::string& words) {
    // The words of an exception are a sentence of their own.
    const bool stop = !words.empty() && words.back() == '.';
    return ExportErrorMessage(1, stop ? words.substr(0, words.size() - 1) : words);
}

bool RunStaged(const FileUtils::TFileName& target, const TStagedWork& write) {
    return ShowStagedResult(WriteStaged(target, write, ExportExceptionMessage));
}

#define DATASET_EXPORT(Function, Type)                                                                          \
    bool Function(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,                    \
                  const FileUtils::TFileName& tempDirectory) {                                                 \
        TRACK_MSG("DatasetIO::" #Function, target.GetFullName());                                              \
        return ExportDataset(Type, study, datasetID, target, tempDirectory);                                   \
    }

DATASET_EXPORT(ExportSPSS, EXPORT_SPSS)
DATASET_EXPORT(ExportSPSSPortable, EXPORT_SPSS_PORTABLE)
DATASET_EXPORT(ExportSPSSSyntax, EXPORT_SPSS_SYNTAX)
DATASET_EXPORT(ExportSASSyntax, EXPORT_SAS_SYNTAX)
DATASET_EXPORT(ExportSTATA8, EXPORT_STATA8)
DATASET_EXPORT(ExportSTATA7, EXPORT_STATA7)
DATASET_EXPORT(ExportStatistica, EXPORT_STATISTICA)
DATASET_EXPORT(ExportKvf96, EXPORT_KVF96)
DATASET_EXPORT(ExportDBase, EXPORT_DBASE)
DATASET_EXPORT(ExportDIF, EXPORT_DIF)
DATASET_EXPORT(ExportFixedFormatASCII, EXPORT_FIXED_ASCII)
DATASET_EXPORT(ExportDelimitedText, EXPORT_DELIMITED_TEXT)

#undef DATASET_EXPORT

} // namespace DatasetIO
