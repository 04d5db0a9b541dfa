/*
 * Implements the document description part. A new part starts from an empty "DocDesc" source with
 * empty sub-parts; a stored element is taken over and its citation, guide, status, source citation
 * and notes are extracted from it. Changed drops the cached built element and notifies the
 * dataset. GetElement builds lazily: a copy of the remainder, followed by the sub-parts in a fixed
 * order. The public handle forwards each call to the implementation and deletes it when the handle
 * is destroyed.
 */
#include "kvtstat/docs/DocumentDescription.h"

#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/docs/DocumentDescriptionImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "DocDesc";

// The unique_ptr gives up the element only after CreateCitation returns. If creation throws, the
// element is still owned here and is destroyed.
std::unique_ptr<TCitation> ReadCitation(TCitationsManager* owner, std::unique_ptr<XML::TElement> element) {
    if (!element)
        return CreateCitation(owner);
    auto citation = CreateCitation(owner, element.get());
    (void)element.release();
    return citation;
}

} // namespace

TDocumentDescriptionImpl::TDocumentDescriptionImpl(TDatasetImpl* owner) {
    // The owner is checked before anything is allocated, so a null owner raises with nothing
    // created.
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MCitation = CreateCitation(this);
    MGuide = CreateLinkedText(this);
    MStatus = CreateLinkedText(this);
    MSourceCitation = CreateCitation(this);
    MNotes = CreateLinkedText(this);
}

TDocumentDescriptionImpl::TDocumentDescriptionImpl(TDatasetImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // If Initialize throws, TakeSource hands the element back and rethrows, and MOwner is never
    // set.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TDocumentDescriptionImpl::~TDocumentDescriptionImpl() = default;

void TDocumentDescriptionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDocumentDescriptionError, "TDocumentDescriptionImpl::InvalidOp", message);
}

void TDocumentDescriptionImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    // Known children are extracted, so whatever stays in the source is the remainder that is
    // written back ahead of the rebuilt children.
    MCitation = ReadCitation(this, ExtractChild(source, "Citation"));
    MGuide = ReadLinkedText(this, source, "Guide");
    MStatus = ReadLinkedText(this, source, "Status");
    // The source citation is the only thing kept of "DocSource".
    auto docSource = ExtractChild(source, "DocSource");
    // When "DocSource" is absent, or has no "Citation" child, an empty source citation is created.
    MSourceCitation = ReadCitation(this, docSource ? ExtractChild(*docSource, "Citation") : nullptr);
    MNotes = ReadLinkedText(this, source, "Notes");
}

void TDocumentDescriptionImpl::SetGuide(const TLinkedText& guide) {
    *MGuide = guide;
}

void TDocumentDescriptionImpl::SetStatus(const TLinkedText& status) {
    *MStatus = status;
}

void TDocumentDescriptionImpl::SetNotes(const TLinkedText& notes) {
    *MNotes = notes;
}

bool TDocumentDescriptionImpl::HasContent() const {
    return MElements.RemainderHasContent() || MCitation->HasContent() || MGuide->HasContent() ||
           MStatus->HasContent() || MSourceCitation->HasContent() || MNotes->HasContent();
}

void TDocumentDescriptionImpl::BuildElement() {
    // The built element is a cache that is kept until Changed drops it. A part with no content
    // builds nothing, and GetElement then returns null.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    if (MCitation->HasContent())
        AppendCopy(built, *TCitationsManager::GetElement(*MCitation));
    InsertLinkedText(this, MGuide.get(), &built, "Guide");
    InsertLinkedText(this, MStatus.get(), &built, "Status");
    // A fresh "DocSource" wraps the copy only when the source citation has content, so an empty
    // "DocSource" is never written.
    if (MSourceCitation->HasContent())
        AppendCopy(*built.AddElement(TName("DocSource")), *TCitationsManager::GetElement(*MSourceCitation));
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

XML::TElement* TDocumentDescriptionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TDocumentDescriptionImpl::Changed() {
    // The cache is dropped before the dataset is notified, so any read that follows the
    // notification rebuilds from the current state.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->DocumentDescriptionChanged();
}

TDocumentDescription::TDocumentDescription(TDocumentDescriptionImpl* impl) : MImpl(impl) {}

TDocumentDescription::~TDocumentDescription() {
    delete MImpl;
}

void TDocumentDescription::SetGuide(const TLinkedText& guide) {
    MImpl->SetGuide(guide);
}

void TDocumentDescription::SetStatus(const TLinkedText& status) {
    MImpl->SetStatus(status);
}

void TDocumentDescription::SetNotes(const TLinkedText& notes) {
    MImpl->SetNotes(notes);
}

TCitation& TDocumentDescription::GetCitation() {
    return MImpl->GetCitation();
}

TCitation& TDocumentDescription::GetDocSource() {
    return MImpl->GetDocSource();
}

} // namespace KVTstat
