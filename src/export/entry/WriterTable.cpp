#include "export/Export.h"
#include "export/entry/ExportEntryPoints.h"
#include "foundation/Exceptions.h"

// The writer behind each export type, with the arguments the type gives it:
// every variable, every case, no optional lines.
namespace DatasetIO {

DECLARE_EXCEPTION(EExportTypeError);

std::unique_ptr<KVTstatExport::EXPORT> MakeWriter(TExportType type, const FileUtils::TFileName& target,
                                                  KVTstat::TDataset* dataset) {
    (void)target;
    (void)dataset;
    switch (type) {
    default:
        break;
    }
    throw EExportTypeError(EXCEPTION_INFO("DatasetIO::MakeWriter", std::string("The export type ") +
                                                                       GetExportFormat(type).Tag +
                                                                       " has no writer in this build."));
}

} // namespace DatasetIO
