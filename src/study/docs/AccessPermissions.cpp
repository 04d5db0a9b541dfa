/*
 * Forwards every getter, every setter and the content check of the access-permission facade to its
 * implementation, which the facade owns and deletes along with itself.
 */
#include "study/docs/AccessPermissions.h"

#include "study/docs/AccessPermissionsImpl.h"

namespace Dravono {

TAccessPermissions::TAccessPermissions(DravonoImpl::TAccessPermissionsImpl* impl) : MImpl(impl) {}
// Defaulted here, where the implementation type is complete, because std::unique_ptr needs a
// complete type to delete it.
TAccessPermissions::~TAccessPermissions() = default;

TUnicode TAccessPermissions::GetText() const { return MImpl->GetText(); }
bool TAccessPermissions::GetRequired() const { return MImpl->GetRequired(); }
TUnicode TAccessPermissions::GetFormNumber() const { return MImpl->GetFormNumber(); }
TUnicode TAccessPermissions::GetURI() const { return MImpl->GetURI(); }
void TAccessPermissions::SetText(const TUnicode& value) { MImpl->SetText(value); }
void TAccessPermissions::SetRequired(bool value) { MImpl->SetRequired(value); }
void TAccessPermissions::SetFormNumber(const TUnicode& value) { MImpl->SetFormNumber(value); }
void TAccessPermissions::SetURI(const TUnicode& value) { MImpl->SetURI(value); }
bool TAccessPermissions::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
