/*
 * Declares the public summary data description, a non-copyable handle over an implementation
 * object that it owns. The owning part builds it around a TSummaryDataDescriptionImpl and reaches
 * that implementation through GetImpl when writing.
 */
#pragma once

#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/TimeSpans.h"

#include <memory>

namespace DravonoImpl {
// Only declared here. The destructor must therefore be defined in the source file, where the type
// is complete, so that the unique pointer can delete it.
class TSummaryDataDescriptionImpl;
}

namespace Dravono {

// Time periods and collection dates, countries, geography, unit of analysis, universe and kind of data
// of a study (element SumDataDesc).
// Made by its owner from an implementation; not copyable.
class TSummaryDataDescription {
public:
    explicit TSummaryDataDescription(DravonoImpl::TSummaryDataDescriptionImpl* impl);
    ~TSummaryDataDescription();
    // Copying is removed because the handle owns its implementation, and two handles would both
    // delete it.
    TSummaryDataDescription(const TSummaryDataDescription&) = delete;
    TSummaryDataDescription& operator=(const TSummaryDataDescription&) = delete;

    const TTimeSpans& GetTimePeriods() const;
    TTimeSpans& GetTimePeriods();
    const TTimeSpans& SetTimePeriods(const TTimeSpans& value);
    const TTimeSpans& GetCollectionDates() const;
    TTimeSpans& GetCollectionDates();
    const TTimeSpans& SetCollectionDates(const TTimeSpans& value);
    const TCountries& GetCountries() const;
    TCountries& GetCountries();
    const TCountries& SetCountries(const TCountries& value);
    const TLinkedTextList& GetGeographicCoverage() const;
    TLinkedTextList& GetGeographicCoverage();
    const TLinkedTextList& SetGeographicCoverage(const TLinkedTextList& value);
    const TLinkedTextList& GetGeographicUnit() const;
    TLinkedTextList& GetGeographicUnit();
    const TLinkedTextList& SetGeographicUnit(const TLinkedTextList& value);
    TLinkedText GetAnalysisUnit() const;
    const TLinkedText& SetAnalysisUnit(const TLinkedText& value);
    const TLinkedTextList& GetUniverse() const;
    TLinkedTextList& GetUniverse();
    const TLinkedTextList& SetUniverse(const TLinkedTextList& value);
    TLinkedText GetDataKind() const;
    const TLinkedText& SetDataKind(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    // Hands out the implementation without giving up ownership; the Scope part uses it to reach
    // the element to write.
    DravonoImpl::TSummaryDataDescriptionImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TSummaryDataDescriptionImpl> MImpl;
};

} // namespace Dravono
