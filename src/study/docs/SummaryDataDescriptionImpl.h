/*
 * Declares the implementation behind the public summary data description. It joins link handling
 * with the common documentation part base, overrides MembersHaveContent and WriteMembers from that
 * base, and owns the eight member objects that ReadMembers creates.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"
#include "study/docs/SummaryDataDescription.h"

#include <memory>

namespace DravonoImpl {

class TSummaryDataDescriptionImpl : public TLinkManager, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TSummaryDataDescriptionImpl(APartOwner* owner);
    // Reads the SumDataDesc element, which the part takes over.
    TSummaryDataDescriptionImpl(APartOwner* owner, XML::TElement* element);
    ~TSummaryDataDescriptionImpl() override;

    const Dravono::TTimeSpans& GetTimePeriods() const { return *MTimePeriods; }
    Dravono::TTimeSpans& GetTimePeriods() { return *MTimePeriods; }
    const Dravono::TTimeSpans& SetTimePeriods(const Dravono::TTimeSpans& value);
    const Dravono::TTimeSpans& GetCollectionDates() const { return *MCollectionDates; }
    Dravono::TTimeSpans& GetCollectionDates() { return *MCollectionDates; }
    const Dravono::TTimeSpans& SetCollectionDates(const Dravono::TTimeSpans& value);
    const Dravono::TCountries& GetCountries() const { return *MCountries; }
    Dravono::TCountries& GetCountries() { return *MCountries; }
    const Dravono::TCountries& SetCountries(const Dravono::TCountries& value);
    const Dravono::TLinkedTextList& GetGeographicCoverage() const { return *MGeographicCoverage; }
    Dravono::TLinkedTextList& GetGeographicCoverage() { return *MGeographicCoverage; }
    const Dravono::TLinkedTextList& SetGeographicCoverage(const Dravono::TLinkedTextList& value);
    const Dravono::TLinkedTextList& GetGeographicUnit() const { return *MGeographicUnit; }
    Dravono::TLinkedTextList& GetGeographicUnit() { return *MGeographicUnit; }
    const Dravono::TLinkedTextList& SetGeographicUnit(const Dravono::TLinkedTextList& value);
    // The analysis unit and data kind have only const getters, so they change only through their
    // setters. The lists have non-const getters and can also be edited in place.
    const Dravono::TLinkedText& GetAnalysisUnit() const { return *MAnalysisUnit; }
    const Dravono::TLinkedText& SetAnalysisUnit(const Dravono::TLinkedText& value);
    const Dravono::TLinkedTextList& GetUniverse() const { return *MUniverse; }
    Dravono::TLinkedTextList& GetUniverse() { return *MUniverse; }
    const Dravono::TLinkedTextList& SetUniverse(const Dravono::TLinkedTextList& value);
    const Dravono::TLinkedText& GetDataKind() const { return *MDataKind; }
    const Dravono::TLinkedText& SetDataKind(const Dravono::TLinkedText& value);

    // The time span lists call this through their owner pointer after an assignment. It drops the
    // built element and forwards the change to MOwner when one is set.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Owning part to notify; it stays null until the members have been read.
    APartOwner* MOwner = nullptr;
    // Each member is owned here and created once by ReadMembers. Setters assign into it, so the
    // object, and any reference to it, lasts as long as the part.
    std::unique_ptr<Dravono::TTimeSpans> MTimePeriods;
    std::unique_ptr<Dravono::TTimeSpans> MCollectionDates;
    std::unique_ptr<Dravono::TCountries> MCountries;
    std::unique_ptr<Dravono::TLinkedTextList> MGeographicCoverage;
    std::unique_ptr<Dravono::TLinkedTextList> MGeographicUnit;
    std::unique_ptr<Dravono::TLinkedText> MAnalysisUnit;
    std::unique_ptr<Dravono::TLinkedTextList> MUniverse;
    std::unique_ptr<Dravono::TLinkedText> MDataKind;
};

} // namespace DravonoImpl
