/*
 * Implements the public Methodology handle as a thin forwarder. Each getter and setter passes
 * straight to the TMethodologyImpl the handle owns, which holds the data and does the reading,
 * writing and change tracking. Text getters return a TLinkedText by value. Data collectors and
 * sampling come back by reference, with non-const overloads that let a caller edit those lists in
 * place inside the implementation. Setters return the implementation's stored value after the
 * assignment.
 */
#include "study/docs/Methodology.h"

#include "study/docs/MethodologyImpl.h"

namespace Dravono {

// Takes ownership of impl through the unique_ptr. Every method dereferences MImpl, so impl must be
// non-null.
TMethodology::TMethodology(DravonoImpl::TMethodologyImpl* impl) : MImpl(impl) {}
// Defaulted here rather than in the header because unique_ptr needs TMethodologyImpl complete to
// delete it, and the header only forward-declares it.
TMethodology::~TMethodology() = default;

// The implementation returns a const reference; returning by value gives the caller its own
// TLinkedText object instead of a reference into the part.
TLinkedText TMethodology::GetTimeMethod() const { return MImpl->GetTimeMethod(); }
const TLinkedText& TMethodology::SetTimeMethod(const TLinkedText& value) { return MImpl->SetTimeMethod(value); }
const TDataCollectors& TMethodology::GetDataCollectors() const { return MImpl->GetDataCollectors(); }
// Reaches the implementation's own list, so edits made through this reference act on the part
// directly.
TDataCollectors& TMethodology::GetDataCollectors() { return MImpl->GetDataCollectors(); }
// Returns the implementation's stored list after the assignment, not the argument.
const TDataCollectors& TMethodology::SetDataCollectors(const TDataCollectors& value) {
    return MImpl->SetDataCollectors(value);
}
TLinkedText TMethodology::GetFrequency() const { return MImpl->GetFrequency(); }
const TLinkedText& TMethodology::SetFrequency(const TLinkedText& value) { return MImpl->SetFrequency(value); }
const TLinkedTextList& TMethodology::GetSampling() const { return MImpl->GetSampling(); }
// Like the data collectors, sampling is handed out by reference so the list can be edited in
// place.
TLinkedTextList& TMethodology::GetSampling() { return MImpl->GetSampling(); }
const TLinkedTextList& TMethodology::SetSampling(const TLinkedTextList& value) { return MImpl->SetSampling(value); }
TLinkedText TMethodology::GetDeviations() const { return MImpl->GetDeviations(); }
const TLinkedText& TMethodology::SetDeviations(const TLinkedText& value) { return MImpl->SetDeviations(value); }
TLinkedText TMethodology::GetCollectionMethod() const { return MImpl->GetCollectionMethod(); }
const TLinkedText& TMethodology::SetCollectionMethod(const TLinkedText& value) {
    return MImpl->SetCollectionMethod(value);
}
TLinkedText TMethodology::GetResearchInstrument() const { return MImpl->GetResearchInstrument(); }
const TLinkedText& TMethodology::SetResearchInstrument(const TLinkedText& value) {
    return MImpl->SetResearchInstrument(value);
}
TLinkedText TMethodology::GetSources() const { return MImpl->GetSources(); }
const TLinkedText& TMethodology::SetSources(const TLinkedText& value) { return MImpl->SetSources(value); }
TLinkedText TMethodology::GetCollectionSituation() const { return MImpl->GetCollectionSituation(); }
const TLinkedText& TMethodology::SetCollectionSituation(const TLinkedText& value) {
    return MImpl->SetCollectionSituation(value);
}
TLinkedText TMethodology::GetMinimizeLossActions() const { return MImpl->GetMinimizeLossActions(); }
const TLinkedText& TMethodology::SetMinimizeLossActions(const TLinkedText& value) {
    return MImpl->SetMinimizeLossActions(value);
}
TLinkedText TMethodology::GetControlOperations() const { return MImpl->GetControlOperations(); }
const TLinkedText& TMethodology::SetControlOperations(const TLinkedText& value) {
    return MImpl->SetControlOperations(value);
}
TLinkedText TMethodology::GetWeighting() const { return MImpl->GetWeighting(); }
const TLinkedText& TMethodology::SetWeighting(const TLinkedText& value) { return MImpl->SetWeighting(value); }
TLinkedText TMethodology::GetCleaningOperations() const { return MImpl->GetCleaningOperations(); }
const TLinkedText& TMethodology::SetCleaningOperations(const TLinkedText& value) {
    return MImpl->SetCleaningOperations(value);
}
TLinkedText TMethodology::GetNotes() const { return MImpl->GetNotes(); }
const TLinkedText& TMethodology::SetNotes(const TLinkedText& value) { return MImpl->SetNotes(value); }
TLinkedText TMethodology::GetResponseRate() const { return MImpl->GetResponseRate(); }
const TLinkedText& TMethodology::SetResponseRate(const TLinkedText& value) { return MImpl->SetResponseRate(value); }
TLinkedText TMethodology::GetSamplingErrorEstimates() const { return MImpl->GetSamplingErrorEstimates(); }
const TLinkedText& TMethodology::SetSamplingErrorEstimates(const TLinkedText& value) {
    return MImpl->SetSamplingErrorEstimates(value);
}
TLinkedText TMethodology::GetDataAppraisal() const { return MImpl->GetDataAppraisal(); }
const TLinkedText& TMethodology::SetDataAppraisal(const TLinkedText& value) { return MImpl->SetDataAppraisal(value); }
TLinkedText TMethodology::GetStudyClass() const { return MImpl->GetStudyClass(); }
const TLinkedText& TMethodology::SetStudyClass(const TLinkedText& value) { return MImpl->SetStudyClass(value); }
// The answer comes from the implementation, which shares its member objects with every getter
// here.
bool TMethodology::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
