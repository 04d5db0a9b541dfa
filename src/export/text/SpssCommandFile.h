#pragma once

#include <string>

namespace KVTstatExport {

class EXPORT;

// Text for a quoted syntax literal: every apostrophe doubled, every control
// character a blank.
std::string QuoteApostrophes(const std::string& text);

// Writes an SPSS command file that reads the fixed-column data file of the
// export: the DATA LIST of the selected variables at their columns (set by the
// writer before), the formats of numbers with decimals, the variable labels,
// value labels and missing values, each section only when it has entries.
// 0, or the code of a file failure.
int WriteSpssCommandFile(EXPORT& exporter, const std::string& commandFile, const std::string& dataFile, int records);

} // namespace KVTstatExport
