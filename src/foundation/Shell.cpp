#include "foundation/Shell.h"

#include "foundation/CrashReport.h"
#include "foundation/ShellHooks.h"
#include "foundation/Tracker.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace Shell {
namespace {

TFatalHandler& InstalledHandler() {
    static TFatalHandler handler;
    return handler;
}

void WriteToStandardError(const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written <= 0)
            return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Writes the crash report and starts the reporter. The text also goes to
// standard error, so that a tool or test that fails says why. Nothing leaves
// this function as an exception.
void DefaultFatal(const std::string& text) {
    try {
        WriteToStandardError(text + "\n");
        ReportText(text, GetProgramInfo());
    } catch (...) {
        WriteToStandardError("The crash report could not be written.\n");
    }
}

} // namespace

TFatalHandler SetFatalHandler(TFatalHandler handler) {
    TFatalHandler previous = std::move(InstalledHandler());
    InstalledHandler() = std::move(handler);
    return previous;
}

void Fatal(const std::string& text) {
    // A check that fails while a report is being made ends the program at
    // once, without a second report.
    static std::atomic<bool> reporting{false};
    if (InstalledHandler()) {
        InstalledHandler()(text);
    } else if (!reporting.exchange(true)) {
        DefaultFatal(text);
    } else {
        WriteToStandardError("A check failed while the crash report was made: " + text + "\n");
    }
    std::_Exit(3);
}

std::string FileNamePart(const std::string& path) {
    std::size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

} // namespace Shell

void InvariantTest(const std::string& condition, const std::string& message, const std::string& function,
                   const std::string& file, int line) {
    Tracker::TTracker guard("InvariantTest", __FILE__, __LINE__);
    Shell::Fatal("Invariant test failed: " + condition + "\n" + message + "\nFunction=" + function + " in file " +
                 Shell::FileNamePart(file) + " at line " + std::to_string(line));
}

void _assert(const char* expression, const char* file, int line) {
    Tracker::TTracker guard("_assert", __FILE__, __LINE__);
    Shell::Fatal(std::string("Assertion failed: file ") + Shell::FileNamePart(file ? file : "") + ", line " +
                 std::to_string(line) + ", " + (expression ? expression : ""));
}
