/*
 * Public face of the summary data description. Each accessor forwards to the owned
 * TSummaryDataDescriptionImpl, so reads and edits act on the members that the implementation reads
 * from and writes back to its SumDataDesc element. The non-const getters hand out the
 * implementation's own lists rather than separate ones.
 */
#include "study/docs/SummaryDataDescription.h"

#include "study/docs/SummaryDataDescriptionImpl.h"

namespace Dravono {

// Takes ownership of impl, which is deleted together with this object.
TSummaryDataDescription::TSummaryDataDescription(DravonoImpl::TSummaryDataDescriptionImpl* impl) : MImpl(impl) {}
TSummaryDataDescription::~TSummaryDataDescription() = default;

const TTimeSpans& TSummaryDataDescription::GetTimePeriods() const { return MImpl->GetTimePeriods(); }
TTimeSpans& TSummaryDataDescription::GetTimePeriods() { return MImpl->GetTimePeriods(); }
// Set methods return the implementation's held list, not the argument, so the caller gets the
// stored value.
const TTimeSpans& TSummaryDataDescription::SetTimePeriods(const TTimeSpans& value) {
    return MImpl->SetTimePeriods(value);
}
const TTimeSpans& TSummaryDataDescription::GetCollectionDates() const { return MImpl->GetCollectionDates(); }
TTimeSpans& TSummaryDataDescription::GetCollectionDates() { return MImpl->GetCollectionDates(); }
const TTimeSpans& TSummaryDataDescription::SetCollectionDates(const TTimeSpans& value) {
    return MImpl->SetCollectionDates(value);
}
const TCountries& TSummaryDataDescription::GetCountries() const { return MImpl->GetCountries(); }
TCountries& TSummaryDataDescription::GetCountries() { return MImpl->GetCountries(); }
const TCountries& TSummaryDataDescription::SetCountries(const TCountries& value) { return MImpl->SetCountries(value); }
const TLinkedTextList& TSummaryDataDescription::GetGeographicCoverage() const { return MImpl->GetGeographicCoverage(); }
TLinkedTextList& TSummaryDataDescription::GetGeographicCoverage() { return MImpl->GetGeographicCoverage(); }
const TLinkedTextList& TSummaryDataDescription::SetGeographicCoverage(const TLinkedTextList& value) {
    return MImpl->SetGeographicCoverage(value);
}
const TLinkedTextList& TSummaryDataDescription::GetGeographicUnit() const { return MImpl->GetGeographicUnit(); }
TLinkedTextList& TSummaryDataDescription::GetGeographicUnit() { return MImpl->GetGeographicUnit(); }
const TLinkedTextList& TSummaryDataDescription::SetGeographicUnit(const TLinkedTextList& value) {
    return MImpl->SetGeographicUnit(value);
}
// The analysis unit and data kind come back by value, made from the implementation's member, while
// the lists come back as references.
TLinkedText TSummaryDataDescription::GetAnalysisUnit() const { return MImpl->GetAnalysisUnit(); }
const TLinkedText& TSummaryDataDescription::SetAnalysisUnit(const TLinkedText& value) {
    return MImpl->SetAnalysisUnit(value);
}
const TLinkedTextList& TSummaryDataDescription::GetUniverse() const { return MImpl->GetUniverse(); }
TLinkedTextList& TSummaryDataDescription::GetUniverse() { return MImpl->GetUniverse(); }
const TLinkedTextList& TSummaryDataDescription::SetUniverse(const TLinkedTextList& value) {
    return MImpl->SetUniverse(value);
}
TLinkedText TSummaryDataDescription::GetDataKind() const { return MImpl->GetDataKind(); }
const TLinkedText& TSummaryDataDescription::SetDataKind(const TLinkedText& value) { return MImpl->SetDataKind(value); }
// True when any of the eight members has content, as the implementation judges it.
bool TSummaryDataDescription::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
