/*
 * Public handle of the distributor statement part. Each accessor here forwards to the owned
 * TDistributorStatementImpl, which holds the values and builds the XML. The handle owns that
 * implementation through a unique_ptr and deletes it together with itself. The list getters hand
 * out references into the implementation, so edits through them change the stored lists. The text
 * and date getters return by value.
 */
#include "study/docs/DistributorStatement.h"

#include "study/docs/DistributorStatementImpl.h"

namespace Dravono {

// Takes ownership of impl. It is deleted when the handle is destroyed.
TDistributorStatement::TDistributorStatement(DravonoImpl::TDistributorStatementImpl* impl) : MImpl(impl) {}
TDistributorStatement::~TDistributorStatement() = default;

const TDistributors& TDistributorStatement::GetDistributors() const { return MImpl->GetDistributors(); }
// The non-const overload returns the stored list itself, so a caller can change its items in
// place.
TDistributors& TDistributorStatement::GetDistributors() { return MImpl->GetDistributors(); }
// Returns the stored list after assignment, not the argument.
const TDistributors& TDistributorStatement::SetDistributors(const TDistributors& value) {
    return MImpl->SetDistributors(value);
}
const TContacts& TDistributorStatement::GetContacts() const { return MImpl->GetContacts(); }
TContacts& TDistributorStatement::GetContacts() { return MImpl->GetContacts(); }
const TContacts& TDistributorStatement::SetContacts(const TContacts& value) { return MImpl->SetContacts(value); }
// The implementation returns a const reference, but the handle returns a TUnicode by value.
TUnicode TDistributorStatement::GetDepositorName() const { return MImpl->GetDepositorName(); }
void TDistributorStatement::SetDepositorName(const TUnicode& value) { MImpl->SetDepositorName(value); }
TUnicode TDistributorStatement::GetDepositorAbbreviation() const { return MImpl->GetDepositorAbbreviation(); }
void TDistributorStatement::SetDepositorAbbreviation(const TUnicode& value) { MImpl->SetDepositorAbbreviation(value); }
TUnicode TDistributorStatement::GetDepositorAffiliation() const { return MImpl->GetDepositorAffiliation(); }
void TDistributorStatement::SetDepositorAffiliation(const TUnicode& value) { MImpl->SetDepositorAffiliation(value); }
Utils::TDate TDistributorStatement::GetDepositDate() const { return MImpl->GetDepositDate(); }
void TDistributorStatement::SetDepositDate(const Utils::TDate& value) { MImpl->SetDepositDate(value); }
Utils::TDate TDistributorStatement::GetDistributionDate() const { return MImpl->GetDistributionDate(); }
void TDistributorStatement::SetDistributionDate(const Utils::TDate& value) { MImpl->SetDistributionDate(value); }
bool TDistributorStatement::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
