/*
 * Owns the access-conditions implementation through a unique_ptr and forwards each getter, setter
 * and the content test to it; the sub-parts returned by reference live inside that implementation.
 */
#include "study/docs/AccessConditions.h"

#include "study/docs/AccessConditionsImpl.h"

namespace Dravono {

TAccessConditions::TAccessConditions(DravonoImpl::TAccessConditionsImpl* impl) : MImpl(impl) {}
TAccessConditions::~TAccessConditions() = default;

const TAvailability& TAccessConditions::GetAvailability() const { return MImpl->GetAvailability(); }
TAvailability& TAccessConditions::GetAvailability() { return MImpl->GetAvailability(); }
const TUseStatement& TAccessConditions::GetUseStatement() const { return MImpl->GetUseStatement(); }
TUseStatement& TAccessConditions::GetUseStatement() { return MImpl->GetUseStatement(); }
// Notes come back by value as a copy, while SetNotes returns the stored object.
TLinkedText TAccessConditions::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TAccessConditions::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }
bool TAccessConditions::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
