/*
 * Public face of the title statement. Every getter and setter forwards to the owned
 * TTitleStatementImpl, whose setters notify the owning part only when a value actually differs
 * from the stored one.
 */
#include "study/docs/TitleStatement.h"

#include "study/docs/TitleStatementImpl.h"

namespace Dravono {

TTitleStatement::TTitleStatement(DravonoImpl::TTitleStatementImpl* impl) : MImpl(impl) {}
TTitleStatement::~TTitleStatement() = default;

TUnicode TTitleStatement::GetTitle() const { return MImpl->GetTitle(); }
void TTitleStatement::SetTitle(const TUnicode& value) { MImpl->SetTitle(value); }
TUnicode TTitleStatement::GetSubTitle() const { return MImpl->GetSubTitle(); }
void TTitleStatement::SetSubTitle(const TUnicode& value) { MImpl->SetSubTitle(value); }
TUnicode TTitleStatement::GetAlternativeTitle() const { return MImpl->GetAlternativeTitle(); }
void TTitleStatement::SetAlternativeTitle(const TUnicode& value) { MImpl->SetAlternativeTitle(value); }
TUnicode TTitleStatement::GetParallelTitle() const { return MImpl->GetParallelTitle(); }
void TTitleStatement::SetParallelTitle(const TUnicode& value) { MImpl->SetParallelTitle(value); }
TUnicode TTitleStatement::GetIDNumber() const { return MImpl->GetIDNumber(); }
void TTitleStatement::SetIDNumber(const TUnicode& value) { MImpl->SetIDNumber(value); }
// True when any of the five attributes is non-empty.
bool TTitleStatement::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
