/*
 * The study description's "Methodology" part: sixteen linked texts, a data-collector list and a
 * "Sampling" list of linked texts, all reporting to TMethodologyImpl as their TLinkManager. A
 * change drops the built element and is passed to the study description. Reading fills the parts
 * from a source element in a fixed order: TimeMethod, DataCollectors, Frequency, Sampling, then
 * the other texts in enum order. GetElement builds the element in that same order on demand and
 * reuses it until the next change.
 */
#include "kvtstat/docs/Methodology.h"

#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/MethodologyImpl.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Methodology";

// The names are indexed by TText, so their order must match the enum.
constexpr const char* TextNames[] = {
    "TimeMethod", "Frequency", "Deviations",     "CollMethod",   "ResearchInstrument", "Sources",
    "CollSituation", "MinLossActions", "CtrlOps", "Weighting", "CleaningOps", "Notes",
    "ResponseRate", "SamplingErrEst", "DataAppraisal", "StudyClass"};
// This check ties the length of the name table to TextCount.
static_assert(sizeof(TextNames) / sizeof(TextNames[0]) == TMethodologyImpl::TextCount);

} // namespace

void TDataCollectorsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TDataCollectorsImpl::InvalidOp", message);
}

TDataCollectors::TDataCollectors(TDataCollectorsImpl* impl) : MImpl(impl) {}

TDataCollectors::~TDataCollectors() {
    delete MImpl;
}

void TDataCollectors::Add(const TDataCollector& collector) {
    MImpl->Add(collector);
}

bool TDataCollectors::HasContent() const {
    return MImpl->HasContent();
}

TMethodologyImpl::TMethodologyImpl(TStudyDescriptionImpl* owner) {
    // The owner is checked before anything is built, so a null owner raises without making parts.
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    // Each text reports to this methodology, which gives every text change a single path upward.
    for (auto& text : MTexts)
        text = CreateLinkedText(this);
    MDataCollectors = MakePart<TDataCollectors, TDataCollectorsImpl>(this, nullptr);
    MSampling = CreateLinkedTextList(this);
}

TMethodologyImpl::TMethodologyImpl(TStudyDescriptionImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // The element is checked before it is taken, and Initialize reads the children from the
    // source.
    MElements.TakeSource(element, [this] { Initialize(); });
    // MOwner is set only after reading, so the notices sent by SetText while reading stop in
    // Changed and never reach the study description.
    MOwner = owner;
}

TMethodologyImpl::~TMethodologyImpl() = default;

void TMethodologyImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TMethodologyImpl::InvalidOp", message);
}

void TMethodologyImpl::Initialize() {
    // The reads are interleaved with the collectors and the sampling list to follow the child
    // order that BuildElement writes.
    XML::TElement& source = MElements.Source();
    MTexts[TimeMethod] = ReadLinkedText(this, source, TextNames[TimeMethod]);
    MDataCollectors = MakePart<TDataCollectors, TDataCollectorsImpl>(this, ExtractChild(source, "DataCollectors"));
    MTexts[Frequency] = ReadLinkedText(this, source, TextNames[Frequency]);
    // The "Sampling" children are removed from the source once they have been read.
    MSampling = CreateLinkedTextList(this, source, "Sampling");
    // The rest run in enum order from Deviations to StudyClass.
    for (int field = Deviations; field < TextCount; ++field)
        MTexts[field] = ReadLinkedText(this, source, TextNames[field]);
}

void TMethodologyImpl::SetText(TText field, const TLinkedText& text) {
    *MTexts[field] = text;
}

void TMethodologyImpl::SetSampling(const TLinkedTextList& sampling) {
    // Emptying a list reports no change of its own; without a notice the
    // built element and the dataset would still show the items.
    bool emptied = MSampling->Count() > 0 && sampling.Count() == 0;
    *MSampling = sampling;
    // When a non-empty list replaces another non-empty list, the Adds have already reported, so
    // only emptying needs this extra notice.
    if (emptied)
        Changed();
}

bool TMethodologyImpl::HasContent() const {
    // Any content left in the source, any collector, any sampling item or any text with content
    // counts.
    if (MElements.RemainderHasContent() || PartHasContent(*MDataCollectors) || MSampling->HasContent())
        return true;
    for (const auto& text : MTexts)
        if (text->HasContent())
            return true;
    return false;
}

void TMethodologyImpl::BuildElement() {
    // An existing build is reused, and an empty methodology is not built at all.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // The writing order repeats the reading order in Initialize, so a read followed by a write
    // keeps the child order.
    InsertLinkedText(this, MTexts[TimeMethod].get(), &built, TextNames[TimeMethod]);
    AppendPart(built, *MDataCollectors);
    InsertLinkedText(this, MTexts[Frequency].get(), &built, TextNames[Frequency]);
    InsertLinkedTextList(this, MSampling.get(), &built, "Sampling");
    for (int field = Deviations; field < TextCount; ++field)
        InsertLinkedText(this, MTexts[field].get(), &built, TextNames[field]);
}

XML::TElement* TMethodologyImpl::GetElement() {
    // Building on demand makes the element reflect every change since the last drop.
    BuildElement();
    return MElements.Built();
}

void TMethodologyImpl::Changed() {
    // The build is dropped before the owner hears of the change, so the owner never reads a stale
    // element.
    MElements.DropBuilt();
    // MOwner is still null while the constructor reads, so those notices stop here.
    if (MOwner)
        MOwner->Changed();
}

TMethodology::TMethodology(TMethodologyImpl* impl) : MImpl(impl) {}

TMethodology::~TMethodology() {
    delete MImpl;
}

void TMethodology::SetTimeMethod(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::TimeMethod, text);
}

TDataCollectors& TMethodology::GetDataCollectors() {
    return MImpl->GetDataCollectors();
}

void TMethodology::SetFrequency(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::Frequency, text);
}

void TMethodology::SetSampling(const TLinkedTextList& sampling) {
    MImpl->SetSampling(sampling);
}

void TMethodology::SetDeviations(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::Deviations, text);
}

void TMethodology::SetCollectionMethod(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::CollMethod, text);
}

void TMethodology::SetResearchInstrument(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::ResearchInstrument, text);
}

void TMethodology::SetSources(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::Sources, text);
}

void TMethodology::SetCollectionSituation(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::CollSituation, text);
}

void TMethodology::SetMinimizeLossActions(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::MinLossActions, text);
}

void TMethodology::SetControlOperations(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::CtrlOps, text);
}

void TMethodology::SetWeighting(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::Weighting, text);
}

void TMethodology::SetCleaningOperations(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::CleaningOps, text);
}

void TMethodology::SetNotes(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::Notes, text);
}

void TMethodology::SetResponseRate(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::ResponseRate, text);
}

void TMethodology::SetSamplingErrorEstimates(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::SamplingErrEst, text);
}

void TMethodology::SetDataAppraisal(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::DataAppraisal, text);
}

void TMethodology::SetStudyClass(const TLinkedText& text) {
    MImpl->SetText(TMethodologyImpl::StudyClass, text);
}

bool TMethodology::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
