/*
 * Writes one variable's column of the data grid as JSON. DumpGrid limits the requested case count
 * to the dataset's, writes the header, then calls Column twice, first with View Labels off and
 * then on. Column works out each cell once and writes the texts and the alignments as two parallel
 * arrays of the same length.
 */
#include "studydump/DumpGrid.h"

#include "study/Dataset.h"
#include "views/grid/GridCellText.h"

#include <algorithm>

namespace StudyDump {
namespace {

// Any value outside the three listed cases falls back to "left".
const char* AlignmentName(Views::TCellAlignment alignment) {
    switch (alignment) {
    case Views::TCellAlignment::Left: return "left";
    case Views::TCellAlignment::Centre: return "centre";
    case Views::TCellAlignment::Right: return "right";
    }
    return "left";
}

void Column(TJsonWriter& json, const Dravono::TDataset& dataset, int varIndex, long cases, bool viewLabels) {
    // All cells are collected first so that the text array and the alignment array come from the
    // same cells and match index for index.
    std::vector<Views::TGridCell> cells;
    for (long i = 0; i < cases; ++i)
        cells.push_back(Views::GridCellText(dataset, varIndex, static_cast<int>(i), viewLabels, '.'));
    json.Key(viewLabels ? "labelsOn" : "labelsOff");
    json.BeginArray();
    for (const auto& cell : cells)
        json.String(cell.Text);
    json.EndArray();
    json.Key(viewLabels ? "alignOn" : "alignOff");
    json.BeginArray();
    for (const auto& cell : cells)
        json.String(AlignmentName(cell.Alignment));
    json.EndArray();
}

} // namespace

void DumpGrid(TJsonWriter& json, const Dravono::TDataset& Dataset, int VarIndex, long Cases) {
    // For example, Cases 50 on a dataset of 20 cases gives 20 entries per array; VarIndex + 1
    // makes the header number one-based.
    long cases = std::min<long>(Cases, Dataset.CaseCount());
    json.Key("grid");
    json.BeginObject();
    json.Key("header");
    json.String(Views::GridHeaderText(VarIndex + 1, Dataset.GetVarAtIndex(VarIndex)));
    Column(json, Dataset, VarIndex, cases, false);
    Column(json, Dataset, VarIndex, cases, true);
    json.EndObject();
}

} // namespace StudyDump
