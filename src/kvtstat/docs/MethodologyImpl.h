/*
 * Impls for the data collectors and the methodology. The collectors reuse the generic record list
 * with the methodology as owner. The methodology is a TLinkManager: its texts and sampling list
 * report to it, and it drops its built element and forwards each notice to the study description.
 * Its parts are held by unique_ptr, so it owns them and frees them when it is destroyed.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/Methodology.h"

#include <array>
#include <memory>
#include <string>

namespace KVTstat {

class TStudyDescriptionImpl;

// The owner is the methodology, so a change to the collectors goes through its Changed.
class TDataCollectorsImpl : public TRecordListImpl<TDataCollectorsImpl, TMethodologyImpl, TDataCollector> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TDataCollectorsImpl() = default;
    using TDataCollectorInfo = TItem;

    static constexpr const char* ListName = "DataCollectors";
    static constexpr const char* ItemName = "DataCollector";
    // Each entry maps an attribute name onto a TDataCollector member.
    static constexpr XmlParts::TRecordField<TDataCollector> Fields[] = {
        {"Name", &TDataCollector::Name},
        {"Abbreviation", &TDataCollector::Abbreviation},
        {"Affiliation", &TDataCollector::Affiliation},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TMethodologyImpl : public TLinkManager {
public:
    // The linked-text children other than the data collectors and the
    // sampling list, in the order of reading and writing around those two.
    enum TText {
        TimeMethod,
        Frequency,
        Deviations,
        CollMethod,
        ResearchInstrument,
        Sources,
        CollSituation,
        MinLossActions,
        CtrlOps,
        Weighting,
        CleaningOps,
        Notes,
        ResponseRate,
        SamplingErrEst,
        DataAppraisal,
        StudyClass,
        // TextCount is the number of texts; it sizes MTexts and the name table.
        TextCount
    };

    explicit TMethodologyImpl(TStudyDescriptionImpl* owner);
    // Takes the element over on success.
    TMethodologyImpl(TStudyDescriptionImpl* owner, XML::TElement* element);
    ~TMethodologyImpl() override;
    TMethodologyImpl(const TMethodologyImpl&) = delete;
    TMethodologyImpl& operator=(const TMethodologyImpl&) = delete;

    void SetText(TText field, const TLinkedText& text);
    void SetSampling(const TLinkedTextList& sampling);
    TDataCollectors& GetDataCollectors() { return *MDataCollectors; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // The owner stays null until reading has finished in the element constructor.
    TStudyDescriptionImpl* MOwner = nullptr;
    // MElements holds the source element that was read and the element built for writing.
    TPartElements MElements;
    // Indexed by TText, and filled in both constructors.
    std::array<std::unique_ptr<TLinkedText>, TextCount> MTexts;
    std::unique_ptr<TDataCollectors> MDataCollectors;
    std::unique_ptr<TLinkedTextList> MSampling;
};

} // namespace KVTstat
