/*
 * Public face of the use statement, forwarding each call to the owned TUseStatementImpl. The
 * confidentiality declaration, special permissions and contacts come back as references to the
 * implementation's own objects, editable in place through the non-const getters. The linked texts
 * come back by value and change only through their setters.
 */
#include "study/docs/UseStatement.h"

#include "study/docs/UseStatementImpl.h"

namespace Dravono {

TUseStatement::TUseStatement(DravonoImpl::TUseStatementImpl* impl) : MImpl(impl) {}
TUseStatement::~TUseStatement() = default;

// The two permission sets have no setters here, so the non-const getters are the only way to
// change them.
const TAccessPermissions& TUseStatement::GetConfidentialityDeclaration() const {
    return MImpl->GetConfidentialityDeclaration();
}
TAccessPermissions& TUseStatement::GetConfidentialityDeclaration() { return MImpl->GetConfidentialityDeclaration(); }
const TAccessPermissions& TUseStatement::GetSpecialPermissions() const { return MImpl->GetSpecialPermissions(); }
TAccessPermissions& TUseStatement::GetSpecialPermissions() { return MImpl->GetSpecialPermissions(); }
TLinkedText TUseStatement::GetRestrictions() const { return MImpl->GetRestrictions(); }
const TLinkedText& TUseStatement::SetRestrictions(const TLinkedText& value) { return MImpl->SetRestrictions(value); }
const TContacts& TUseStatement::GetContacts() const { return MImpl->GetContacts(); }
TContacts& TUseStatement::GetContacts() { return MImpl->GetContacts(); }
// Returns the implementation's stored contacts, not the argument.
const TContacts& TUseStatement::SetContacts(const TContacts& value) { return MImpl->SetContacts(value); }
TLinkedText TUseStatement::GetCitationRequirement() const { return MImpl->GetCitationRequirement(); }
const TLinkedText& TUseStatement::SetCitationRequirement(const TLinkedText& value) {
    return MImpl->SetCitationRequirement(value);
}
TLinkedText TUseStatement::GetDepositRequirement() const { return MImpl->GetDepositRequirement(); }
const TLinkedText& TUseStatement::SetDepositRequirement(const TLinkedText& value) {
    return MImpl->SetDepositRequirement(value);
}
TLinkedText TUseStatement::GetConditions() const { return MImpl->GetConditions(); }
const TLinkedText& TUseStatement::SetConditions(const TLinkedText& value) { return MImpl->SetConditions(value); }
TLinkedText TUseStatement::GetDisclaimer() const { return MImpl->GetDisclaimer(); }
const TLinkedText& TUseStatement::SetDisclaimer(const TLinkedText& value) { return MImpl->SetDisclaimer(value); }
bool TUseStatement::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
