#pragma once

// How long a test lets a step take that a user is promised within a second
// (a close request ending the reader, a window that never waits for the
// settings). The bound only tells a hang from a slow machine: a loaded one
// may take several times the promise, and that must not fail a test. How
// fast those steps really are is measured in bench/ (reader_start_bench).

namespace TestBounds {

inline constexpr long HangMilliseconds = 10000;

} // namespace TestBounds
