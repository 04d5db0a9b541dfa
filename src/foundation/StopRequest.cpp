#include "foundation/StopRequest.h"

#include <atomic>

namespace Shell {
namespace {

std::atomic<bool> Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the request");

} // namespace

void RequestStop() noexcept { Requested.store(true, std::memory_order_relaxed); }
bool StopRequested() noexcept { return Requested.load(std::memory_order_relaxed); }
void ClearStopRequest() noexcept { Requested.store(false, std::memory_order_relaxed); }

} // namespace Shell
