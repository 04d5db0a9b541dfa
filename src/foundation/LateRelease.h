#pragma once

// A structure of a million small allocations (the records, names and labels of
// a wide dataset) takes seconds to free, one allocation at a time. Work that
// must end at once, when a stop is requested or when its result is ready,
// hands such structures here: a thread of their own frees them, in the order
// given, while the caller goes on.
//
// Only what needs nothing but memory to be destroyed goes here: no file, no
// lock, no object that refers to another that may go first, nothing that
// reaches a global the end of the program destroys (the thread may still be
// freeing when the program ends, and then its memory simply goes with it).

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Memory {

namespace Detail {

// A value of any type behind one pointer, for the freeing thread to destroy.
struct AReleased {
    virtual ~AReleased() = default;
};

template <class T>
struct TReleased final : AReleased {
    explicit TReleased(T&& value) noexcept : Value(std::move(value)) {}
    T Value;
};

// Takes Released and destroys it on the freeing thread, so that the caller
// holds nothing of it once it is queued; right here when no thread can be
// started. Throws only std::bad_alloc, and then leaves Released with the
// caller.
void PostRelease(std::unique_ptr<AReleased>&& released);

} // namespace Detail

// Takes Value (moved) and destroys it on the freeing thread. Without memory
// to hand it over, it is destroyed here.
template <class T>
void ReleaseLater(T&& value) noexcept {
    using TValue = std::remove_cvref_t<T>;
    static_assert(!std::is_lvalue_reference_v<T>, "ReleaseLater takes what is moved into it");
    static_assert(std::is_nothrow_move_constructible_v<TValue>, "a failed hand-over leaves the value whole");
    // The one owner moves into the queue: were a copy left here, the freeing
    // thread could let go of its own first, and the value would end here.
    std::unique_ptr<Detail::AReleased> held;
    try {
        held = std::make_unique<Detail::TReleased<TValue>>(std::move(value));
        Detail::PostRelease(std::move(held));
    } catch (const std::bad_alloc&) {
    }
}

// A value that is handed to the freeing thread when its holder goes, however
// it goes: at the end of the work, or on the way out of a stop request.
template <class T>
class TReleasedLater {
public:
    TReleasedLater() = default;
    TReleasedLater(const TReleasedLater&) = delete;
    TReleasedLater& operator=(const TReleasedLater&) = delete;
    ~TReleasedLater() { ReleaseLater(std::move(MValue)); }

    T& operator*() { return MValue; }
    const T& operator*() const { return MValue; }
    T* operator->() { return &MValue; }
    const T* operator->() const { return &MValue; }

private:
    T MValue;
};

// Whether a fork waits until the freeing thread stands between two values.
// glibc's fork holds malloc's own locks around the fork, so a child can
// allocate whatever the freeing thread was doing, and a fork never waits for
// it. The sanitizers' allocators are not held so: a child forked while the
// freeing thread started or freed could find their lock held for ever.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool ForkWaitsForFreeing = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool ForkWaitsForFreeing = true;
#else
inline constexpr bool ForkWaitsForFreeing = false;
#endif
#else
inline constexpr bool ForkWaitsForFreeing = false;
#endif

// Waits until everything handed over so far is freed (for tests and benchmarks
// that measure memory).
void WaitForReleases();

} // namespace Memory
