#pragma once

#include "foundation/Shared.h"
#include "foundation/Shell.h"

#include <cstddef>

namespace Memory {

// Object pointer with one owner and any number of non-owning copies. All of
// them share one cell, so when the owner deletes the object every copy sees
// it gone, and an access through any of them fails an invariant instead of
// touching freed memory. Not for use across threads.
template <class T>
class TSafePointer {
public:
    TSafePointer() : MValue(new TCell), MIsOwner(false) {}

    // A copy shares the cell but never owns the object.
    TSafePointer(const TSafePointer& other) : MValue(other.MValue), MIsOwner(false) {}

    // Releases what this holder had, as the destructor does, then becomes a
    // non-owning copy of the other one. Copying the owner flag would let two
    // holders delete the same object.
    TSafePointer& operator=(const TSafePointer& other) {
        if (this == &other)
            return *this;
        ReleaseOwned();
        MValue = other.MValue;
        MIsOwner = false;
        return *this;
    }

    ~TSafePointer() { ReleaseOwned(); }

    void SetPointer(T* Value) {
        static_assert(sizeof(T) > 0, "the owner must see the complete type it will delete");
        INVARIANT(Value!=NULL, "Invalid parameter.", "TSafePointer<T>::SetPointer");
        INVARIANT(MValue->Value==NULL, "The pointer has already been set.", "TSafePointer<T>::SetPointer");
        MIsOwner = true;
        MValue->Value = Value;
        MValue->Delete = [](T* object) { delete object; };
    }

    void DeletePointer() {
        if (MValue->Value == nullptr)
            return;
        INVARIANT(MIsOwner, "Trying to delete unowned pointer.", "TSafePointer<T>::DeletePointer");
        T* object = MValue->Value;
        MValue->Value = nullptr;
        MIsOwner = false;
        MValue->Delete(object);
    }

    // True while the shared cell holds no object (never set, or deleted).
    bool IsNull() const { return MValue->Value == nullptr; }

    T* GetPointer() const {
        INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.", "TSafePointer<T>::GetPointer");
        return MValue->Value;
    }

    T* operator->() const {
        INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.", "TSafePointer<T>::operator ->");
        return MValue->Value;
    }

    T& operator*() const {
        INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.", "TSafePointer<T>::operator *");
        return *MValue->Value;
    }

    operator const T&() const {
        INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.",
                  "TSafePointer<T>::operator const T &");
        return *MValue->Value;
    }

private:
    // The deleter is taken where the owner sets the pointer, with the type
    // complete. Holders elsewhere may see only a forward declaration; a plain
    // delete there would skip the destructor.
    struct TCell {
        T* Value = nullptr;
        void (*Delete)(T*) = nullptr;
    };

    void ReleaseOwned() {
        if (MIsOwner && MValue->Value != nullptr) {
            T* object = MValue->Value;
            MValue->Value = nullptr;
            MValue->Delete(object);
        }
        MIsOwner = false;
    }

    TShared<TCell> MValue;
    bool MIsOwner;
};

} // namespace Memory
