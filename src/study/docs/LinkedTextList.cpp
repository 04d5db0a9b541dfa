/*
 * Public value handle for a list of linked texts, forwarding each call to the TLinkedTextListImpl
 * it owns.
 */
#include "study/docs/LinkedTextList.h"

#include "study/docs/LinkedTextListImpl.h"

namespace Dravono {

TLinkedTextList::TLinkedTextList(DravonoImpl::TLinkedTextListImpl* impl) : MImpl(impl) {}
TLinkedTextList::TLinkedTextList() : MImpl(new DravonoImpl::TLinkedTextListImpl()) {}
// The copy holds new copies of every item and has no owner.
TLinkedTextList::TLinkedTextList(const TLinkedTextList& other)
    : MImpl(new DravonoImpl::TLinkedTextListImpl(*other.MImpl)) {}

TLinkedTextList& TLinkedTextList::operator=(const TLinkedTextList& other) {
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

TLinkedTextList::~TLinkedTextList() = default;

void TLinkedTextList::Add(const TLinkedText& linkedText) { MImpl->Add(linkedText); }
bool TLinkedTextList::HasContent() const { return MImpl->HasContent(); }
int TLinkedTextList::Count() const { return MImpl->Count(); }
// An index outside 0 to Count()-1 fails the implementation's INVARIANT check instead of reaching
// the vector.
const TLinkedText& TLinkedTextList::Get(int index) const { return MImpl->Get(index); }
TLinkedText& TLinkedTextList::Get(int index) { return MImpl->Get(index); }

} // namespace Dravono
