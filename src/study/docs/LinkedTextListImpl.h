#pragma once

#include "study/docs/LinkManager.h"
#include "study/docs/LinkedText.h"

#include <memory>
#include <string>
#include <vector>

namespace DravonoImpl {

// The items of a list are owned by the list and report their changes to it;
// the list passes them on to its owner. It keeps no element of its own.
class TLinkedTextListImpl : public TLinkManager {
public:
    TLinkedTextListImpl();
    explicit TLinkedTextListImpl(TLinkManager* owner);
    // Reads every child of that name of the parent, in document order, as one
    // item, then removes all of them from the parent.
    TLinkedTextListImpl(TLinkManager* owner, XML::TElement* parent, const std::string& name);
    // Copies of the other list's items, without owner.
    TLinkedTextListImpl(const TLinkedTextListImpl& other);
    TLinkedTextListImpl& operator=(const TLinkedTextListImpl&) = delete;
    virtual ~TLinkedTextListImpl();

    void Assign(const TLinkedTextListImpl& other);
    void Add(const Dravono::TLinkedText& linkedText);
    bool HasContent() const;
    int Count() const { return static_cast<int>(MItems.size()); }
    Dravono::TLinkedText& Get(int index) const;

    void Changed() override;

private:
    void NotifyOwner();

    TLinkManager* MOwner = nullptr;
    std::vector<std::unique_ptr<Dravono::TLinkedText>> MItems;
};

} // namespace DravonoImpl
