/*
 * Declares TMethodologyImpl, which holds the members of the Methodology element, each in its own
 * heap object owned by a unique_ptr. It derives from TLinkManager and TDocumentationPartImpl and
 * overrides the base hooks MembersHaveContent and WriteMembers. Getters hand out references to the
 * member objects, and setters assign into those same objects rather than replacing them. Every
 * member is created once in ReadMembers, which both constructors call after the source element
 * exists.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/Methodology.h"
#include "study/docs/PartOwners.h"

#include <memory>

namespace DravonoImpl {

// The getters, MembersHaveContent and WriteMembers all rely on every member pointer being non-null
// after construction.
class TMethodologyImpl : public TLinkManager, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TMethodologyImpl(APartOwner* owner);
    // Reads the Methodology element, which the part takes over.
    TMethodologyImpl(APartOwner* owner, XML::TElement* element);
    // Destroying the part destroys every member object along with it.
    ~TMethodologyImpl() override;

    // References from the getters stay valid for the life of this part, since setters assign into
    // the same objects.
    const Dravono::TLinkedText& GetTimeMethod() const { return *MTimeMethod; }
    const Dravono::TLinkedText& SetTimeMethod(const Dravono::TLinkedText& value);
    const Dravono::TDataCollectors& GetDataCollectors() const { return *MDataCollectors; }
    // Non-const access that lets the handle's callers edit the data collectors in place.
    Dravono::TDataCollectors& GetDataCollectors() { return *MDataCollectors; }
    const Dravono::TDataCollectors& SetDataCollectors(const Dravono::TDataCollectors& value);
    const Dravono::TLinkedText& GetFrequency() const { return *MFrequency; }
    const Dravono::TLinkedText& SetFrequency(const Dravono::TLinkedText& value);
    const Dravono::TLinkedTextList& GetSampling() const { return *MSampling; }
    Dravono::TLinkedTextList& GetSampling() { return *MSampling; }
    const Dravono::TLinkedTextList& SetSampling(const Dravono::TLinkedTextList& value);
    const Dravono::TLinkedText& GetDeviations() const { return *MDeviations; }
    const Dravono::TLinkedText& SetDeviations(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetCollectionMethod() const { return *MCollectionMethod; }
    const Dravono::TLinkedText& SetCollectionMethod(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetResearchInstrument() const { return *MResearchInstrument; }
    const Dravono::TLinkedText& SetResearchInstrument(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetSources() const { return *MSources; }
    const Dravono::TLinkedText& SetSources(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetCollectionSituation() const { return *MCollectionSituation; }
    const Dravono::TLinkedText& SetCollectionSituation(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetMinimizeLossActions() const { return *MMinimizeLossActions; }
    const Dravono::TLinkedText& SetMinimizeLossActions(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetControlOperations() const { return *MControlOperations; }
    const Dravono::TLinkedText& SetControlOperations(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetWeighting() const { return *MWeighting; }
    const Dravono::TLinkedText& SetWeighting(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetCleaningOperations() const { return *MCleaningOperations; }
    const Dravono::TLinkedText& SetCleaningOperations(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetResponseRate() const { return *MResponseRate; }
    const Dravono::TLinkedText& SetResponseRate(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetSamplingErrorEstimates() const { return *MSamplingErrorEstimates; }
    const Dravono::TLinkedText& SetSamplingErrorEstimates(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetDataAppraisal() const { return *MDataAppraisal; }
    const Dravono::TLinkedText& SetDataAppraisal(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetStudyClass() const { return *MStudyClass; }
    const Dravono::TLinkedText& SetStudyClass(const Dravono::TLinkedText& value);

    // Drops the cached built element and forwards the change to the owner once one is set.
    void Changed() override;

private:
    // Called once by each constructor after the source exists; it is the only place the members
    // are created.
    void ReadMembers();
    // Tells the base whether any member has content, checking them in declaration order.
    bool MembersHaveContent() const override;
    // Appends the members' elements to built in a fixed order matching ReadMembers.
    void WriteMembers(XML::TElement& built) override;

    // Stays null until the end of the constructor, so change notifications raised during reading
    // are not forwarded.
    APartOwner* MOwner = nullptr;
    // Set by ReadMembers and never reset afterwards; the getters and setters dereference it
    // without a check, as do the other members below.
    std::unique_ptr<Dravono::TLinkedText> MTimeMethod;
    std::unique_ptr<Dravono::TDataCollectors> MDataCollectors;
    std::unique_ptr<Dravono::TLinkedText> MFrequency;
    std::unique_ptr<Dravono::TLinkedTextList> MSampling;
    std::unique_ptr<Dravono::TLinkedText> MDeviations;
    std::unique_ptr<Dravono::TLinkedText> MCollectionMethod;
    std::unique_ptr<Dravono::TLinkedText> MResearchInstrument;
    std::unique_ptr<Dravono::TLinkedText> MSources;
    std::unique_ptr<Dravono::TLinkedText> MCollectionSituation;
    std::unique_ptr<Dravono::TLinkedText> MMinimizeLossActions;
    std::unique_ptr<Dravono::TLinkedText> MControlOperations;
    std::unique_ptr<Dravono::TLinkedText> MWeighting;
    std::unique_ptr<Dravono::TLinkedText> MCleaningOperations;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
    std::unique_ptr<Dravono::TLinkedText> MResponseRate;
    std::unique_ptr<Dravono::TLinkedText> MSamplingErrorEstimates;
    std::unique_ptr<Dravono::TLinkedText> MDataAppraisal;
    std::unique_ptr<Dravono::TLinkedText> MStudyClass;
};

} // namespace DravonoImpl
