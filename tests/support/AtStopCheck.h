#pragma once

// Makes something happen at a point that work reaches, not at a moment a
// thread of the test must be scheduled for.

#include "foundation/StopRequest.h"

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// While it lives, Act runs once, at the first check for a stop request
// (Shell::StopRequested, so CheckStop too) at which Ready holds: on the
// checking thread, which answers a request that Act makes at that very
// check. Make it before the work starts and let it go once the work is done.
class TAtStopCheck {
public:
    explicit TAtStopCheck(
        std::function<bool()> ready, std::function<void()> act = [] { Shell::RequestStop(); }) {
        // Shared with the hook, which more than one thread may call at once.
        auto done = std::make_shared<std::atomic<bool>>(false);
        Shell::SetStopCheckHook([ready = std::move(ready), act = std::move(act), done] {
            if (!done->load() && ready() && !done->exchange(true))
                act();
        });
    }
    ~TAtStopCheck() { Shell::SetStopCheckHook(nullptr); }
    TAtStopCheck(const TAtStopCheck&) = delete;
    TAtStopCheck& operator=(const TAtStopCheck&) = delete;
};
