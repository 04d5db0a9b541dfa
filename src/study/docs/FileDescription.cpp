/*
 * Public handle of the FileDesc part that forwards every call to its owned TFileDescriptionImpl.
 * The file name can only be read through this handle. Linked texts are returned by value and set
 * through setters that return the stored object. The version is reached by reference and edited in
 * place.
 */
#include "study/docs/FileDescription.h"

#include "study/docs/FileDescriptionImpl.h"

namespace Dravono {

// Takes ownership of impl and deletes it with the handle.
TFileDescription::TFileDescription(DravonoImpl::TFileDescriptionImpl* impl) : MImpl(impl) {}
TFileDescription::~TFileDescription() = default;

TUnicode TFileDescription::GetFileName() const { return MImpl->GetFileName(); }
TLinkedText TFileDescription::GetFileContents() const { return MImpl->GetFileContents(); }
const TLinkedText& TFileDescription::SetFileContents(const TLinkedText& value) { return MImpl->SetFileContents(value); }
TLinkedText TFileDescription::GetProductionPlace() const { return MImpl->GetProductionPlace(); }
const TLinkedText& TFileDescription::SetProductionPlace(const TLinkedText& value) {
    return MImpl->SetProductionPlace(value);
}
TLinkedText TFileDescription::GetProcessingChecks() const { return MImpl->GetProcessingChecks(); }
const TLinkedText& TFileDescription::SetProcessingChecks(const TLinkedText& value) {
    return MImpl->SetProcessingChecks(value);
}
TLinkedText TFileDescription::GetProcessingStatus() const { return MImpl->GetProcessingStatus(); }
const TLinkedText& TFileDescription::SetProcessingStatus(const TLinkedText& value) {
    return MImpl->SetProcessingStatus(value);
}
TLinkedText TFileDescription::GetMissingData() const { return MImpl->GetMissingData(); }
const TLinkedText& TFileDescription::SetMissingData(const TLinkedText& value) { return MImpl->SetMissingData(value); }
const TVersion& TFileDescription::GetVersion() const { return MImpl->GetVersion(); }
// Returns the stored version itself, so changes made through it land in the part.
TVersion& TFileDescription::GetVersion() { return MImpl->GetVersion(); }
TLinkedText TFileDescription::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TFileDescription::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }

} // namespace Dravono
