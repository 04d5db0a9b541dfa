#pragma once

#include <chrono>

namespace PerformanceTracking {

// Stopwatch on the monotonic clock; it runs from construction.
class TPerformanceTracker {
public:
    TPerformanceTracker() : MStart(std::chrono::steady_clock::now()) {}

    void Restart() { MStart = std::chrono::steady_clock::now(); }

    // Milliseconds since construction or the last Restart, unrounded.
    double GetElapsed() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - MStart).count();
    }

private:
    std::chrono::steady_clock::time_point MStart;
};

} // namespace PerformanceTracking
