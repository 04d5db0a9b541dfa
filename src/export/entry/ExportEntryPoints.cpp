#include "export/entry/ExportEntryPoints.h"

#include "export/Export.h"
#include "export/copy/DatasetCopy.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/Progress.h"
#include "foundation/ShellHooks.h"
#include "foundation/Tracker.h"
#include "kvtstat/Dataset.h"

#include <vector>

namespace DatasetIO {

namespace {

const char* const TempPrefix = "Temp#";
const char* const TempExtension = "KVTstat";
const char* const Caption = "Export";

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

// Deletes the temporary dataset file when the export ends, however it ends.
class TTempFileGuard {
public:
    explicit TTempFileGuard(const FileUtils::TFileName& name) : MName(name) {}
    ~TTempFileGuard() { FileUtils::DeleteFile(MName); }
    TTempFileGuard(const TTempFileGuard&) = delete;
    TTempFileGuard& operator=(const TTempFileGuard&) = delete;

private:
    FileUtils::TFileName MName;
};

void RemoveFiles(const std::vector<FileUtils::TFileName>& files) {
    for (const FileUtils::TFileName& file : files)
        FileUtils::DeleteFile(file);
}

// Runs the writer; on a nonzero code or an exception every file it created
// is removed, so that no partial export is left looking complete.
// Text receives the words of a nonzero code.
int RunWriter(const TWriterFactory& makeWriter, const FileUtils::TFileName& target, KVTstat::TDataset& dataset,
              std::string& text) {
    std::unique_ptr<KVTstatExport::EXPORT> writer = makeWriter(target, &dataset);
    int code = 0;
    std::vector<FileUtils::TFileName> outputs;
    try {
        code = writer->Run();
        if (code != 0)
            text = writer->ResultText(code);
        outputs = writer->OutputFiles();
        writer.reset();
    } catch (...) {
        outputs = writer->OutputFiles();
        writer.reset();
        RemoveFiles(outputs);
        throw;
    }
    if (code != 0)
        RemoveFiles(outputs);
    return code;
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

void ShowOutOfDiskMessage() {
    ShowErrorMessage("Export failed. Not enough free disk space. Free some space and try again.", Caption);
}

bool ExportDataset(TExportType type, const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                   const FileUtils::TFileName& tempDirectory) {
    auto make = [type](const FileUtils::TFileName& name, KVTstat::TDataset* dataset) {
        return MakeWriter(type, name, dataset);
    };
    return ExportDataset(make, GetExportFormat(type).Extension, study, datasetID, target, tempDirectory);
}

bool ExportDataset(const TWriterFactory& makeWriter, const std::string& extension, const Dravono::TStudy& study,
                   int datasetID, FileUtils::TFileName target, const FileUtils::TFileName& tempDirectory) {
    TRACK_MSG("DatasetIO::ExportDataset", target.GetFullName());
    const FileUtils::TFileName temp = GetKVTstatTempFileName(tempDirectory);
    TTempFileGuard tempGuard(temp);
    Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
    if (!DravonoConvert::ExportKVTstat(study, datasetID, temp, progress)) {
        ShowOutOfDiskMessage();
        return false;
    }
    int code;
    std::string text;
    {
        KVTstat::TDataset dataset(temp, true);
        target.SetExtension(extension);
        code = RunWriter(makeWriter, target, dataset, text);
    }
    if (code != 0)
        ShowErrorMessage(ExportErrorMessage(code, text), Caption);
    return code == 0;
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
