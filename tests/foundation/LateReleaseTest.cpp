#include "foundation/LateRelease.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<bool> SignalsBlocked{false};

// Notes the thread that destroys it, and whether that thread takes SIGTERM.
struct TWitness {
    explicit TWitness(std::atomic<std::thread::id>* seen) : Seen(seen) {}
    TWitness(TWitness&& other) noexcept : Seen(other.Seen) { other.Seen = nullptr; }
    ~TWitness() {
        if (!Seen)
            return;
        Seen->store(std::this_thread::get_id());
        sigset_t mask;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        SignalsBlocked = sigismember(&mask, SIGTERM) == 1;
    }
    std::atomic<std::thread::id>* Seen;
};

// What is handed over is destroyed on a thread other than the caller's,
// whether it was handed over directly or by a holder that an exception took
// out of scope; that thread takes no signal (a handler counts on the thread
// that works standing still while it runs).
TEST(LateRelease, ValuesAreDestroyedOnTheFreeingThreadHoweverTheirHolderEnds) {
    std::atomic<std::thread::id> direct{}, held{}, thrown{};
    std::vector<TWitness> many;
    for (int i = 0; i < 1000; ++i)
        many.emplace_back(nullptr);
    many.emplace_back(&direct);
    Memory::ReleaseLater(std::move(many));
    {
        Memory::TReleasedLater<std::vector<TWitness>> holder;
        holder->emplace_back(&held);
    }
    try {
        Memory::TReleasedLater<std::vector<TWitness>> holder;
        holder->emplace_back(&thrown);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    Memory::WaitForReleases();
    for (const auto* seen : {&direct, &held, &thrown}) {
        EXPECT_NE(seen->load(), std::thread::id());
        EXPECT_NE(seen->load(), std::this_thread::get_id());
    }
    EXPECT_TRUE(SignalsBlocked);
}

// Every value ends on the freeing thread, never on the caller's, also while
// busy loops take the processors and the freeing thread may run before the
// caller has returned.
TEST(LateRelease, EveryValueOfManyIsDestroyedOnTheFreeingThreadBesideABusyLoop) {
    struct TCounter {
        std::thread::id Caller;
        long OnCaller = 0, Elsewhere = 0;
    } counter{std::this_thread::get_id()};
    struct TCounted {
        explicit TCounted(TCounter* counter) : Counter(counter) {}
        TCounted(TCounted&& other) noexcept : Counter(other.Counter) { other.Counter = nullptr; }
        ~TCounted() {
            if (Counter)
                ++(std::this_thread::get_id() == Counter->Caller ? Counter->OnCaller : Counter->Elsewhere);
        }
        TCounter* Counter;
    };
    std::atomic<bool> done{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < 2; ++i)
        busy.emplace_back([&] {
            while (!done.load(std::memory_order_relaxed)) {
            }
        });
    constexpr long Values = 100000;
    for (long i = 0; i < Values; ++i) {
        std::vector<TCounted> value;
        value.emplace_back(&counter);
        Memory::ReleaseLater(std::move(value));
        Memory::WaitForReleases();
    }
    done = true;
    for (std::thread& thread : busy)
        thread.join();
    EXPECT_EQ(counter.OnCaller, 0);
    EXPECT_EQ(counter.Elsewhere, Values);
}

// A child forked while the parent's freeing thread runs has no such thread:
// what it hands over is still freed, on a thread of its own, and waiting for
// it ends. The parent's thread goes on serving the parent.
TEST(LateRelease, AForkedChildFreesOnAThreadOfItsOwn) {
    std::atomic<std::thread::id> parent{};
    Memory::ReleaseLater(std::vector<TWitness>{});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20); // a hang ends the child instead of the suite
        std::atomic<std::thread::id> seen{};
        std::vector<TWitness> value;
        value.emplace_back(&seen);
        Memory::ReleaseLater(std::move(value));
        Memory::WaitForReleases();
        ::_exit(seen.load() != std::thread::id() && seen.load() != std::this_thread::get_id() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<TWitness> value;
    value.emplace_back(&parent);
    Memory::ReleaseLater(std::move(value));
    Memory::WaitForReleases();
    EXPECT_NE(parent.load(), std::thread::id());
}

// A destructor that holds the freeing thread until the test lets it go.
struct TLatch {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Begun = false;
    bool Released = false;
};

struct TBlocking {
    explicit TBlocking(TLatch* latch) : Latch(latch) {}
    TBlocking(TBlocking&& other) noexcept : Latch(other.Latch) { other.Latch = nullptr; }
    ~TBlocking() {
        if (!Latch)
            return;
        std::unique_lock<std::mutex> lock(Latch->Lock);
        Latch->Begun = true;
        Latch->Changed.notify_all();
        Latch->Changed.wait(lock, [this] { return Latch->Released; });
    }
    TLatch* Latch;
};

// A fork returns while the freeing thread is still in the middle of a value
// (opening a link forks, perhaps just as a large study is being freed, which
// may take seconds): glibc's fork holds the allocator's locks itself. A
// watchdog lets the value go after a bound, so that a fork that waits fails
// here instead of hanging.
TEST(LateRelease, AForkReturnsWhileTheFreeingThreadIsInTheMiddleOfAValue) {
    if (Memory::ForkWaitsForFreeing)
        GTEST_SKIP()
            << "under a sanitizer a fork waits for the freeing thread: its allocator is not held around a fork";
    TLatch latch;
    Memory::ReleaseLater(TBlocking(&latch));
    {
        std::unique_lock<std::mutex> lock(latch.Lock);
        latch.Changed.wait(lock, [&] { return latch.Begun; });
    }
    bool timedOut = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(latch.Lock);
        if (!latch.Changed.wait_for(lock, TestBounds::HangBound(std::chrono::seconds(10)),
                                    [&] { return latch.Released; })) {
            timedOut = true;
            latch.Released = true;
            latch.Changed.notify_all();
        }
    });
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    bool stillFreeing = false;
    {
        std::lock_guard<std::mutex> lock(latch.Lock);
        stillFreeing = !latch.Released;
        latch.Released = true;
        latch.Changed.notify_all();
    }
    watchdog.join();
    Memory::WaitForReleases();
    ASSERT_GE(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(stillFreeing) << "the fork waited until the freeing thread had finished its value";
    EXPECT_FALSE(timedOut);
}

} // namespace
