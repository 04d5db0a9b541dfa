#pragma once

namespace KVTstat {

class TSummaryDataDescriptionImpl;
class TTimeSpans;
class TCountries;
class TLinkedText;
class TLinkedTextList;

// The summary data description of a study, element "SumDataDesc" inside the
// scope: time periods, collection dates, countries, geographic coverage and
// unit, unit of analysis, universe and kind of data.
class TSummaryDataDescription {
public:
    explicit TSummaryDataDescription(TSummaryDataDescriptionImpl* impl);
    ~TSummaryDataDescription();
    TSummaryDataDescription(const TSummaryDataDescription&) = delete;
    TSummaryDataDescription& operator=(const TSummaryDataDescription&) = delete;

    TTimeSpans& GetTimePeriods();
    TTimeSpans& GetCollectionDates();
    TCountries& GetCountries();
    void SetGeographicCoverage(const TLinkedTextList& coverage);
    void SetGeographicUnit(const TLinkedTextList& unit);
    void SetAnalysisUnit(const TLinkedText& unit);
    void SetUniverse(const TLinkedTextList& universe);
    void SetDataKind(const TLinkedText& kind);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TSummaryDataDescriptionImpl* MImpl;
};

} // namespace KVTstat
