#pragma once

#include "foundation/Unicode.h"

#include <string>

namespace XML {
class TElement;
}

namespace Dravono {
class TStudy;
}

namespace DDI {

struct TParams;

// One "fileDscr" per dataset in index order: its identifier, an address of
// the study file and the dataset, and the "fileTxt" of its file description
// with structure, dimensions and type, then its notes.
void WriteFileDscrs(const Dravono::TStudy& study, const std::string& dataFileExtension, const TParams& params,
                    XML::TElement& codeBook);

// The stored data-file name without directory, with the extension in place of
// its own (none when the extension is empty); "Illegal.FileName" when it is
// no valid file name.
TUnicode GetDataFileName(const std::string& fileName, const std::string& extension);

} // namespace DDI
