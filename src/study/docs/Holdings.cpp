/*
 * Forwards every call of the Holdings handle to the implementation it owns, which is deleted with
 * it. Getters return copies of the stored strings. Setters reach the owner only through the
 * implementation, which sends a notice only when a value differs.
 */
#include "study/docs/Holdings.h"

#include "study/docs/HoldingsImpl.h"

namespace Dravono {

THoldings::THoldings(DravonoImpl::THoldingsImpl* impl) : MImpl(impl) {}
THoldings::~THoldings() = default;

TUnicode THoldings::GetText() const { return MImpl->GetText(); }
void THoldings::SetText(const TUnicode& value) { MImpl->SetText(value); }
TUnicode THoldings::GetLocation() const { return MImpl->GetLocation(); }
void THoldings::SetLocation(const TUnicode& value) { MImpl->SetLocation(value); }
TUnicode THoldings::GetCallNumber() const { return MImpl->GetCallNumber(); }
void THoldings::SetCallNumber(const TUnicode& value) { MImpl->SetCallNumber(value); }
TUnicode THoldings::GetURI() const { return MImpl->GetURI(); }
void THoldings::SetURI(const TUnicode& value) { MImpl->SetURI(value); }
bool THoldings::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
