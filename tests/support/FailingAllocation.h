#pragma once

// Allocation failures on demand, for tests of what an operation leaves when
// memory runs out in its middle. The test program that links
// FailingAllocation.cpp replaces the global operator new; it behaves as the
// standard one until a TFailingAllocation is made.

#include <cstddef>
#include <new>

// While it lives, the allocation At (0 for the first) that this thread makes
// through operator new from its making on throws std::bad_alloc; every other
// allocation succeeds. Not nested.
class TFailingAllocation {
public:
    explicit TFailingAllocation(std::size_t at);
    ~TFailingAllocation();
    TFailingAllocation(const TFailingAllocation&) = delete;
    TFailingAllocation& operator=(const TFailingAllocation&) = delete;

    // Whether the allocation At was reached (and failed).
    bool Failed() const;
};

// Runs Operation again and again, making its first allocation fail, then its
// second, and so on, until a run finishes before it reaches the allocation
// meant to fail. Check(Failed) follows each run, once Operation's
// std::bad_alloc is caught. Returns the number of runs that failed.
template <class FOperation, class FCheck>
std::size_t ForEachFailingAllocation(FOperation operation, FCheck check) {
    for (std::size_t at = 0;; ++at) {
        bool failed = false;
        {
            TFailingAllocation failure(at);
            try {
                operation();
            } catch (const std::bad_alloc&) {
            }
            failed = failure.Failed();
        }
        check(failed);
        if (!failed)
            return at;
    }
}
