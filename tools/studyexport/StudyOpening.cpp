#include "studyexport/StudyOpening.h"

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "study/Dataset.h"
#include "study/OpenChecks.h"
#include "templates/StudyReading.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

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
    } catch (const std::bad_alloc& error) {
        message = FailureText(error, "open the study");
    }
    return nullptr;
}

std::string FailureText(const std::exception& error, const std::string& task) {
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "Not enough memory to " + task + ".";
    return error.what();
}

const Dravono::TDataset* FindDataset(const Dravono::TStudy& study, long id) {
    for (int i = 0; i < study.DatasetCount(); ++i)
        if (study.GetDatasetAtIndex(i).GetID() == id)
            return &study.GetDatasetAtIndex(i);
    return nullptr;
}

bool ParseDatasetID(const std::string& text, long& id) {
    char* end = nullptr;
    errno = 0;
    id = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && end != text.c_str() && id >= INT_MIN && id <= INT_MAX;
}

} // namespace StudyExport
