/*
 * Declares the public Methodology handle, which owns a TMethodologyImpl through a unique_ptr and
 * has a getter and setter for each child of the Methodology element. Only a forward declaration of
 * the implementation is needed, which keeps its headers out of code that uses the handle.
 */
#pragma once

#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"

#include <memory>

namespace DravonoImpl {
// A forward declaration is enough because the handle stores only a pointer and its destructor is
// defined in Methodology.cpp.
class TMethodologyImpl;
}

namespace Dravono {

// The methodology and data collection of a study (element Methodology).
// Made by its owner from an implementation; not copyable.
class TMethodology {
public:
    // The handle takes ownership of impl and deletes it on destruction.
    explicit TMethodology(DravonoImpl::TMethodologyImpl* impl);
    ~TMethodology();
    // Copying is deleted because two handles would both own and delete the same implementation.
    TMethodology(const TMethodology&) = delete;
    TMethodology& operator=(const TMethodology&) = delete;

    TLinkedText GetTimeMethod() const;
    const TLinkedText& SetTimeMethod(const TLinkedText& value);
    // The non-const overload below lets callers change the data collectors without going through
    // SetDataCollectors.
    const TDataCollectors& GetDataCollectors() const;
    TDataCollectors& GetDataCollectors();
    const TDataCollectors& SetDataCollectors(const TDataCollectors& value);
    TLinkedText GetFrequency() const;
    const TLinkedText& SetFrequency(const TLinkedText& value);
    const TLinkedTextList& GetSampling() const;
    TLinkedTextList& GetSampling();
    const TLinkedTextList& SetSampling(const TLinkedTextList& value);
    TLinkedText GetDeviations() const;
    const TLinkedText& SetDeviations(const TLinkedText& value);
    TLinkedText GetCollectionMethod() const;
    const TLinkedText& SetCollectionMethod(const TLinkedText& value);
    TLinkedText GetResearchInstrument() const;
    const TLinkedText& SetResearchInstrument(const TLinkedText& value);
    TLinkedText GetSources() const;
    const TLinkedText& SetSources(const TLinkedText& value);
    TLinkedText GetCollectionSituation() const;
    const TLinkedText& SetCollectionSituation(const TLinkedText& value);
    TLinkedText GetMinimizeLossActions() const;
    const TLinkedText& SetMinimizeLossActions(const TLinkedText& value);
    TLinkedText GetControlOperations() const;
    const TLinkedText& SetControlOperations(const TLinkedText& value);
    TLinkedText GetWeighting() const;
    const TLinkedText& SetWeighting(const TLinkedText& value);
    TLinkedText GetCleaningOperations() const;
    const TLinkedText& SetCleaningOperations(const TLinkedText& value);
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);
    TLinkedText GetResponseRate() const;
    const TLinkedText& SetResponseRate(const TLinkedText& value);
    TLinkedText GetSamplingErrorEstimates() const;
    const TLinkedText& SetSamplingErrorEstimates(const TLinkedText& value);
    TLinkedText GetDataAppraisal() const;
    const TLinkedText& SetDataAppraisal(const TLinkedText& value);
    TLinkedText GetStudyClass() const;
    const TLinkedText& SetStudyClass(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    // Hands out the raw implementation pointer while the handle keeps ownership. The pointer is
    // valid only while the handle lives, and it is non-const even from a const handle.
    DravonoImpl::TMethodologyImpl* GetImpl() const { return MImpl.get(); }

private:
    // Set once by the constructor and never replaced by any method shown.
    std::unique_ptr<DravonoImpl::TMethodologyImpl> MImpl;
};

} // namespace Dravono
