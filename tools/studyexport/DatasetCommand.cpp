#include "studyexport/Commands.h"

#include <cstdio>

namespace StudyExport {

int RunDataset(const std::string&, const TArguments&) {
    std::fputs("study-export: the dataset export is not built yet\n", stderr);
    return 2;
}

} // namespace StudyExport
