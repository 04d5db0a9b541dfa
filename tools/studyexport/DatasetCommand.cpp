#include "export/entry/ExportEntryPoints.h"
#include "export/entry/FixedLayoutCheck.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileName.h"
#include "study/Dataset.h"
#include "studyexport/Commands.h"
#include "studyexport/StudyOpening.h"

#include <cstdio>
#include <exception>
#include <optional>

namespace StudyExport {

namespace {

// The dataset of the ID given, or without one the study's first dataset.
const Dravono::TDataset* ChooseDataset(const Dravono::TStudy& study, const std::optional<int>& id) {
    if (id)
        return FindDataset(study, *id);
    return study.DatasetCount() > 0 ? &study.GetDatasetAtIndex(0) : nullptr;
}

} // namespace

// Exports a dataset as the reader's Export Dataset command does: the type's
// extension replaces the output's, the fixed-column types check the layout
// first, and the temporary copy goes beside the output. The entry point's
// messages go to standard error.
int RunDataset(const std::string& type, const TArguments& arguments) {
    const DatasetIO::TExportFormat* format = DatasetIO::FindExportFormat(type);
    if (!format || arguments.size() < 2 || arguments.size() > 3 || arguments[0].empty())
        return Usage();
    std::optional<int> id;
    if (arguments.size() == 3) {
        if (!ParseDatasetID(arguments[2], id.emplace())) {
            std::fprintf(stderr, "study-export: %s\n", NotADatasetIDMessage);
            return 1;
        }
    }
    const std::string refusal = DatasetIO::CheckOutputName(arguments[0]);
    if (!refusal.empty())
        return Refuse(refusal);
    std::string message;
    std::unique_ptr<Dravono::TStudy> study = OpenStudy(arguments[1], message);
    if (!study)
        return Refuse(message);
    try {
        const Dravono::TDataset* dataset = ChooseDataset(*study, id);
        if (!dataset)
            return Refuse(id ? NoDatasetMessage(*id) : "The study has no dataset.");
        if (format->FixedLayout) {
            std::string problem = DatasetIO::CheckFixedFormatLayout(*dataset);
            if (!problem.empty())
                return Refuse(problem);
        }
        const FileUtils::TFileName target(arguments[0]);
        // The study is closed once its dataset is copied: the writer needs only the copy.
        const int chosen = dataset->GetID();
        if (!DatasetIO::ExportDataset(format->Type, std::move(study), chosen, target, target))
            return 2;
    } catch (const std::exception& error) {
        return Refuse(FailureText(error, "export the dataset"));
    }
    return 0;
}

} // namespace StudyExport
