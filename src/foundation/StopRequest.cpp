/*
 * Keeps one process-wide stop flag, which a signal handler sets with a lock-free store and every
 * check reads; an optional test hook that each check runs first; and a per-thread count of live
 * TStopChecksHeld guards.
 */
#include "foundation/StopRequest.h"

#include <atomic>
#include <utility>

namespace Shell {
namespace {

std::atomic<bool> Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the request");

thread_local int ChecksHeld = 0;

// Set only while no work runs, so that the checks read it without a lock.
std::function<void()> CheckHook;
std::atomic<bool> CheckHooked{false};

} // namespace

void RequestStop() noexcept { Requested.store(true, std::memory_order_relaxed); }
bool StopRequested() noexcept {
    if (CheckHooked.load(std::memory_order_acquire))
        CheckHook();
    return Requested.load(std::memory_order_relaxed);
}
void ClearStopRequest() noexcept { Requested.store(false, std::memory_order_relaxed); }

void SetStopCheckHook(std::function<void()> hook) {
    // The flag drops first, so checks stop calling the hook before it is reassigned; the release
    // store then publishes the new hook to checks that load the flag with acquire.
    CheckHooked.store(false, std::memory_order_relaxed);
    CheckHook = std::move(hook);
    CheckHooked.store(static_cast<bool>(CheckHook), std::memory_order_release);
}

bool StopChecksHeld() noexcept { return ChecksHeld > 0; }

TStopChecksHeld::TStopChecksHeld() noexcept { ++ChecksHeld; }
TStopChecksHeld::~TStopChecksHeld() { --ChecksHeld; }

} // namespace Shell
