/*
 * Implements the Methodology part. A constructor either creates an empty source element or adopts
 * an existing one, then ReadMembers turns each known child into a member object. Setters assign
 * into those objects. MembersHaveContent and WriteMembers serve the base when it builds the output
 * element, and Changed drops that built element and tells the owner. Reading and writing use the
 * same literal element names, which must stay in step: a child read under one name and written
 * under another would change the output element.
 */
#include "study/docs/MethodologyImpl.h"

#include "study/docs/LinkedTextListImpl.h"
#include "study/docs/ListParts.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
// The name given to a new source and the name an adopted element must have.
const char* const ElementName = "Methodology";
const char* const ConstructorName = "TMethodologyImpl::TMethodologyImpl";
} // namespace

// A freshly created Methodology source has no children, so ReadMembers leaves every member empty.
TMethodologyImpl::TMethodologyImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    // MOwner is set only after ReadMembers. A Changed call during reading therefore does not reach
    // the owner, because Changed skips a null owner.
    MOwner = owner;
}

// element must be a Methodology element. AdoptSource takes it over, and its children are then read
// into the members.
TMethodologyImpl::TMethodologyImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TMethodologyImpl::~TMethodologyImpl() = default;

void TMethodologyImpl::ReadMembers() {
    XML::TElement& source = Source();
    // Every read below takes its child from this part's own element, which is why CreateSource or
    // AdoptSource must run first.
    MTimeMethod.reset(ReadLinkedText(this, &source, "TimeMethod"));
    // The DataCollectors child is detached from the source with DetachChild and passed to MakePart
    // along with the handle and implementation types.
    MDataCollectors =
        MakePart<Dravono::TDataCollectors, TDataCollectorsImpl>(this, DetachChild(source, "DataCollectors"));
    MFrequency.reset(ReadLinkedText(this, &source, "Frequency"));
    // Sampling is the only member that is a list of linked texts. Its TLinkedTextListImpl is given
    // this part, the source and the child name, and the new handle receives the raw
    // implementation.
    MSampling = std::make_unique<Dravono::TLinkedTextList>(new TLinkedTextListImpl(this, &source, "Sampling"));
    MDeviations.reset(ReadLinkedText(this, &source, "Deviations"));
    // Several element names are shortened (CollMethod, MinLossActions, CtrlOps, CleaningOps,
    // SamplingErrEst); WriteMembers uses the same strings.
    MCollectionMethod.reset(ReadLinkedText(this, &source, "CollMethod"));
    MResearchInstrument.reset(ReadLinkedText(this, &source, "ResearchInstrument"));
    MSources.reset(ReadLinkedText(this, &source, "Sources"));
    MCollectionSituation.reset(ReadLinkedText(this, &source, "CollSituation"));
    MMinimizeLossActions.reset(ReadLinkedText(this, &source, "MinLossActions"));
    MControlOperations.reset(ReadLinkedText(this, &source, "CtrlOps"));
    MWeighting.reset(ReadLinkedText(this, &source, "Weighting"));
    MCleaningOperations.reset(ReadLinkedText(this, &source, "CleaningOps"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
    MResponseRate.reset(ReadLinkedText(this, &source, "ResponseRate"));
    MSamplingErrorEstimates.reset(ReadLinkedText(this, &source, "SamplingErrEst"));
    MDataAppraisal.reset(ReadLinkedText(this, &source, "DataAppraisal"));
    MStudyClass.reset(ReadLinkedText(this, &source, "StudyClass"));
}

// Each setter assigns into the object the member already points to. The member keeps its address,
// so references returned earlier by the getters show the new value.
const Dravono::TLinkedText& TMethodologyImpl::SetTimeMethod(const Dravono::TLinkedText& value) {
    *MTimeMethod = value;
    return *MTimeMethod;
}

const Dravono::TDataCollectors& TMethodologyImpl::SetDataCollectors(const Dravono::TDataCollectors& value) {
    *MDataCollectors = value;
    return *MDataCollectors;
}

const Dravono::TLinkedText& TMethodologyImpl::SetFrequency(const Dravono::TLinkedText& value) {
    *MFrequency = value;
    return *MFrequency;
}

const Dravono::TLinkedTextList& TMethodologyImpl::SetSampling(const Dravono::TLinkedTextList& value) {
    *MSampling = value;
    return *MSampling;
}

const Dravono::TLinkedText& TMethodologyImpl::SetDeviations(const Dravono::TLinkedText& value) {
    *MDeviations = value;
    return *MDeviations;
}

const Dravono::TLinkedText& TMethodologyImpl::SetCollectionMethod(const Dravono::TLinkedText& value) {
    *MCollectionMethod = value;
    return *MCollectionMethod;
}

const Dravono::TLinkedText& TMethodologyImpl::SetResearchInstrument(const Dravono::TLinkedText& value) {
    *MResearchInstrument = value;
    return *MResearchInstrument;
}

const Dravono::TLinkedText& TMethodologyImpl::SetSources(const Dravono::TLinkedText& value) {
    *MSources = value;
    return *MSources;
}

const Dravono::TLinkedText& TMethodologyImpl::SetCollectionSituation(const Dravono::TLinkedText& value) {
    *MCollectionSituation = value;
    return *MCollectionSituation;
}

const Dravono::TLinkedText& TMethodologyImpl::SetMinimizeLossActions(const Dravono::TLinkedText& value) {
    *MMinimizeLossActions = value;
    return *MMinimizeLossActions;
}

const Dravono::TLinkedText& TMethodologyImpl::SetControlOperations(const Dravono::TLinkedText& value) {
    *MControlOperations = value;
    return *MControlOperations;
}

const Dravono::TLinkedText& TMethodologyImpl::SetWeighting(const Dravono::TLinkedText& value) {
    *MWeighting = value;
    return *MWeighting;
}

const Dravono::TLinkedText& TMethodologyImpl::SetCleaningOperations(const Dravono::TLinkedText& value) {
    *MCleaningOperations = value;
    return *MCleaningOperations;
}

const Dravono::TLinkedText& TMethodologyImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

const Dravono::TLinkedText& TMethodologyImpl::SetResponseRate(const Dravono::TLinkedText& value) {
    *MResponseRate = value;
    return *MResponseRate;
}

const Dravono::TLinkedText& TMethodologyImpl::SetSamplingErrorEstimates(const Dravono::TLinkedText& value) {
    *MSamplingErrorEstimates = value;
    return *MSamplingErrorEstimates;
}

const Dravono::TLinkedText& TMethodologyImpl::SetDataAppraisal(const Dravono::TLinkedText& value) {
    *MDataAppraisal = value;
    return *MDataAppraisal;
}

const Dravono::TLinkedText& TMethodologyImpl::SetStudyClass(const Dravono::TLinkedText& value) {
    *MStudyClass = value;
    return *MStudyClass;
}

// Stops at the first member with content. Every member is dereferenced, so all must have been
// created by ReadMembers, which both constructors call.
bool TMethodologyImpl::MembersHaveContent() const {
    return MTimeMethod->HasContent() || MDataCollectors->HasContent() || MFrequency->HasContent() ||
           MSampling->HasContent() || MDeviations->HasContent() || MCollectionMethod->HasContent() ||
           MResearchInstrument->HasContent() || MSources->HasContent() || MCollectionSituation->HasContent() ||
           MMinimizeLossActions->HasContent() || MControlOperations->HasContent() || MWeighting->HasContent() ||
           MCleaningOperations->HasContent() || MNotes->HasContent() || MResponseRate->HasContent() ||
           MSamplingErrorEstimates->HasContent() || MDataAppraisal->HasContent() || MStudyClass->HasContent();
}

// Output children appear in the order of these calls, which matches the order ReadMembers reads
// them in.
void TMethodologyImpl::WriteMembers(XML::TElement& built) {
    InsertLinkedText(this, MTimeMethod.get(), &built, "TimeMethod");
    // The element is appended only when the list has content, so an empty list adds no
    // DataCollectors child.
    if (MDataCollectors->HasContent())
        AppendCopy(built, MDataCollectors->GetImpl()->GetElement());
    InsertLinkedText(this, MFrequency.get(), &built, "Frequency");
    InsertLinkedTextList(this, MSampling.get(), &built, "Sampling");
    InsertLinkedText(this, MDeviations.get(), &built, "Deviations");
    InsertLinkedText(this, MCollectionMethod.get(), &built, "CollMethod");
    InsertLinkedText(this, MResearchInstrument.get(), &built, "ResearchInstrument");
    InsertLinkedText(this, MSources.get(), &built, "Sources");
    InsertLinkedText(this, MCollectionSituation.get(), &built, "CollSituation");
    InsertLinkedText(this, MMinimizeLossActions.get(), &built, "MinLossActions");
    InsertLinkedText(this, MControlOperations.get(), &built, "CtrlOps");
    InsertLinkedText(this, MWeighting.get(), &built, "Weighting");
    InsertLinkedText(this, MCleaningOperations.get(), &built, "CleaningOps");
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
    InsertLinkedText(this, MResponseRate.get(), &built, "ResponseRate");
    InsertLinkedText(this, MSamplingErrorEstimates.get(), &built, "SamplingErrEst");
    InsertLinkedText(this, MDataAppraisal.get(), &built, "DataAppraisal");
    InsertLinkedText(this, MStudyClass.get(), &built, "StudyClass");
}

// The cached built element is dropped first so the next build reflects the change; then the owner
// is told, if it has been set yet.
void TMethodologyImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
