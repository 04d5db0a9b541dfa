/*
 * Implements the holdings part of a citation: the element's own text plus the Location, CallNumber
 * and URI attributes. Reading moves the text and the attributes into fields and leaves everything
 * else in the source as the remainder. Writing copies the remainder and puts the fields back onto
 * it. A setter stores a value only if it differs, and only then reports a change, which drops the
 * built cache and notifies the citation.
 */
#include "kvtstat/docs/Holdings.h"

#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/HoldingsImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Holdings";

} // namespace

THoldingsImpl::THoldingsImpl(TCitationImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
}

THoldingsImpl::THoldingsImpl(TCitationImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

THoldingsImpl::~THoldingsImpl() = default;

void THoldingsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "THoldingsImpl::InvalidOp", message);
}

void THoldingsImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    // The element's own character data is the text; comments, processing
    // instructions and child elements stay in the remainder.
    MText = source.GetText();
    // Clearing the source text keeps it from being written twice, once from the remainder and once
    // from MText.
    source.SetText(TUnicode());
    MLocation = ReadAttribute(source, "Location");
    MCallNumber = ReadAttribute(source, "CallNumber");
    MURI = ReadAttribute(source, "URI");
}

void THoldingsImpl::Set(TUnicode& field, const TUnicode& value) {
    // Setting an equal value does nothing, so neither the cache nor the owner sees a change.
    if (StoreIfDiffers(field, value))
        Changed();
}

bool THoldingsImpl::HasContent() const {
    // Nothing is written when the remainder is empty and all four strings are empty.
    return MElements.RemainderHasContent() || !MText.IsEmpty() || !MLocation.IsEmpty() || !MCallNumber.IsEmpty() ||
           !MURI.IsEmpty();
}

void THoldingsImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // The copied remainder carries no text of its own, because the source either started empty or
    // had its text cleared in Initialize. This line therefore sets exactly MText.
    built.SetText(MText);
    InsertAttribute(built, "Location", MLocation);
    InsertAttribute(built, "CallNumber", MCallNumber);
    InsertAttribute(built, "URI", MURI);
}

XML::TElement* THoldingsImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void THoldingsImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

THoldings::THoldings(THoldingsImpl* impl) : MImpl(impl) {}

THoldings::~THoldings() {
    delete MImpl;
}

void THoldings::SetText(const TUnicode& text) {
    MImpl->SetText(text);
}

void THoldings::SetLocation(const TUnicode& location) {
    MImpl->SetLocation(location);
}

void THoldings::SetCallNumber(const TUnicode& callNumber) {
    MImpl->SetCallNumber(callNumber);
}

void THoldings::SetURI(const TUnicode& uri) {
    MImpl->SetURI(uri);
}

bool THoldings::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
