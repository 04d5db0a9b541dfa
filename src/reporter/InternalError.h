#pragma once

#include "foundation/Exceptions.h"

#include <exception>
#include <string>

namespace Mishlog {

// The reporter's own failures end in one box, the internal-error box, and
// then in exit code 3. The box text begins with three fixed lines; the rest
// depends on what is reported.

// The caption of the internal-error box.
inline constexpr const char* InternalErrorCaption = "Internal program error in Mishlog.exe!";

// The box text of each form, as ShowInternalError shows it. The message form
// names the type of this thread's most recent throw, once there was one.
std::string InternalErrorText(const Exceptions::TExceptionInfo& info);
std::string InternalErrorText(const std::exception& exception);
std::string InternalErrorText(const std::string& message);

// Shows the internal-error box once and returns when it is dismissed.
void ShowInternalError(const Exceptions::TExceptionInfo& info);
void ShowInternalError(const std::exception& exception);
void ShowInternalError(const std::string& message);

// Shows the box for the message, then ends the process with exit code 3.
[[noreturn]] void FatalInternalError(const std::string& message);

// Reports the exception that is being handled (in a catch block) in the box
// and ends the process with exit code 3: the last-exception record for the
// program's own exceptions, the exception itself for other standard
// exceptions, "Unknown error." for anything else.
[[noreturn]] void FatalCurrentException();

} // namespace Mishlog
