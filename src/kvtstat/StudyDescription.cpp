/*
 * Implements the study description part, which turns a "StudyDesc" element into a citation object
 * plus an unread remainder kept in TPartElements. One constructor starts from a fresh source
 * element with an empty citation; the other takes over a given element and extracts its "Citation"
 * child through Initialize. GetElement builds the output element on demand and keeps it cached
 * until Changed drops it and notifies the owning dataset. TStudyDescription is the public wrapper
 * that deletes the implementation it was given.
 */
#include "kvtstat/StudyDescription.h"

#include "kvtstat/CitationImpl.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/StudyDescriptionImpl.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "StudyDesc";

} // namespace

TStudyDescriptionImpl::TStudyDescriptionImpl(TDatasetImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MCitation = CreateCitation(this);
}

TStudyDescriptionImpl::TStudyDescriptionImpl(TDatasetImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TStudyDescriptionImpl::~TStudyDescriptionImpl() = default;

void TStudyDescriptionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TStudyDescriptionImpl::InvalidOp", message);
}

void TStudyDescriptionImpl::Initialize() {
    if (auto child = ExtractChild(MElements.Source(), "Citation")) {
        MCitation = CreateCitation(this, child.get());
        // The citation has taken the child over, so the unique_ptr gives it up without deleting
        // it.
        child.release();
    } else {
        MCitation = CreateCitation(this);
    }
}

bool TStudyDescriptionImpl::HasContent() const {
    return MElements.RemainderHasContent() || TCitationsManager::HasContent(*MCitation);
}

void TStudyDescriptionImpl::BuildElement() {
    // A cached build is reused, and nothing is built for a part without content.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    if (TCitationsManager::HasContent(*MCitation))
        AppendCopy(built, *TCitationsManager::GetElement(*MCitation));
}

XML::TElement* TStudyDescriptionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TStudyDescriptionImpl::Changed() {
    // The cache is dropped before the dataset hears of the change, so a rebuild it starts sees the
    // new citation.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->StudyDescriptionChanged();
}

TStudyDescription::TStudyDescription(TStudyDescriptionImpl* impl) : MImpl(impl) {}

TStudyDescription::~TStudyDescription() {
    delete MImpl;
}

TCitation& TStudyDescription::GetCitation() {
    return MImpl->GetCitation();
}

} // namespace KVTstat
