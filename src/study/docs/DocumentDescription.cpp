/*
 * Public handle of the DocDesc part that forwards each call to its owned TDocumentDescriptionImpl.
 * Citations come back as references into the implementation and are edited in place. Linked texts
 * are returned by value, and each has a setter that returns the stored object.
 */
#include "study/docs/DocumentDescription.h"

#include "study/docs/DocumentDescriptionImpl.h"

namespace Dravono {

// Takes ownership of impl.
TDocumentDescription::TDocumentDescription(DravonoImpl::TDocumentDescriptionImpl* impl) : MImpl(impl) {}
TDocumentDescription::~TDocumentDescription() = default;

const TCitation& TDocumentDescription::GetCitation() const { return MImpl->GetCitation(); }
TCitation& TDocumentDescription::GetCitation() { return MImpl->GetCitation(); }
TLinkedText TDocumentDescription::GetGuide() const { return MImpl->GetGuide(); }
const TLinkedText& TDocumentDescription::SetGuide(const TLinkedText& value) { return MImpl->SetGuide(value); }
TLinkedText TDocumentDescription::GetStatus() const { return MImpl->GetStatus(); }
const TLinkedText& TDocumentDescription::SetStatus(const TLinkedText& value) { return MImpl->SetStatus(value); }
const TCitation& TDocumentDescription::GetDocSource() const { return MImpl->GetDocSource(); }
TCitation& TDocumentDescription::GetDocSource() { return MImpl->GetDocSource(); }
TLinkedText TDocumentDescription::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TDocumentDescription::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }

} // namespace Dravono
