#pragma once

#include "export/entry/ExportEntryPoints.h"
#include "foundation/FileName.h"

#include <functional>

class QWidget;

namespace Dravono {
class TDataset;
class TStudy;
}
namespace Utils {
class TMappedNode;
}

namespace Reader {

// Runs one export type over a dataset of the study into the target; true on
// success. The program uses DatasetIO::ExportDataset, which shows its own
// failure messages.
using TDatasetExporter = std::function<bool(DatasetIO::TExportType type, const Dravono::TStudy& study, int datasetID,
                                            const FileUtils::TFileName& target,
                                            const FileUtils::TFileName& tempDirectory)>;

// The dataset the Export Dataset command writes, or 0 when the command is
// disabled: the only dataset of the study, else the dataset of the selected
// tree node (one carrying "DATASET_ID").
int ExportDatasetID(const Dravono::TStudy* study, const Utils::TMappedNode* selected);

// Shows the first problem of the dataset's column layout under "Cannot
// Export"; true when the fixed-column types can write the dataset.
bool CheckFixedFormatLayout(QWidget* parent, const Dravono::TDataset& dataset);

// The Export Dataset command: asks for the target and type, confirms
// overwriting, checks the layout for the fixed-column types and runs the
// export on a worker thread behind the busy window. The previous target file
// is replaced only when the export has succeeded.
void ExportDatasetCommand(QWidget* parent, const Dravono::TStudy& study, int datasetID,
                          const TDatasetExporter& exporter = {});

} // namespace Reader
