#pragma once

#include "foundation/CopyProtected.h"

#include <string>

namespace Tracker {

// Records a function's entry and exit in the process-wide trace of the last 1000 lines.
class TTracker : public TCopyProtected {
public:
    TTracker(const std::string& function, const std::string& file, int line);
    TTracker(const std::string& function, const std::string& file, int line, const std::string& message);
    ~TTracker() override;

private:
    std::string MFunction;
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
