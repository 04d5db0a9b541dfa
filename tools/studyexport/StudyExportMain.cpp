// study-export: writes what the reader exports, without windows.
//
//   study-export --ddi OUTPUT STUDY
//   study-export --dublin-core OUTPUT STUDY [RESOURCE]
//   study-export TYPE OUTPUT STUDY [DATASET]
//
// The study goes through the reader's checks and is opened read-only; the
// output is written through the same code paths as the reader's commands.

#include "export/staging/PrivateFolder.h"
#include "studyexport/Commands.h"

#include <cstdio>
#include <string>

namespace StudyExport {

int Usage() {
    std::fputs("usage: study-export --ddi OUTPUT STUDY\n"
               "       study-export --dublin-core OUTPUT STUDY [RESOURCE]\n"
               "       study-export TYPE OUTPUT STUDY [DATASET]\n"
               "Writes a study's documentation as DDI or Dublin Core, or one of its datasets\n"
               "(by ID; the first when none is given) in the export format TYPE, one of\n"
               "sav por sps sas dta8 dta7 sta kvf96 dbf dif dat txt. OUTPUT gets the type's extension.\n"
               "Exit code 0 on success, 1 on wrong arguments, 2 when the study is refused\n"
               "or the output cannot be written.\n",
               stderr);
    return 1;
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "study-export: %s\n", message.c_str());
    return 2;
}

void Warn(const std::string& warning) {
    if (!warning.empty())
        std::fprintf(stderr, "study-export: %s\n", warning.c_str());
}

} // namespace StudyExport

int main(int argc, char** argv) {
    if (argc < 2)
        return StudyExport::Usage();
    // An interrupted export leaves none of its temporary files, and all the
    // old files; once every new file is in place, it is a finished export.
    DatasetIO::InstallStagingCleanup(DatasetIO::TSignalAfterPlacing::ExitSuccess);
    std::string command = argv[1];
    StudyExport::TArguments rest(argv + 2, argv + argc);
    if (command == "--ddi")
        return StudyExport::RunDdi(rest);
    if (command == "--dublin-core")
        return StudyExport::RunDublinCore(rest);
    if (command.empty() || command[0] == '-')
        return StudyExport::Usage();
    return StudyExport::RunDataset(command, rest);
}
