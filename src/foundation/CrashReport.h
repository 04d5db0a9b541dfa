#pragma once

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/MishlogParams.h"
#include "foundation/ProgramInfo.h"

#include <exception>
#include <string>

// Crash reports: each composes the error text, writes the crash message file
// "Mishlog.msg" beside the running program and starts the reporter "Mishlog"
// from the same folder without waiting. None of them throws: a report that
// cannot be written goes to standard error instead, and the reporter is then
// not started. None of them ends the program; the caller does.

// "Error: ", "Exception name: ", "Thrown from function: ", "Thrown from file: ",
// "Thrown from line: " and "File complied at: " lines of an error record, each
// ending in a line feed.
std::string ExceptionRecordText(const Exceptions::TExceptionInfo& info);
// "Error: " and "Exception name: " lines of a standard exception.
std::string ExceptionRecordText(const std::exception& exception);

// The lines of ExceptionRecordText for an error record.
void ReportException(const Exceptions::TExceptionInfo& info, const Mishlog::TProgramInfo& program);
// The lines of ExceptionRecordText for an exception of the window layer.
void ReportVclException(const std::exception& exception, const Mishlog::TProgramInfo& program);
void ReportText(const std::string& text, const Mishlog::TProgramInfo& program);

namespace Mishlog {

// Sets OS (kernel name and release), OSVer (kernel version), OSLanguage (the
// Windows language identifier of the user's locale, empty when unknown) and
// MemStatusBefore.
void GetOSInfo(TParams& params);
// "Total Physical=<bytes>, Total=<bytes>, Available=<bytes>": the physical
// memory, and physical memory with swap in total and available.
std::string GetMemoryStatus();
// The Windows language identifier of a POSIX locale name ("de_DE.UTF-8"),
// or the empty text for "C", "POSIX" and languages without one.
std::string LanguageIdentifier(const std::string& localeName);
// "Mishlog.msg" in the folder of the running program.
FileUtils::TFileName GetMessageFileName();

} // namespace Mishlog
