/*
 * Declares the implementations behind the summary data description and its countries list.
 * TCountriesImpl is a record list described by a table of field names and TCountry members for
 * "Country" items under "Countries". TSummaryDataDescriptionImpl owns every part of "SumDataDesc"
 * and acts as their link manager, routing list assignments through AssignList.
 */
#pragma once

#include "kvtstat/docs/Countries.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/SummaryDataDescription.h"
#include "kvtstat/docs/TimeSpans.h"

#include <memory>
#include <string>

namespace KVTstat {

class TStudyScopeImpl;

class TCountriesImpl : public TRecordListImpl<TCountriesImpl, TSummaryDataDescriptionImpl, TCountry> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TCountriesImpl() = default;
    using TCountryInfo = TItem;

    static constexpr const char* ListName = "Countries";
    static constexpr const char* ItemName = "Country";
    // Each entry pairs an XML field name with the TCountry member it maps to.
    static constexpr XmlParts::TRecordField<TCountry> Fields[] = {
        {"Name", &TCountry::Name},
        {"Abbreviation", &TCountry::Abbreviation},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TSummaryDataDescriptionImpl : public TLinkManager {
public:
    explicit TSummaryDataDescriptionImpl(TStudyScopeImpl* owner);
    // Takes the element over on success.
    TSummaryDataDescriptionImpl(TStudyScopeImpl* owner, XML::TElement* element);
    ~TSummaryDataDescriptionImpl() override;
    TSummaryDataDescriptionImpl(const TSummaryDataDescriptionImpl&) = delete;
    TSummaryDataDescriptionImpl& operator=(const TSummaryDataDescriptionImpl&) = delete;

    TTimeSpans& GetTimePeriods() { return *MTimePeriods; }
    TTimeSpans& GetCollectionDates() { return *MCollectionDates; }
    TCountries& GetCountries() { return *MCountries; }
    // The list setters go through AssignList so that emptying a list still invalidates the built
    // element.
    void SetGeographicCoverage(const TLinkedTextList& coverage) { AssignList(*MGeographicCoverage, coverage); }
    void SetGeographicUnit(const TLinkedTextList& unit) { AssignList(*MGeographicUnit, unit); }
    void SetAnalysisUnit(const TLinkedText& unit);
    void SetUniverse(const TLinkedTextList& universe) { AssignList(*MUniverse, universe); }
    void SetDataKind(const TLinkedText& kind);

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();
    void AssignList(TLinkedTextList& list, const TLinkedTextList& value);

    // Null only while the reading constructor runs Initialize.
    TStudyScopeImpl* MOwner = nullptr;
    // Holds the source element and the cached built element, which BuildElement fills and Changed
    // drops.
    TPartElements MElements;
    std::unique_ptr<TTimeSpans> MTimePeriods;
    std::unique_ptr<TTimeSpans> MCollectionDates;
    std::unique_ptr<TCountries> MCountries;
    std::unique_ptr<TLinkedTextList> MGeographicCoverage;
    std::unique_ptr<TLinkedTextList> MGeographicUnit;
    std::unique_ptr<TLinkedText> MAnalysisUnit;
    std::unique_ptr<TLinkedTextList> MUniverse;
    std::unique_ptr<TLinkedText> MDataKind;
};

} // namespace KVTstat
