#pragma once

#include "foundation/Shell.h"

#include <cstddef>

namespace Memory {

// Reference-counted holder: every copy shares the object and one use count,
// and the last holder to go deletes the object. Not for use across threads.
template <class T>
class TShared {
public:
    TShared() : MObject(nullptr), MUseCount(new int(1)) {
        try {
            MObject = new T;
        } catch (...) {
            delete MUseCount;
            throw;
        }
    }

    // Takes the object, which must not be null.
    explicit TShared(T* InitialValue) : MObject(InitialValue), MUseCount(nullptr) {
        DRV_ASSERT(InitialValue!=NULL);
        try {
            MUseCount = new int(1);
        } catch (...) {
            delete InitialValue;
            throw;
        }
    }

    TShared(const TShared& other) : MObject(other.MObject), MUseCount(other.MUseCount) { ++*MUseCount; }

    TShared& operator=(const TShared& other) {
        if (this == &other || MUseCount == other.MUseCount)
            return *this;
        Release();
        MObject = other.MObject;
        MUseCount = other.MUseCount;
        ++*MUseCount;
        return *this;
    }

    ~TShared() { Release(); }

    T* operator->() const { return MObject; }
    T& operator*() const { return *MObject; }

private:
    // Kept out of line: once several holders' destructors are inlined into one
    // function, GCC cannot see that only the last one frees the count cell and
    // warns of a use after free.
    [[gnu::noinline]] void Release() {
        if (--*MUseCount == 0) {
            delete MObject;
            delete MUseCount;
        }
        MObject = nullptr;
        MUseCount = nullptr;
    }

    T* MObject;
    int* MUseCount;
};

} // namespace Memory
