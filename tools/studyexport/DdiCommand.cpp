#include "studyexport/Commands.h"

#include <cstdio>

namespace StudyExport {

int RunDdi(const TArguments&) {
    std::fputs("study-export: the DDI export is not built yet\n", stderr);
    return 2;
}

} // namespace StudyExport
