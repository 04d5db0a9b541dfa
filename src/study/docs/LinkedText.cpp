/*
 * Public value handle for a linked text, owning a TLinkedTextImpl and forwarding every call to it.
 */
#include "study/docs/LinkedText.h"

#include "study/docs/LinkedTextImpl.h"

namespace Dravono {

TLinkedText::TLinkedText(DravonoImpl::TLinkedTextImpl* impl) : MImpl(impl) {}
TLinkedText::TLinkedText() : MImpl(new DravonoImpl::TLinkedTextImpl()) {}
TLinkedText::TLinkedText(const TUnicode& text) : MImpl(new DravonoImpl::TLinkedTextImpl(text)) {}
// Copies text and link into a new impl without owner.
TLinkedText::TLinkedText(const TLinkedText& other) : MImpl(new DravonoImpl::TLinkedTextImpl(*other.MImpl)) {}

TLinkedText& TLinkedText::operator=(const TLinkedText& other) {
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

TLinkedText::~TLinkedText() = default;

TUnicode TLinkedText::GetText() const { return MImpl->GetText(); }
void TLinkedText::SetText(const TUnicode& text) { MImpl->SetText(text); }
const TLink& TLinkedText::GetLink() const { return MImpl->GetLink(); }
// Changes made through this reference reach the text's own link, and so its owner if the text has
// one.
TLink& TLinkedText::GetLink() { return MImpl->GetLink(); }
bool TLinkedText::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
