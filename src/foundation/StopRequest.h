#pragma once

// A request to stop, made by a signal while the program works. Long work
// checks it at its steps and unwinds with TStopRequest, which is no error: it
// derives from no exception class, so that no handler of errors reports it,
// and only the program's outermost levels catch it.

#include <functional>

namespace Shell {

struct TStopRequest {};

// Marks the request; safe to call from a signal handler.
void RequestStop() noexcept;
// Whether a stop was requested; every check for one (CheckStop too) asks here.
bool StopRequested() noexcept;
// Forgets a request (for tests).
void ClearStopRequest() noexcept;

// Lets a test act at the points where work checks for a request: Hook runs
// in every StopRequested call, on the checking thread, before the request is
// looked at, so that a request it makes is answered by that very check. It
// must not throw and may be called from several threads at once. Set it (or
// remove it with null) only while no work runs.
void SetStopCheckHook(std::function<void()> hook);

// Whether a TStopChecksHeld is alive on this thread.
bool StopChecksHeld() noexcept;

// Throws TStopRequest when a stop was requested, unless this thread holds the
// checks off.
inline void CheckStop() {
    if (StopRequested() && !StopChecksHeld())
        throw TStopRequest();
}

// Holds CheckStop off on this thread while it lives: for the work a destructor
// does, which a stop must not leave half done and nothing may leave. The
// request stays marked and is answered by the first check after it.
class TStopChecksHeld {
public:
    TStopChecksHeld() noexcept;
    ~TStopChecksHeld();
    TStopChecksHeld(const TStopChecksHeld&) = delete;
    TStopChecksHeld& operator=(const TStopChecksHeld&) = delete;
};

} // namespace Shell
