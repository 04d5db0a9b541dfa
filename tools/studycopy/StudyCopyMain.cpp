// study-copy: copies one dataset of a study into a new KVTstat dataset file,
// exactly as every dataset export does before it runs its writer, and keeps
// the file.
//
//   study-copy STUDY DATASET OUT
//
// Exit code 0 on success, 1 on wrong arguments, 2 when the study is refused,
// OUT exists or cannot be written (no file is left then). The copy is written
// beside OUT and renamed to OUT only when complete; SIGINT, SIGTERM or SIGHUP
// before that leave no file, and after it exit 0, as the copy is whole.

#include "export/copy/DatasetCopy.h"
#include "export/entry/StagedExport.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/Progress.h"
#include "study/Study.h"
#include "studyexport/StudyOpening.h"

#include <cstdio>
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
    int id = 0;
    if (!StudyExport::ParseDatasetID(argv[2], id)) {
        std::fprintf(stderr, "study-copy: %s\n", StudyExport::NotADatasetIDMessage);
        return 1;
    }
    DatasetIO::InstallStagingCleanup(DatasetIO::TSignalAfterPlacing::ExitSuccess);
    const std::string refusal = DatasetIO::CheckOutputName(argv[3]);
    if (!refusal.empty()) {
        std::fprintf(stderr, "study-copy: %s\n", refusal.c_str());
        return 2;
    }
    try {
        const FileUtils::TFileName target(argv[3]);
        std::string message;
        std::unique_ptr<Dravono::TStudy> study = StudyExport::OpenStudy(argv[1], message);
        if (!study) {
            std::fprintf(stderr, "study-copy: %s\n", message.c_str());
            return 2;
        }
        if (FileUtils::FileExists(target)) {
            std::fprintf(stderr, "study-copy: \"%s\" exists already.\n", argv[3]);
            return 2;
        }
        if (!StudyExport::FindDataset(*study, id)) {
            std::fprintf(stderr, "study-copy: %s\n", StudyExport::NoDatasetMessage(id).c_str());
            return 2;
        }
        // The copy is made beside OUT and takes its name only when complete;
        // a file that took the name meanwhile is never replaced. Messages name OUT.
        const DatasetIO::TStagedResult result = DatasetIO::WriteStaged(
            target,
            [&](const FileUtils::TFileName& staged, std::string& failure) {
                Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
                if (DravonoConvert::ExportKVTstat(*study, id, staged, progress))
                    return true;
                failure = "Could not write the file " + target.GetFullName() + ": Not enough free disk space.";
                return false;
            },
            {}, false);
        if (!result.Succeeded()) {
            std::fprintf(stderr, "study-copy: %s\n", result.Message.c_str());
            return 2;
        }
        if (!result.Warning.empty())
            std::fprintf(stderr, "study-copy: %s\n", result.Warning.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "study-copy: %s\n", StudyExport::FailureText(error, "copy the dataset").c_str());
        return 2;
    }
}
