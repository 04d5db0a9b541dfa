#pragma once

#include "foundation/Progress.h"
#include "foundation/Shared.h"
#include "foundation/Unicode.h"

namespace DDI {

// What the caller of the DDI export decides: the exporting program's identity
// for the "software" elements and the shape of the written document.
struct TParams {
    TUnicode ProgramName;
    TUnicode ProgramVersion;
    // Every "var" carries only its identifying attributes and its label.
    bool BriefVariables = false;
    // No indentation in the written document.
    bool CompactXML = false;
    // The study's shared progress object; the export reports nothing through it.
    Memory::TShared<Progress::TProgress> Progress;
};

} // namespace DDI
