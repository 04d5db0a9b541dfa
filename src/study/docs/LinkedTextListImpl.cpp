#include "study/docs/LinkedTextListImpl.h"

#include "foundation/Shell.h"
#include "foundation/XmlDocument.h"
#include "study/docs/LinkedTextImpl.h"

#include <string>
#include <utility>

namespace DravonoImpl {

TLinkedTextListImpl::TLinkedTextListImpl() = default;

TLinkedTextListImpl::TLinkedTextListImpl(TLinkManager* owner) : MOwner(owner) {}

TLinkedTextListImpl::TLinkedTextListImpl(TLinkManager* owner, XML::TElement* parent, const std::string& name) {
    // The owner is set once the items are read, so reading notifies nobody.
    std::vector<unsigned> read;
    for (unsigned i = 0; i < parent->GetElementCount(); ++i) {
        XML::TElement* child = parent->GetElement(i);
        if (child->GetName().GetValue() != name)
            continue;
        read.push_back(i);
        MItems.push_back(std::unique_ptr<Dravono::TLinkedText>(TakeLinkedText(this, *child)));
    }
    for (auto i = read.rbegin(); i != read.rend(); ++i)
        parent->RemoveElement(*i);
    MOwner = owner;
}

TLinkedTextListImpl::TLinkedTextListImpl(const TLinkedTextListImpl& other) : APartOwner(), TLinkManager() {
    for (const auto& item : other.MItems)
        Add(*item);
}

TLinkedTextListImpl::~TLinkedTextListImpl() = default;

void TLinkedTextListImpl::Assign(const TLinkedTextListImpl& other) {
    if (this == &other)
        return;
    // The items are replaced while the owner hears nothing, and it is told
    // once the whole new list is in place: a notice that fails (the study's
    // status write on a read-only file) can no longer leave the list emptied
    // and the new items lost. An empty list made empty tells nobody.
    const bool hadItems = !MItems.empty();
    TLinkManager* owner = std::exchange(MOwner, nullptr);
    try {
        MItems.clear();
        for (const auto& item : other.MItems)
            Add(*item);
    } catch (...) {
        MOwner = owner;
        throw;
    }
    MOwner = owner;
    if (hadItems || !MItems.empty())
        NotifyOwner();
}

void TLinkedTextListImpl::Add(const Dravono::TLinkedText& linkedText) {
    std::unique_ptr<Dravono::TLinkedText> item(CreateLinkedText(this));
    *item = linkedText;
    MItems.push_back(std::move(item));
    NotifyOwner();
}

bool TLinkedTextListImpl::HasContent() const {
    for (const auto& item : MItems)
        if (item->HasContent())
            return true;
    return false;
}

Dravono::TLinkedText& TLinkedTextListImpl::Get(int Index) const {
    // The condition is the text that the check reports.
    // clang-format off
    INVARIANT(Index>=0&&Index<Count(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TLinkedTextListImpl::Get");
    // clang-format on
    return *MItems[Index];
}

void TLinkedTextListImpl::Changed() { NotifyOwner(); }

void TLinkedTextListImpl::NotifyOwner() {
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
