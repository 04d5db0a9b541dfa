#include "studyexport/Commands.h"

#include <cstdio>

namespace StudyExport {

int RunDublinCore(const TArguments&) {
    std::fputs("study-export: the Dublin Core export is not built yet\n", stderr);
    return 2;
}

} // namespace StudyExport
