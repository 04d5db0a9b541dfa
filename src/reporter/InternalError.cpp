#include "reporter/InternalError.h"

#include "foundation/CrashReport.h"
#include "foundation/ShellHooks.h"
#include "reporter/LastThrow.h"

#include <cstdlib>

namespace Mishlog {

namespace {

const char* const Opening =
    "There was an internal error in the program and the program has to be shut down.\n"
    "Please report this error to the software vendor.\n"
    "\n";

} // namespace

std::string InternalErrorText(const Exceptions::TExceptionInfo& info) {
    return std::string(Opening) + ExceptionRecordText(info);
}

std::string InternalErrorText(const std::exception& exception) {
    return std::string(Opening) + ExceptionRecordText(exception);
}

// The type of the most recent throw follows; the runtime keeps no source
// file and line of a throw on this platform, so those lines are left out.
std::string InternalErrorText(const std::string& message) {
    std::string text = std::string(Opening) + "Error: " + message + "\n";
    if (std::string thrown = LastThrowTypeName(); !thrown.empty())
        text += "Exception name: " + thrown + "\n";
    return text;
}

void ShowInternalError(const Exceptions::TExceptionInfo& info) { ShowErrorBox(InternalErrorText(info), InternalErrorCaption); }

void ShowInternalError(const std::exception& exception) {
    ShowErrorBox(InternalErrorText(exception), InternalErrorCaption);
}

void ShowInternalError(const std::string& message) { ShowErrorBox(InternalErrorText(message), InternalErrorCaption); }

void FatalInternalError(const std::string& message) {
    try {
        ShowInternalError(message);
    } catch (...) {
    }
    std::exit(3);
}

void FatalCurrentException() {
    try {
        try {
            throw;
        } catch (const Exceptions::EException&) {
            ShowInternalError(Exceptions::GetLastExceptionInfo());
        } catch (const std::exception& error) {
            ShowInternalError(std::string(error.what()));
        } catch (...) {
            ShowInternalError(std::string("Unknown error."));
        }
    } catch (...) {
        // The box could not be shown; the exit code still tells.
    }
    std::exit(3);
}

} // namespace Mishlog
