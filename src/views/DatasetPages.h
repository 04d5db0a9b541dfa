#pragma once

// The summary page of a dataset and the page of a variable group definition,
// built from the study model alone.

#include <string>

namespace Dravono {
class TDataset;
class TVarGroupDef;
} // namespace Dravono

namespace Views {

// The caption of a dataset in the study tree: the file name of its file
// description, or "Dataset" and its ID when that is empty.
std::string GetDatasetCaption(const Dravono::TDataset& Dataset);
// Variable count and case count.
std::string GetDatasetInfoAsHTML(const Dravono::TDataset& Dataset);
// Type, then label, text, definition, universe and notes when not empty.
std::string GetVarGroupInfoAsHTML(const Dravono::TVarGroupDef& Definition);

} // namespace Views
