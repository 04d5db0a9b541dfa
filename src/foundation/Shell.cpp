#include "foundation/Shell.h"

#include "foundation/Tracker.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Shell {
namespace {

TFatalHandler& InstalledHandler() {
    static TFatalHandler handler;
    return handler;
}

void DefaultFatal(const std::string& text) {
    std::string report = text + "\n\n" + Tracker::GetTrace();
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
}

} // namespace

TFatalHandler SetFatalHandler(TFatalHandler handler) {
    TFatalHandler previous = std::move(InstalledHandler());
    InstalledHandler() = std::move(handler);
    return previous;
}

void Fatal(const std::string& text) {
    if (InstalledHandler())
        InstalledHandler()(text);
    else
        DefaultFatal(text);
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
