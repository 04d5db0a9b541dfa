#pragma once

// A request to stop, made by a signal while the program works. Long work
// checks it at its steps and unwinds with TStopRequest, which is no error: it
// derives from no exception class, so that no handler of errors reports it,
// and only the program's outermost levels catch it.

namespace Shell {

struct TStopRequest {};

// Marks the request; safe to call from a signal handler.
void RequestStop() noexcept;
bool StopRequested() noexcept;
// Forgets a request (for tests).
void ClearStopRequest() noexcept;

// Throws TStopRequest when a stop was requested.
inline void CheckStop() {
    if (StopRequested())
        throw TStopRequest();
}

} // namespace Shell
