/*
 * Implements the public version handle as a thin forwarder: each call goes straight to the owned
 * TVersionImpl, which holds the data, raises change notices and builds the element. Getters that
 * return TLinkedText or TUnicode by value hand back copies of the implementation's members. The
 * linked-text setters return a reference to the implementation's own stored text.
 */
#include "study/docs/Version.h"

#include "study/docs/VersionImpl.h"

namespace Dravono {

// The handle takes ownership of impl, which is deleted together with the handle.
TVersion::TVersion(DravonoImpl::TVersionImpl* impl) : MImpl(impl) {}
TVersion::~TVersion() = default;

TLinkedText TVersion::GetText() const { return MImpl->GetText(); }
const TLinkedText& TVersion::SetText(const TLinkedText& value) { return MImpl->SetText(value); }
TUnicode TVersion::GetType() const { return MImpl->GetType(); }
void TVersion::SetType(const TUnicode& value) { MImpl->SetType(value); }
Utils::TDate TVersion::GetDate() const { return MImpl->GetDate(); }
void TVersion::SetDate(const Utils::TDate& value) { MImpl->SetDate(value); }
TLinkedText TVersion::GetResponsibility() const { return MImpl->GetResponsibility(); }
const TLinkedText& TVersion::SetResponsibility(const TLinkedText& value) { return MImpl->SetResponsibility(value); }
TUnicode TVersion::GetAffiliation() const { return MImpl->GetAffiliation(); }
void TVersion::SetAffiliation(const TUnicode& value) { MImpl->SetAffiliation(value); }
TLinkedText TVersion::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TVersion::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }
bool TVersion::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
