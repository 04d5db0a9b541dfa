/*
 * Holds the dataset's document description: the citation read out of a DocDesc element, plus the
 * remainder left in it. It is built either empty with a new citation, or from an element whose
 * Citation child is taken out. Writing clones the remainder and appends the citation's element,
 * and the result is cached until a change drops it and tells the owning dataset. The public
 * wrapper owns its implementation and deletes it.
 */
#include "kvtstat/DocumentDescription.h"

#include "kvtstat/CitationImpl.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/DocumentDescriptionImpl.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "DocDesc";

} // namespace

TDocumentDescriptionImpl::TDocumentDescriptionImpl(TDatasetImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MCitation = CreateCitation(this);
}

TDocumentDescriptionImpl::TDocumentDescriptionImpl(TDatasetImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // Initialize runs before the owner is set, so changes reported while reading do not reach the
    // dataset.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TDocumentDescriptionImpl::~TDocumentDescriptionImpl() = default;

void TDocumentDescriptionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDocumentDescriptionError, "TDocumentDescriptionImpl::InvalidOp", message);
}

void TDocumentDescriptionImpl::Initialize() {
    if (auto child = ExtractChild(MElements.Source(), "Citation")) {
        MCitation = CreateCitation(this, child.get());
        // Released only after the citation was created from it, leaving it to that citation from
        // then on.
        child.release();
    } else {
        MCitation = CreateCitation(this);
    }
}

bool TDocumentDescriptionImpl::HasContent() const {
    return MElements.RemainderHasContent() || TCitationsManager::HasContent(*MCitation);
}

void TDocumentDescriptionImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    if (TCitationsManager::HasContent(*MCitation))
        AppendCopy(built, *TCitationsManager::GetElement(*MCitation));
}

XML::TElement* TDocumentDescriptionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TDocumentDescriptionImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->DocumentDescriptionChanged();
}

TDocumentDescription::TDocumentDescription(TDocumentDescriptionImpl* impl) : MImpl(impl) {}

TDocumentDescription::~TDocumentDescription() {
    delete MImpl;
}

TCitation& TDocumentDescription::GetCitation() {
    return MImpl->GetCitation();
}

} // namespace KVTstat
