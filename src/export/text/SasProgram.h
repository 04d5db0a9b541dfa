#pragma once

#include "foundation/FileName.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KVTstatExport {

class EXPORT;
class VarDesc;

// One user-missing value that the SAS program turns into a special missing
// value .A to .Z, with the label of its category.
struct sasMissRecode {
    double Value;
    char Letter;
    std::string Label; // ANSI
};
using SMRCont = std::vector<sasMissRecode>;

// The recodes of a numeric variable: its single missing values take A, B, C
// in order; labelled categories inside its missing ranges (up to, between,
// from) then take D, E, ... up to Z. Other variables get none.
SMRCont SasMissingRecodes(const VarDesc& desc);

// True for the names of filler columns, which the program does not read:
// FILLER, FILLER0 and FILLER followed by a positive number, in any case.
bool IsFillerName(const std::string& name);

// Writes a SAS program that reads the fixed-column data file of the export
// into a SAS dataset named after the program: value formats, the column
// layout, labels and the special missing values. The data file is named like
// the program, with the target's extension, in LibraryDirectory (the
// program's own directory when that is empty). 0, or the code of a file failure.
int WriteSasProgram(EXPORT& exporter, const FileUtils::TFileName& programFile, const std::string& libraryDirectory,
                    std::uint32_t recordLength);

// How SAS reads a text as the data file holds it, each control character
// written as a blank: as a value, or as the blank, its missing value of a
// character variable, which it reads for a text of blanks alone and for one
// of blanks and control characters alone.
enum class TSasText { Value, Blanks, BlanksAndControls };
TSasText SasReadsAs(const char* text, std::size_t length);
// Once the data file is written: names in the export's warning the texts of
// blanks (and control characters) alone that the data pass noted in the
// string variables without string missing values (those with missing values
// are named as the program is written).
void NoteSasBlankTexts(EXPORT& exporter);

} // namespace KVTstatExport
