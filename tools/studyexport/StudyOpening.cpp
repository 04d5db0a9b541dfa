/*
 * Opens a study for the export commands and builds the messages they print when a study, a dataset
 * argument or a write is refused. OpenStudy runs the pre-open checks, then reads the whole study,
 * and turns the library's own exceptions and memory failures into a message and a null result.
 */
#include "studyexport/StudyOpening.h"

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "study/Dataset.h"
#include "study/OpenChecks.h"
#include "templates/StudyReading.h"

#include <charconv>
#include <new>
#include <system_error>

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
        // Other exception types are not caught here and reach the caller.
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

const Dravono::TDataset* FindDataset(const Dravono::TStudy& study, int id) {
    for (int i = 0; i < study.DatasetCount(); ++i)
        if (study.GetDatasetAtIndex(i).GetID() == id)
            return &study.GetDatasetAtIndex(i);
    return nullptr;
}

bool ParseDatasetID(const std::string& text, int& id) {
    // from_chars takes neither blanks nor a plus sign, unlike strtol.
    const char* end = text.data() + text.size();
    // On "12x" the parse stops at the x and the result is false, though id already holds 12; ""
    // and "2147483648" fail with an error code and leave id unchanged.
    const auto [stop, error] = std::from_chars(text.data(), end, id, 10);
    return error == std::errc() && stop == end;
}

std::string NoDatasetMessage(int id) { return "The study has no dataset with ID " + std::to_string(id) + "."; }

} // namespace StudyExport
