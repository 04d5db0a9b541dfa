/*
 * Maps each export type to its writer's constructor, giving each the target's full name and the
 * dataset. SPSS syntax, SAS syntax and fixed ASCII build EXPORT_FIXEDFORMAT or its SAS kind, and
 * they alone are also told the published name. The other types return straight from their case.
 * VariableCountRefusal asks the writer classes that have a variable limit for their refusal text.
 */
#include "export/Export.h"
#include "export/entry/ExportEntryPoints.h"
#include "export/dbase/DBaseExport.h"
#include "export/dif/DifExport.h"
#include "export/kvf/KvtExport.h"
#include "export/spss/SpssPortableWriter.h"
#include "export/spss/SpssSystemWriter.h"
#include "export/stata/Stata7Export.h"
#include "export/stata/StataExport.h"
#include "export/statistica/StatisticaExport.h"
#include "export/text/FixedFormat.h"
#include "export/text/TextData.h"
#include "foundation/Exceptions.h"

// The writer behind each export type, with the arguments the type gives it:
// every variable, every case, no optional lines.
namespace DatasetIO {

DECLARE_EXCEPTION(EExportTypeError);

std::unique_ptr<KVTstatExport::EXPORT> MakeWriter(TExportType type, const FileUtils::TFileName& target,
                                                  KVTstat::TDataset* dataset, const FileUtils::TFileName& published) {
    // Only the three fixed-format cases set Fixed. They break instead of returning, so
    // SetPublishedName is applied in one place after the switch.
    std::unique_ptr<KVTstatExport::EXPORT_FIXEDFORMAT> fixed;
    switch (type) {
    case EXPORT_SPSS:
        return std::make_unique<KVTstatExport::EXPORT_SPSS>(target.GetFullName(), dataset, 0, "", "");
    case EXPORT_SPSS_PORTABLE:
        return std::make_unique<KVTstatExport::EXPORT_SPSSPORT>(target.GetFullName(), dataset, 0, "", "");
    case EXPORT_SPSS_SYNTAX:
        // SPSS syntax and fixed ASCII share EXPORT_FIXEDFORMAT and differ here only in the third
        // argument.
        fixed = std::make_unique<KVTstatExport::EXPORT_FIXEDFORMAT>(target.GetFullName(), dataset, true, "", false, "",
                                                                    "", 0, "", "");
        break;
    case EXPORT_SAS_SYNTAX:
        // The SAS writer gets the published directory, not the staging folder that Target stands
        // in, because its syntax names the data file where that file will finally stand.
        fixed = std::make_unique<KVTstatExport::EXPORT_SASSYNTAX>(target.GetFullName(), dataset, "",
                                                                  published.GetDirectory(), 0, "", "");
        break;
    case EXPORT_FIXED_ASCII:
        fixed = std::make_unique<KVTstatExport::EXPORT_FIXEDFORMAT>(target.GetFullName(), dataset, false, "", false,
                                                                    "", "", 0, "", "");
        break;
    case EXPORT_DBASE:
        return std::make_unique<KVTstatExport::EXPORT_DBASE>(target.GetFullName(), dataset, 0, "", "");
    case EXPORT_DIF:
        return std::make_unique<KVTstatExport::EXPORT_DIF>(target.GetFullName(), dataset, 0, "", "");
    case EXPORT_DELIMITED_TEXT:
        // Delimited text separates values with a tab.
        return std::make_unique<KVTstatExport::EXPORT_TEXTDATA>(target.GetFullName(), dataset, "\t", 0, "", "");
    case EXPORT_STATA8:
        return std::make_unique<KVTstatExport::EXPORT_STATA>(target.GetFullName(), dataset, 8, 8, "", "");
    case EXPORT_STATA7:
        return std::make_unique<KVTstatExport::EXPORT_STATA7>(target.GetFullName(), dataset, 7, 8, "", "");
    case EXPORT_STATISTICA:
        return std::make_unique<KVTstatExport::EXPORT_STATISTICA>(target.GetFullName(), dataset, 8, "", "");
    case EXPORT_KVF96:
        return std::make_unique<KVTstatExport::EXPORT_KVT>(target.GetFullName(), dataset, 8, "", "", 9600);
    default:
        break;
    }
    // Only a fixed-format case arrives here with Fixed set; every other case has already returned.
    if (fixed) {
        fixed->SetPublishedName(published);
        return fixed;
    }
    // Each of the twelve enum values has a case, so only a value outside them reaches this throw.
    throw EExportTypeError(EXCEPTION_INFO("DatasetIO::MakeWriter", std::string("The export type ") +
                                                                       GetExportFormat(type).Tag +
                                                                       " has no writer in this build."));
}

std::string VariableCountRefusal(TExportType type, std::uint64_t variables) {
    switch (type) {
    case EXPORT_DBASE: return KVTstatExport::EXPORT_DBASE::VariableCountRefusal(variables);
    // Both Stata types share AStataWriter's limit.
    case EXPORT_STATA8:
    case EXPORT_STATA7: return KVTstatExport::AStataWriter::VariableCountRefusal(variables);
    case EXPORT_STATISTICA: return KVTstatExport::EXPORT_STATISTICA::VariableCountRefusal(variables);
    case EXPORT_KVF96: return KVTstatExport::EXPORT_KVT::VariableCountRefusal(variables);
    // SPSS, SPSS portable, DIF, delimited text, fixed ASCII and both syntax types refuse no count.
    default: return {};
    }
}

} // namespace DatasetIO
