#pragma once

#include "foundation/Progress.h"
#include "foundation/SafePointer.h"
#include "foundation/Shared.h"
#include "foundation/Unicode.h"
#include "study/Study.h"

#include <string>

namespace BufferedStatistics {
class TBufferedStatistics;
}

namespace DDI {

// What the caller of the DDI export decides: the exporting program's identity
// for the "software" elements and the shape of the written document.
struct TParams {
    TUnicode ProgramName;
    TUnicode ProgramVersion;
    // The program's date (YYYY-MM-DD) as the document names it; empty for the
    // day this program was built.
    std::string ProgramDate;
    // Every "var" carries only its identifying attributes and its label.
    bool BriefVariables = false;
    // No indentation in the written document.
    bool CompactXML = false;
    // The study's shared progress object; the export reports nothing through it.
    Memory::TShared<Progress::TProgress> Progress;
    // The reader's statistics cache of the exported study, which CachedStudy
    // names: the variables' statistics come from it, so that the document
    // shows what the statistics pages show. Without a cache each variable's
    // statistics are computed the way the cache computes them.
    BufferedStatistics::TBufferedStatistics* StatisticsCache = nullptr;
    Memory::TSafePointer<Dravono::TStudy> CachedStudy;
};

} // namespace DDI
