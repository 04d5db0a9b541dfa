#pragma once

// A full documentation set for written studies: every documentation part of
// the study and of its datasets, filled with realistic content, as the XML
// blocks that a study file stores.

#include "studywriter/StudyWriter.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace StudyWriter {

// The document description (DocDesc) of the full documentation set.
TBlock FullDocumentDescription();
// The study description (StudyDesc) with its citation, scope, methodology,
// access conditions and other study materials.
TBlock FullStudyDescription();
// The study's own list of other materials (OtherMaterials).
TBlock FullOtherMaterials();
// The file description (FileDesc) of a dataset whose data file has that name.
TBlock FullFileDescription(const std::string& fileName);

// The documentation (VarDoc) of a variable, every field filled; the texts
// name the subject, so that no two variables and no two fields share a text.
TBlock FullVariableDocumentation(const std::string& subject);

// The facts of an extended dataset information block (ExtDatasetInfo).
struct TExtendedInfo {
    std::vector<std::uint32_t> Weighting;
    std::uint32_t DefaultMapVar = 0; // 0: none
    std::vector<std::uint32_t> Relations;
    std::vector<std::uint32_t> BaseKeys;
    std::vector<std::uint32_t> ExternalKeys;
};
TBlock ExtendedDatasetInfo(const TExtendedInfo& info);

// Puts the full documentation set into the study: its document and study
// descriptions, its other materials, and a file description for every
// dataset, named after the dataset ID ("dataset1.dat"), and the documentation
// of every variable that has none yet, named after the variable ID
// ("variable 3").
void AddFullDocumentation(TStudy& study);

} // namespace StudyWriter
