// How long a fork takes right after a large list was handed to the freeing
// thread, as when a link is opened (the program that shows it is started by a
// fork) just after a large study was closed. The list is 6 million strings of
// 24 characters, one allocation each; the fork comes once the freeing thread
// has begun on it. For comparison the same list is held by the caller during
// the fork and freed after it: a fork copies the page tables of all that
// memory, so both take the same time, which the load of the machine sways;
// a fork that waited for the freeing would take the whole freeing longer.
//
// Counters: fork_ms, the time fork() takes to return in the parent.

#include "foundation/LateRelease.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// Notes when the freeing thread begins on it; the strings go after.
struct TList {
    explicit TList(std::atomic<bool>* begun) : Begun(begun) {}
    TList(TList&& other) noexcept : Begun(other.Begun), Strings(std::move(other.Strings)) { other.Begun = nullptr; }
    ~TList() {
        if (Begun)
            Begun->store(true);
    }
    std::atomic<bool>* Begun;
    std::vector<std::string> Strings;
};

constexpr std::size_t Strings = 6000000;

void BM_ForkAfterRelease(benchmark::State& state) {
    const bool released = state.range(0) != 0;
    state.SetLabel(released ? "freeing" : "held");
    double forkSeconds = 0;
    for (auto _ : state) {
        std::atomic<bool> begun{false};
        TList list(&begun);
        list.Strings.reserve(Strings);
        for (std::size_t i = 0; i < Strings; ++i)
            list.Strings.push_back("value label number " + std::to_string(100000 + i % 900000));
        if (released) {
            Memory::ReleaseLater(std::move(list));
            while (!begun.load())
                std::this_thread::yield();
        }
        const auto start = TClock::now();
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
        state.SetIterationTime(seconds);
        forkSeconds += seconds;
        if (child > 0)
            ::waitpid(child, nullptr, 0);
        Memory::WaitForReleases();
    }
    state.counters["fork_ms"] = forkSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ForkAfterRelease)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
