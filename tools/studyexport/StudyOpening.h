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
const Dravono::TDataset* FindDataset(const Dravono::TStudy& study, int id);

// The one rule of the tools for a DATASET argument. It is a dataset ID as
// study-dump prints it: decimal digits with an optional leading minus, in the
// range of an int, negative ones included (the file's IDs from 2^31 on read as
// negative); nothing else, no blank, no plus sign, no exponent. False when
// Text is no such number: a wrong argument, exit code 1 with
// NotADatasetIDMessage. An ID the study lacks is a refused input, exit code 2
// with NoDatasetMessage.
bool ParseDatasetID(const std::string& text, int& id);
inline constexpr const char* NotADatasetIDMessage = "DATASET must be a dataset ID";
std::string NoDatasetMessage(int id);

} // namespace StudyExport
