#pragma once

#include "foundation/Shared.h"

#include <vector>

namespace Dravono {
class TStudy;
}
namespace FileUtils {
class TFileName;
}
namespace KVTstat {
struct TNewVarInfo;
}
namespace Progress {
class TProgress;
}

namespace DravonoConvert {

// Copies one dataset of the study, with its variables, case values, variable
// groups and the study's documentation, into a new KVTstat dataset file.
// True: the file is complete, saved and closed. False: the disk is full; the
// file has been deleted. Other failures leave by exception (the file may then
// remain; callers that own it delete it). The file must not exist yet.
bool ExportKVTstat(const Dravono::TStudy& study, int datasetID, const FileUtils::TFileName& fileName,
                   Memory::TShared<Progress::TProgress> progress);

// The narrowest storage of a numeric variable that holds its values exactly:
// an integer range when every valid value is a whole number within
// -2147483648..2147483646, a floating-point variable otherwise; 0..0 when no
// value is valid.
KVTstat::TNewVarInfo MakeNumericVarInfo(const std::vector<double>& values);

} // namespace DravonoConvert
