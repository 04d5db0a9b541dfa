#pragma once

// A field of /proc/self/status in KiB (VmRSS, VmHWM, ...); -1 when absent.

#include <fstream>
#include <string>

inline long StatusKB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}
