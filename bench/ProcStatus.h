#pragma once

// The process's own memory figures, read from /proc/self.

#include <fstream>
#include <string>

// A field of /proc/self/status in KiB (VmRSS, VmHWM, ...); -1 when absent.
inline long StatusKB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Starts the peak resident set (VmHWM) anew from the current one.
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
