/*
 * Public handles for the methodology part of a study description and its data collectors. Each
 * handle owns an impl pointer that its destructor deletes and cannot be copied. TPartAccess is a
 * friend, so it can reach the impl. Each methodology setter copies the given linked text or list
 * into the one the part holds, and that copy reports the change.
 */
#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class TMethodologyImpl;
class TDataCollectorsImpl;
class TLinkedText;
class TLinkedTextList;

// Each member is stored as the attribute of the same name on a "DataCollector" element.
struct TDataCollector {
    TUnicode Name;
    TUnicode Abbreviation;
    TUnicode Affiliation;
};

// The data collectors of a methodology: element "DataCollectors" with one
// "DataCollector" element per collector.
class TDataCollectors {
public:
    explicit TDataCollectors(TDataCollectorsImpl* impl);
    ~TDataCollectors();
    TDataCollectors(const TDataCollectors&) = delete;
    TDataCollectors& operator=(const TDataCollectors&) = delete;

    // This appends a collector record to the list.
    void Add(const TDataCollector& collector);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TDataCollectorsImpl* MImpl;
};

// How the data were collected, sampled, weighted and checked, element
// "Methodology" in the study description.
class TMethodology {
public:
    explicit TMethodology(TMethodologyImpl* impl);
    ~TMethodology();
    TMethodology(const TMethodology&) = delete;
    TMethodology& operator=(const TMethodology&) = delete;

    void SetTimeMethod(const TLinkedText& text);
    // The reference points into the methodology and lives only as long as it does.
    TDataCollectors& GetDataCollectors();
    void SetFrequency(const TLinkedText& text);
    // This replaces all items, and reports a change even when the new list is empty.
    void SetSampling(const TLinkedTextList& sampling);
    void SetDeviations(const TLinkedText& text);
    void SetCollectionMethod(const TLinkedText& text);
    void SetResearchInstrument(const TLinkedText& text);
    void SetSources(const TLinkedText& text);
    void SetCollectionSituation(const TLinkedText& text);
    void SetMinimizeLossActions(const TLinkedText& text);
    void SetControlOperations(const TLinkedText& text);
    void SetWeighting(const TLinkedText& text);
    void SetCleaningOperations(const TLinkedText& text);
    void SetNotes(const TLinkedText& text);
    void SetResponseRate(const TLinkedText& text);
    void SetSamplingErrorEstimates(const TLinkedText& text);
    void SetDataAppraisal(const TLinkedText& text);
    void SetStudyClass(const TLinkedText& text);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TMethodologyImpl* MImpl;
};

} // namespace KVTstat
