#include "foundation/StopRequest.h"

#include <atomic>

namespace Shell {
namespace {

std::atomic<bool> Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the request");

thread_local int ChecksHeld = 0;

} // namespace

void RequestStop() noexcept { Requested.store(true, std::memory_order_relaxed); }
bool StopRequested() noexcept { return Requested.load(std::memory_order_relaxed); }
void ClearStopRequest() noexcept { Requested.store(false, std::memory_order_relaxed); }

bool StopChecksHeld() noexcept { return ChecksHeld > 0; }

TStopChecksHeld::TStopChecksHeld() noexcept { ++ChecksHeld; }
TStopChecksHeld::~TStopChecksHeld() { --ChecksHeld; }

} // namespace Shell
