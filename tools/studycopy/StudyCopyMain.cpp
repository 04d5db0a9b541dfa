// study-copy: copies one dataset of a study into a new KVTstat dataset file,
// exactly as every dataset export does before it runs its writer, and keeps
// the file.
//
//   study-copy STUDY DATASET OUT
//
// Exit code 0 on success, 1 on wrong arguments, 2 when the study is refused,
// OUT exists or cannot be written (no file is left then).

#include "export/copy/DatasetCopy.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/Progress.h"
#include "study/Dataset.h"
#include "study/OpenChecks.h"
#include "study/Study.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: study-copy STUDY DATASET OUT\n"
                   "Copies the dataset with ID DATASET of STUDY into the new KVTstat dataset file OUT.\n"
                   "Exit code 0 on success, 1 on wrong arguments, 2 when the copy fails.\n",
                   stderr);
        return 1;
    }
    char* end = nullptr;
    errno = 0;
    long id = std::strtol(argv[2], &end, 10);
    if (errno || *end || end == argv[2] || id < 0 || id > 2147483647L) {
        std::fputs("study-copy: DATASET must be a dataset ID\n", stderr);
        return 1;
    }
    const FileUtils::TFileName target(argv[3]);
    try {
        FileUtils::TFileName source(argv[1]);
        std::string refusal = Dravono::CheckStudyBeforeOpening(source);
        if (!refusal.empty()) {
            std::fprintf(stderr, "study-copy: %s\n", refusal.c_str());
            return 2;
        }
        if (FileUtils::FileExists(target)) {
            std::fprintf(stderr, "study-copy: \"%s\" exists already.\n", argv[3]);
            return 2;
        }
        Dravono::TStudy study(source, true);
        bool found = false;
        for (int i = 0; i < study.DatasetCount(); ++i)
            found = found || study.GetDatasetAtIndex(i).GetID() == id;
        if (!found) {
            std::fprintf(stderr, "study-copy: the study has no dataset with ID %ld.\n", id);
            return 2;
        }
        Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
        if (!DravonoConvert::ExportKVTstat(study, static_cast<int>(id), target, progress)) {
            std::fputs("study-copy: Not enough free disk space.\n", stderr);
            return 2;
        }
        return 0;
    } catch (const std::exception& error) {
        FileUtils::DeleteFile(target);
        std::fprintf(stderr, "study-copy: %s\n", error.what());
        return 2;
    }
}
