#include "support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; -1 while none is to fail.
thread_local long Countdown = -1;
thread_local bool Reached = false;

void* Allocate(std::size_t size) {
    if (Countdown == 0) {
        Countdown = -1;
        Reached = true;
        throw std::bad_alloc();
    }
    if (Countdown > 0)
        --Countdown;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

TFailingAllocation::TFailingAllocation(std::size_t at) {
    Reached = false;
    Countdown = static_cast<long>(at);
}

TFailingAllocation::~TFailingAllocation() { Countdown = -1; }

bool TFailingAllocation::Failed() const { return Reached; }

// The replaceable global forms, the nothrow ones included (a sanitizer's
// runtime gives those its own, which the deletes here would not match).
// Memory comes from malloc, as the standard forms take it.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
