#pragma once

#include "study/docs/LinkedText.h"

#include <memory>

namespace DravonoImpl {
class TLinkedTextListImpl;
}

namespace Dravono {

// An ordered list of linked texts. A value type: copies have no owner.
class TLinkedTextList {
public:
    explicit TLinkedTextList(DravonoImpl::TLinkedTextListImpl* impl);
    TLinkedTextList();
    TLinkedTextList(const TLinkedTextList& other);
    // Replaces the items by copies of the other list's items and notifies the owner.
    TLinkedTextList& operator=(const TLinkedTextList& other);
    ~TLinkedTextList();

    // Appends a copy of the linked text.
    void Add(const TLinkedText& linkedText);
    // True when at least one item has content.
    bool HasContent() const;
    int Count() const;
    // The item at the index (0 to Count()-1); changing it notifies the list's owner.
    const TLinkedText& Get(int index) const;
    TLinkedText& Get(int index);

    DravonoImpl::TLinkedTextListImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TLinkedTextListImpl> MImpl;
};

} // namespace Dravono
