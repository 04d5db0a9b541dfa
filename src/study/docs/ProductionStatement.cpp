#include "study/docs/ProductionStatement.h"

#include "study/docs/ProductionStatementImpl.h"

namespace Dravono {

TProductionStatement::TProductionStatement(DravonoImpl::TProductionStatementImpl* impl) : MImpl(impl) {}
TProductionStatement::~TProductionStatement() = default;

const TProducers& TProductionStatement::GetProducers() const { return MImpl->GetProducers(); }
TProducers& TProductionStatement::GetProducers() { return MImpl->GetProducers(); }
const TProducers& TProductionStatement::SetProducers(const TProducers& value) { return MImpl->SetProducers(value); }
TUnicode TProductionStatement::GetCopyright() const { return MImpl->GetCopyright(); }
void TProductionStatement::SetCopyright(const TUnicode& value) { MImpl->SetCopyright(value); }
Utils::TDate TProductionStatement::GetProductionDate() const { return MImpl->GetProductionDate(); }
void TProductionStatement::SetProductionDate(const Utils::TDate& value) { MImpl->SetProductionDate(value); }
// Returns a copy of the place, so edits to the result do not reach the statement until they are
// passed to SetProductionPlace.
TLinkedText TProductionStatement::GetProductionPlace() const { return MImpl->GetProductionPlace(); }
const TLinkedText& TProductionStatement::SetProductionPlace(const TLinkedText& value) {
    return MImpl->SetProductionPlace(value);
}
const TFundings& TProductionStatement::GetFundings() const { return MImpl->GetFundings(); }
TFundings& TProductionStatement::GetFundings() { return MImpl->GetFundings(); }
const TFundings& TProductionStatement::SetFundings(const TFundings& value) { return MImpl->SetFundings(value); }
bool TProductionStatement::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
