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

// A dataset ID as study-dump prints it: a decimal number in the range of an
// int, negative ones included (the file's IDs from 2^31 on read as negative).
// False when Text is no such number.
bool ParseDatasetID(const std::string& text, long& id);

} // namespace StudyExport
