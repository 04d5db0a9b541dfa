/*
 * Forwards every call of the public TStudyScope handle to the TStudyScopeImpl it owns. Keywords
 * and topic classifications share the TKeywords type and come in get and set pairs. Abstract and
 * notes are returned as copies and must be stored back through their setters. The summary data
 * description is reached by reference only.
 */
#include "study/docs/StudyScope.h"

#include "study/docs/StudyScopeImpl.h"

namespace Dravono {

TStudyScope::TStudyScope(DravonoImpl::TStudyScopeImpl* impl) : MImpl(impl) {}
TStudyScope::~TStudyScope() = default;

const TKeywords& TStudyScope::GetKeywords() const { return MImpl->GetKeywords(); }
TKeywords& TStudyScope::GetKeywords() { return MImpl->GetKeywords(); }
const TKeywords& TStudyScope::SetKeywords(const TKeywords& value) { return MImpl->SetKeywords(value); }
const TKeywords& TStudyScope::GetTopicClassifications() const { return MImpl->GetTopicClassifications(); }
TKeywords& TStudyScope::GetTopicClassifications() { return MImpl->GetTopicClassifications(); }
const TKeywords& TStudyScope::SetTopicClassifications(const TKeywords& value) {
    return MImpl->SetTopicClassifications(value);
}
// Edits to the returned copy stay local until they are passed to SetAbstract.
TLinkedText TStudyScope::GetAbstract() const { return MImpl->GetAbstract(); }
const TLinkedText& TStudyScope::SetAbstract(const TLinkedText& value) { return MImpl->SetAbstract(value); }
const TSummaryDataDescription& TStudyScope::GetSummaryDataDescription() const {
    return MImpl->GetSummaryDataDescription();
}
TSummaryDataDescription& TStudyScope::GetSummaryDataDescription() { return MImpl->GetSummaryDataDescription(); }
TLinkedText TStudyScope::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TStudyScope::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }
bool TStudyScope::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
