/*
 * Forwards each call of the citation facade to the owned TCitationImpl. The nested statements,
 * version and holdings come back as references to the parts the implementation keeps, with const
 * and non-const overloads. The series strings and linked texts come back by value. The setters
 * return the implementation's reference to the stored part.
 */
#include "study/docs/Citation.h"

#include "study/docs/CitationImpl.h"

namespace Dravono {

// Takes ownership of impl; the destructor deletes it.
TCitation::TCitation(DravonoImpl::TCitationImpl* impl) : MImpl(impl) {}
// Defaulted here, where TCitationImpl is complete, as std::unique_ptr requires in order to delete
// it.
TCitation::~TCitation() = default;

const TTitleStatement& TCitation::GetTitleStatement() const { return MImpl->GetTitleStatement(); }
// The non-const form lets callers change the title statement in place; there is no setter for it.
TTitleStatement& TCitation::GetTitleStatement() { return MImpl->GetTitleStatement(); }
const TProductionStatement& TCitation::GetProductionStatement() const { return MImpl->GetProductionStatement(); }
TProductionStatement& TCitation::GetProductionStatement() { return MImpl->GetProductionStatement(); }
const TAuthors& TCitation::GetAuthors() const { return MImpl->GetAuthors(); }
TAuthors& TCitation::GetAuthors() { return MImpl->GetAuthors(); }
const TAuthors& TCitation::SetAuthors(const TAuthors& value) { return MImpl->SetAuthors(value); }
const TAcknowledgments& TCitation::GetAcknowledgments() const { return MImpl->GetAcknowledgments(); }
TAcknowledgments& TCitation::GetAcknowledgments() { return MImpl->GetAcknowledgments(); }
const TAcknowledgments& TCitation::SetAcknowledgments(const TAcknowledgments& value) {
    return MImpl->SetAcknowledgments(value);
}
const TDistributorStatement& TCitation::GetDistributorStatement() const { return MImpl->GetDistributorStatement(); }
TDistributorStatement& TCitation::GetDistributorStatement() { return MImpl->GetDistributorStatement(); }
// Returned by value from the string the implementation holds by reference.
TUnicode TCitation::GetSeriesURI() const { return MImpl->GetSeriesURI(); }
// The implementation notifies its owner only when the value differs.
void TCitation::SetSeriesURI(const TUnicode& value) { MImpl->SetSeriesURI(value); }
TUnicode TCitation::GetSeriesName() const { return MImpl->GetSeriesName(); }
void TCitation::SetSeriesName(const TUnicode& value) { MImpl->SetSeriesName(value); }
TLinkedText TCitation::GetSeriesInformation() const { return MImpl->GetSeriesInformation(); }
const TLinkedText& TCitation::SetSeriesInformation(const TLinkedText& value) {
    return MImpl->SetSeriesInformation(value);
}
// The version is created through the implementation's parts manager, but it is reached here like
// the other parts.
const TVersion& TCitation::GetVersion() const { return MImpl->GetVersion(); }
TVersion& TCitation::GetVersion() { return MImpl->GetVersion(); }
TLinkedText TCitation::GetBiblCitation() const { return MImpl->GetBiblCitation(); }
const TLinkedText& TCitation::SetBiblCitation(const TLinkedText& value) { return MImpl->SetBiblCitation(value); }
const THoldings& TCitation::GetHoldings() const { return MImpl->GetHoldings(); }
THoldings& TCitation::GetHoldings() { return MImpl->GetHoldings(); }
TLinkedText TCitation::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TCitation::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }
bool TCitation::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
