#pragma once

#include <memory>

namespace Dravono {

// Handle of a list part: it owns its implementation and forwards every call.
// A value type: the default and copy constructors make lists without owner.
template <class TImpl, class TRecord>
class TListPart {
public:
    explicit TListPart(TImpl* impl) : MImpl(impl) {}
    TListPart() : MImpl(new TImpl()) {}
    TListPart(const TListPart& other) : MImpl(new TImpl(*other.MImpl)) {}
    TListPart& operator=(const TListPart& other) {
        if (this != &other)
            *MImpl = *other.MImpl;
        return *this;
    }
    ~TListPart() = default;

    // Appends an item with the record's values.
    void Add(const TRecord& record) { MImpl->Add(record); }
    // True when the list has at least one item.
    bool HasContent() const { return MImpl->HasContent(); }
    int Count() const { return MImpl->Count(); }
    // A copy of the values of the item at the index (0 to Count()-1).
    TRecord Get(int index) const { return MImpl->Get(index); }

    TImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<TImpl> MImpl;
};

} // namespace Dravono
