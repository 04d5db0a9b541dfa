#pragma once

// The dataset exports: one entry point per export type. Each copies the
// dataset into a new temporary KVTstat dataset file, reopens it read-only,
// runs the writer of the type over every case and variable, shows a failure
// in a message box under the caption "Export" and deletes the temporary file.

#include "export/entry/StagedExport.h"
#include "foundation/FileName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Dravono {
class TStudy;
}
namespace KVTstat {
class TDataset;
}
namespace KVTstatExport {
class EXPORT;
}

namespace DatasetIO {

// In the order of the Export Dataset dialog's filters: filter index = type + 1.
enum TExportType {
    EXPORT_SPSS,
    EXPORT_SPSS_PORTABLE,
    EXPORT_SPSS_SYNTAX,
    EXPORT_SAS_SYNTAX,
    EXPORT_STATA8,
    EXPORT_STATA7,
    EXPORT_STATISTICA,
    EXPORT_KVF96,
    EXPORT_DBASE,
    EXPORT_DIF,
    EXPORT_FIXED_ASCII,
    EXPORT_DELIMITED_TEXT,
};
inline constexpr int ExportTypeCount = 12;

struct TExportFormat {
    TExportType Type;
    const char* Filter;    // the dialog's filter text
    const char* Tag;       // remembered as the last type, and the command-line name
    const char* Extension; // forced on the target
    bool FixedLayout;      // writes the variables' source columns: needs CheckFixedFormatLayout
};

const TExportFormat& GetExportFormat(TExportType type);
// The type of a command-line tag, or null.
const TExportFormat* FindExportFormat(const std::string& tag);

// Creates the writer of a type over an open dataset. The target already
// carries the type's extension. Published is where the target will stand once
// the export is complete: a syntax file names its data file there.
std::unique_ptr<KVTstatExport::EXPORT> MakeWriter(TExportType type, const FileUtils::TFileName& target,
                                                  KVTstat::TDataset* dataset, const FileUtils::TFileName& published);

// Why the writer of a type refuses a dataset of that many variables, in the
// words its run gives; empty when its files hold them (most types have no
// such limit).
std::string VariableCountRefusal(TExportType type, std::uint64_t variables);

using TWriterFactory = std::function<std::unique_ptr<KVTstatExport::EXPORT>(const FileUtils::TFileName& target,
                                                                            KVTstat::TDataset* dataset)>;

// Exports dataset DatasetID of the study. The temporary copy goes into a
// private folder in the directory of TempDirectory; the writer writes into a
// private folder beside the target, and its files replace the target folder's
// only once it succeeded (RunStaged). True when the export succeeded; false
// after a message when the copy found the disk full, the writer returned an
// error, the copy or the writer raised an exception the user is told of
// (ReportableFailure) or the files could not be put in place; the message
// names the target's files. Other exceptions (programming errors, memory, a
// stop request) pass on.
// Whatever happened, no temporary file stays and the user's files are as they
// were unless the export succeeded.
bool ExportDataset(TExportType type, const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                   const FileUtils::TFileName& tempDirectory);
// The same for a caller that needs the study no more: it is closed once the
// dataset is copied, and the writer has its memory.
bool ExportDataset(TExportType type, std::unique_ptr<Dravono::TStudy> study, int datasetID, FileUtils::TFileName target,
                   const FileUtils::TFileName& tempDirectory);
// The same with any writer, the target getting Extension.
bool ExportDataset(const TWriterFactory& makeWriter, const std::string& extension, const Dravono::TStudy& study,
                   int datasetID, FileUtils::TFileName target, const FileUtils::TFileName& tempDirectory);

bool ExportSPSS(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                const FileUtils::TFileName& tempDirectory);
bool ExportSPSSPortable(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                        const FileUtils::TFileName& tempDirectory);
bool ExportSPSSSyntax(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                      const FileUtils::TFileName& tempDirectory);
bool ExportSTATA8(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                  const FileUtils::TFileName& tempDirectory);
bool ExportSTATA7(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                  const FileUtils::TFileName& tempDirectory);
bool ExportStatistica(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                      const FileUtils::TFileName& tempDirectory);
bool ExportKvf96(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                 const FileUtils::TFileName& tempDirectory);
bool ExportSASSyntax(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                     const FileUtils::TFileName& tempDirectory);
bool ExportDIF(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
               const FileUtils::TFileName& tempDirectory);
bool ExportDBase(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                 const FileUtils::TFileName& tempDirectory);
bool ExportFixedFormatASCII(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                            const FileUtils::TFileName& tempDirectory);
bool ExportDelimitedText(const Dravono::TStudy& study, int datasetID, FileUtils::TFileName target,
                         const FileUtils::TFileName& tempDirectory);

// Runs Write with the target's name inside a staging folder beside the target
// and moves what it wrote over the target folder's files when it answers
// true (WriteStaged). A failure of the work, an exception the user is told of
// included, or a file that cannot be replaced is shown under the caption
// "Export", naming the user's files, and answers false.
bool RunStaged(const FileUtils::TFileName& target, const TStagedWork& write);

// The writer-failure message for the words of an exception that ended an export.
std::string ExportExceptionMessage(const std::string& words);

// The first free name "Temp#1.KVTstat", "Temp#2.KVTstat", ... in the
// directory of Directory. Nothing is created.
FileUtils::TFileName GetKVTstatTempFileName(const FileUtils::TFileName& directory);

// The message of a writer's result code, shown under the caption "Export":
// with the general text of the code, or with the words the writer gave it.
std::string ExportErrorMessage(int code);
std::string ExportErrorMessage(int code, const std::string& text);
void ShowExportErrMessage(int code);
void ShowOutOfDiskMessage();

} // namespace DatasetIO
