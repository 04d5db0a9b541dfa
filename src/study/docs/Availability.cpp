/*
 * Forwards each call of the availability facade to its owned implementation. The implementation
 * returns references, but GetMedia and the linked-text getters here return by value. Each setter
 * hands back the reference that the implementation returns, which refers to the part the
 * implementation keeps.
 */
#include "study/docs/Availability.h"

#include "study/docs/AvailabilityImpl.h"

namespace Dravono {

TAvailability::TAvailability(DravonoImpl::TAvailabilityImpl* impl) : MImpl(impl) {}
// Defaulted here, where TAvailabilityImpl is complete, so that the unique_ptr can delete it.
TAvailability::~TAvailability() = default;

TUnicode TAvailability::GetMedia() const { return MImpl->GetMedia(); }
void TAvailability::SetMedia(const TUnicode& value) { MImpl->SetMedia(value); }
const TStorageLocations& TAvailability::GetStorageLocations() const { return MImpl->GetStorageLocations(); }
// The non-const overload lets a caller edit the stored locations list in place.
TStorageLocations& TAvailability::GetStorageLocations() { return MImpl->GetStorageLocations(); }
// Assigns into the implementation's existing list and returns that list, so the reference stays
// tied to the part.
const TStorageLocations& TAvailability::SetStorageLocations(const TStorageLocations& value) {
    return MImpl->SetStorageLocations(value);
}
TLinkedText TAvailability::GetOriginatingArchive() const { return MImpl->GetOriginatingArchive(); }
const TLinkedText& TAvailability::SetOriginatingArchive(const TLinkedText& value) {
    return MImpl->SetOriginatingArchive(value);
}
TLinkedText TAvailability::GetStatus() const { return MImpl->GetStatus(); }
const TLinkedText& TAvailability::SetStatus(const TLinkedText& value) { return MImpl->SetStatus(value); }
TLinkedText TAvailability::GetExtent() const { return MImpl->GetExtent(); }
const TLinkedText& TAvailability::SetExtent(const TLinkedText& value) { return MImpl->SetExtent(value); }
TLinkedText TAvailability::GetCompleteness() const { return MImpl->GetCompleteness(); }
const TLinkedText& TAvailability::SetCompleteness(const TLinkedText& value) { return MImpl->SetCompleteness(value); }
TLinkedText TAvailability::GetFileCount() const { return MImpl->GetFileCount(); }
const TLinkedText& TAvailability::SetFileCount(const TLinkedText& value) { return MImpl->SetFileCount(value); }
TLinkedText TAvailability::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TAvailability::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }
bool TAvailability::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
