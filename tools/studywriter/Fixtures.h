#pragma once

// Ready-made studies for tests, benchmarks and the fuzz seed corpus.

#include "studywriter/StudyWriter.h"

namespace StudyWriter {

// One dataset (ID 1) of caseCount cases x varCount numeric variables of data
// type 3 (one byte per value), IDs 1 to varCount, named V1, V2, ...
TStudy LargeStudy(std::uint32_t caseCount, std::uint32_t varCount);

// Two datasets with numeric variables of several data types, labels,
// documentation blocks and both embedded templates documents.
TStudy SmallStudy();

// Writes the small studies of the fuzz seed corpus into a folder.
void WriteSeedCorpus(const std::string& folder);

} // namespace StudyWriter
