#include "studyexport/StudyOpening.h"

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "study/Dataset.h"
#include "study/OpenChecks.h"
#include "templates/StudyReading.h"

namespace StudyExport {

std::unique_ptr<Dravono::TStudy> OpenStudy(const std::string& path, std::string& message) {
    try {
        const FileUtils::TFileName file(path);
        message = Dravono::CheckStudyBeforeOpening(file);
        if (!message.empty())
            return nullptr;
        // Read as completely as the reader reads it, so that what the reader
        // refuses is refused before anything is written.
        return std::move(Templates::ReadWholeStudy(file).Study);
    } catch (const Exceptions::EException& error) {
        message = error.what();
    }
    return nullptr;
}

const Dravono::TDataset* FindDataset(const Dravono::TStudy& study, long id) {
    for (int i = 0; i < study.DatasetCount(); ++i)
        if (study.GetDatasetAtIndex(i).GetID() == id)
            return &study.GetDatasetAtIndex(i);
    return nullptr;
}

} // namespace StudyExport
