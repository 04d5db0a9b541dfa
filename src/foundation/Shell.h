#pragma once

#include <functional>
#include <string>

// Program-wide checks of broken preconditions. Callers call them only after
// finding their condition false; neither returns.
[[noreturn]] void InvariantTest(const std::string& condition, const std::string& message,
                                const std::string& function, const std::string& file, int line);
[[noreturn]] void _assert(const char* expression, const char* file, int line);

namespace Shell {

// Receives the text of a failed check. The default writes the crash report and
// ends the program with exit code 3; tests install a handler that throws instead.
using TFatalHandler = std::function<void(const std::string& text)>;

// Installs a handler and returns the previous one; an empty handler restores the default.
TFatalHandler SetFatalHandler(TFatalHandler handler);

// Runs the installed handler, then ends the program with exit code 3 should it return.
[[noreturn]] void Fatal(const std::string& text);

// The file name behind a path's last separator ("/" or "\").
std::string FileNamePart(const std::string& path);

} // namespace Shell

#define INVARIANT(condition, message, function)                                       \
    do {                                                                              \
        if (!(condition))                                                             \
            ::InvariantTest(#condition, (message), (function), __FILE__, __LINE__);   \
    } while (0)

#define DRV_ASSERT(expression)                                 \
    do {                                                       \
        if (!(expression))                                     \
            ::_assert(#expression, __FILE__, __LINE__);        \
    } while (0)
