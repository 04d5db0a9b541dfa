#pragma once

#include "study/Study.h"

#include <exception>
#include <memory>
#include <string>

namespace StudyExport {

// Opens the study read-only after the reader's checks (exists, not in use, is
// a study, status not INVALID, compatible version) and reads it as the reader
// does (its documentation, templates, resources). On refusal returns null
// and sets the message the reader would show.
std::unique_ptr<Dravono::TStudy> OpenStudy(const std::string& path, std::string& message);

// The message of a failure: for a lack of memory "Not enough memory to " +
// task + ".", else the exception's own.
std::string FailureText(const std::exception& error, const std::string& task);

// The study's dataset with that ID, or null.
const Dravono::TDataset* FindDataset(const Dravono::TStudy& study, long id);

} // namespace StudyExport
