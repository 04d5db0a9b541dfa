#pragma once

// How long a test lets a step take that a user is promised within a second
// (a close request ending the reader, a window that never waits for the
// settings). The bound only tells a hang from a slow machine: a loaded one
// may take several times the promise, and that must not fail a test. How
// fast those steps really are is measured in bench/ (reader_start_bench).
//
// A sanitizer build runs its code several times slower than an ordinary
// one: every bound here grows by that build's factor, Slowdown, which CMake
// sets (DRAVONO_SLOWDOWN in cmake/Dravono.cmake, the one place it is chosen).

#include <chrono>

namespace TestBounds {

#ifdef DRAVONO_SLOWDOWN
inline constexpr int Slowdown = DRAVONO_SLOWDOWN;
#else
inline constexpr int Slowdown = 1;
#endif

inline constexpr long HangMilliseconds = 10000L * Slowdown;

// The bound for a wait that an ordinary build, on a loaded machine, ends
// well within Ordinary: it only catches a hang.
constexpr std::chrono::milliseconds HangBound(std::chrono::milliseconds ordinary) { return ordinary * Slowdown; }

} // namespace TestBounds
