/*
 * Keeps a list of time spans, each with a start date, an end date and an optional cycle, behind
 * the TTimeSpans handle. Reading fills the spans from the children of the element and keeps the
 * element itself as the written form. The first change discards that element, so later writes are
 * built from the spans. Changes are passed on to the owning summary data description.
 */
#include "kvtstat/docs/TimeSpans.h"

#include "kvtstat/Errors.h"
#include "kvtstat/docs/SummaryDataDescriptionImpl.h"
#include "kvtstat/docs/TimeSpansImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "TimeSpans";

} // namespace

TTimeSpansImpl::TTimeSpansImpl(TSummaryDataDescriptionImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
}

TTimeSpansImpl::TTimeSpansImpl(TSummaryDataDescriptionImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    AdoptElement(MElement, element, [this] { Initialize(); });
    MOwner = owner;
}

TTimeSpansImpl::~TTimeSpansImpl() = default;

void TTimeSpansImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TTimeSpansImpl::InvalidOp", message);
}

void TTimeSpansImpl::Initialize() {
    if (!MElement)
        return;
    MItems.reserve(MElement->GetElementCount());
    // Every child is read as a span whatever its name, and nothing is removed from the element, so
    // the held element can be written back as it was.
    for (unsigned i = 0; i < MElement->GetElementCount(); ++i) {
        XML::TElement& child = *MElement->GetElement(i);
        TTimeSpan span;
        span.Start = ReadDate(child, "StartDate", false);
        span.End = ReadDate(child, "EndDate", false);
        if (child.HasAttribute(TName("Cycle")))
            span.Cycle = TUnicode(child.GetAttribute(TName("Cycle"))->GetValue().GetValue());
        MItems.push_back(std::move(span));
    }
}

TTimeSpansImpl::TTimeSpan& TTimeSpansImpl::CheckIndex(int index) {
    // Example: with 2 spans, index 2 raises "Index(2) out of bounds." and index -1 raises
    // "Index(-1) out of bounds.".
    if (index < 0 || index >= static_cast<int>(MItems.size()))
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
    return MItems[static_cast<std::size_t>(index)];
}

void TTimeSpansImpl::Add() {
    // The new span is empty. Changed discards the held element, so the next build lists the new
    // span together with the spans read earlier.
    MItems.push_back(TTimeSpan());
    Changed();
}

void TTimeSpansImpl::SetStart(int index, const TDate& date) {
    // A notice goes out only when StoreIfDiffers returns true, so an equal value leaves a held
    // element in place.
    if (StoreIfDiffers(CheckIndex(index).Start, date))
        Changed();
}

void TTimeSpansImpl::SetEnd(int index, const TDate& date) {
    if (StoreIfDiffers(CheckIndex(index).End, date))
        Changed();
}

void TTimeSpansImpl::SetCycle(int index, const TUnicode& cycle) {
    if (StoreIfDiffers(CheckIndex(index).Cycle, cycle))
        Changed();
}

void TTimeSpansImpl::BuildElement() {
    // A held element, whether read or built, is returned as it is, and is rebuilt only after
    // Changed has reset it.
    if (MElement || MItems.empty())
        return;
    MElement = std::make_unique<XML::TElement>(TName(ElementName));
    for (const auto& span : MItems) {
        XML::TElement* child = MElement->AddElement(TName("TimeSpan"));
        InsertDate(*child, "StartDate", span.Start);
        InsertDate(*child, "EndDate", span.End);
        InsertAttribute(*child, "Cycle", span.Cycle);
    }
}

XML::TElement* TTimeSpansImpl::GetElement() {
    BuildElement();
    // An element read with no children gives zero spans, so this returns nullptr even though that
    // element is still held.
    return MItems.empty() ? nullptr : MElement.get();
}

void TTimeSpansImpl::Changed() {
    MElement.reset();
    if (MOwner)
        MOwner->Changed();
}

TTimeSpans::TTimeSpans(TTimeSpansImpl* impl) : MImpl(impl) {}

TTimeSpans::~TTimeSpans() {
    delete MImpl;
}

void TTimeSpans::Add() {
    MImpl->Add();
}

void TTimeSpans::SetStart(int index, const TDate& date) {
    MImpl->SetStart(index, date);
}

void TTimeSpans::SetEnd(int index, const TDate& date) {
    MImpl->SetEnd(index, date);
}

void TTimeSpans::SetCycle(int index, const TUnicode& cycle) {
    MImpl->SetCycle(index, cycle);
}

bool TTimeSpans::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
