#include "foundation/LateRelease.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace Memory {
namespace {

struct TReleaseQueue {
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::unique_ptr<Detail::AReleased>> Pending;
    // Taken from Pending and not yet run.
    int Running = 0;
    bool Started = false;
    // Set while a fork is under way where it waits for the freeing thread:
    // that thread takes nothing new.
    bool Forking = false;
    // Set once the freeing thread has begun to wait for values.
    bool Waiting = false;
};

TReleaseQueue* CurrentQueue = nullptr;

// A forked child has no freeing thread, and the parent's may have held the
// lock or waited on the condition at the fork: the child starts a queue of
// its own, leaving the parent's copy (and what it still held) untouched.
void StartAfresh() { CurrentQueue = new TReleaseQueue; }

// Where ForkWaitsForFreeing, a fork waits until the freeing thread stands
// still, begun and between two values.
void HoldForFork() {
    std::unique_lock<std::mutex> lock(CurrentQueue->Lock);
    CurrentQueue->Forking = true;
    CurrentQueue->Changed.wait(lock, [] {
        return CurrentQueue->Running == 0 && (!CurrentQueue->Started || CurrentQueue->Waiting);
    });
    lock.release();
}

void GoOnAfterFork() {
    CurrentQueue->Forking = false;
    CurrentQueue->Changed.notify_all();
    CurrentQueue->Lock.unlock();
}

// Never destroyed: the freeing thread may outlive every static object.
TReleaseQueue& Queue() {
    static const bool once = [] {
        CurrentQueue = new TReleaseQueue;
        if (ForkWaitsForFreeing)
            ::pthread_atfork(HoldForFork, GoOnAfterFork, StartAfresh);
        else
            ::pthread_atfork(nullptr, nullptr, StartAfresh);
        return true;
    }();
    (void)once;
    return *CurrentQueue;
}

[[noreturn]] void Work(TReleaseQueue& queue) {
    std::unique_lock<std::mutex> lock(queue.Lock);
    queue.Waiting = true;
    queue.Changed.notify_all();
    for (;;) {
        queue.Changed.wait(lock, [&] { return !queue.Pending.empty() && !queue.Forking; });
        std::unique_ptr<Detail::AReleased> release = std::move(queue.Pending.front());
        queue.Pending.pop_front();
        ++queue.Running;
        lock.unlock();
        release.reset();
        lock.lock();
        --queue.Running;
        queue.Changed.notify_all();
    }
}

// Starts the freeing thread with every signal blocked: a signal must reach the
// thread that works, whose handlers count on it standing still meanwhile.
void StartWorker(TReleaseQueue& queue) {
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        std::thread(Work, std::ref(queue)).detach();
        queue.Started = true;
    } catch (...) {
        // No thread: the caller frees what it hands over itself.
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

namespace Detail {

void PostRelease(std::unique_ptr<AReleased>&& released) {
    TReleaseQueue& queue = Queue();
    {
        std::lock_guard<std::mutex> lock(queue.Lock);
        if (!queue.Started)
            StartWorker(queue);
        if (queue.Started) {
            // Moved in: the caller's pointer is empty from here on.
            queue.Pending.push_back(std::move(released));
            queue.Changed.notify_all();
            return;
        }
    }
    released.reset();
}

} // namespace Detail

void WaitForReleases() {
    TReleaseQueue& queue = Queue();
    std::unique_lock<std::mutex> lock(queue.Lock);
    queue.Changed.wait(lock, [&] { return queue.Pending.empty() && queue.Running == 0; });
}

} // namespace Memory
