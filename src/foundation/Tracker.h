#pragma once

#include "foundation/CopyProtected.h"

#include <string>

namespace Tracker {

// Records a function's entry and exit in the process-wide trace of the last 1000 lines.
class TTracker : public TCopyProtected {
public:
    // A function name given as a character pointer (a literal, as the TRACK
    // macros give it) must outlive the guard: it is kept as the pointer, so
    // that a guard costs no allocation.
    TTracker(const char* function, const char* file, int line);
    TTracker(const char* function, const char* file, int line, const std::string& message);
    TTracker(const std::string& function, const std::string& file, int line);
    TTracker(const std::string& function, const std::string& file, int line, const std::string& message);
    ~TTracker() override;

private:
    const char* MLiteral = nullptr; // the function name when given as a literal
    std::string MFunction;          // otherwise
    int MUncaughtAtEntry;
};

void AddTraceLine(const std::string& line);
std::string GetTrace();

// The number of lines the trace keeps.
inline constexpr std::size_t MaxTraceLines = 1000;

} // namespace Tracker

#define TRACK_CONCAT2(a, b) a##b
#define TRACK_CONCAT(a, b) TRACK_CONCAT2(a, b)
// Opens a trace guard for the rest of the enclosing scope.
#define TRACK(function) ::Tracker::TTracker TRACK_CONCAT(trackerGuard_, __LINE__)((function), __FILE__, __LINE__)
#define TRACK_MSG(function, message) \
    ::Tracker::TTracker TRACK_CONCAT(trackerGuard_, __LINE__)((function), __FILE__, __LINE__, (message))
