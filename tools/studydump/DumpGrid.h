#pragma once

#include "studydump/Json.h"

namespace Dravono {
class TDataset;
}

namespace StudyDump {

// Writes the "grid" member of the variable at VarIndex: the texts of its
// column in the reader's data grid for the first Cases cases, as
// {"header": "v1 - name", "labelsOff": [...], "alignOff": [...],
//  "labelsOn": [...], "alignOn": [...]}, with View Labels released and
// pressed, each text's alignment "left", "centre" or "right", and "." as the
// decimal separator.
void DumpGrid(TJsonWriter& json, const Dravono::TDataset& Dataset, int VarIndex, long Cases);

} // namespace StudyDump
