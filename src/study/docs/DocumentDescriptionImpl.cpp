/*
 * Implements the DocDesc part. Reading moves the top-level Citation and the Citation inside the
 * DocSource wrapper into two separate citation sub-parts, and reads Guide, Status and Notes as
 * linked texts. Writing appends these after whatever the source kept. A change drops the cached
 * element and reports through the owner's DocumentDescriptionChanged.
 */
#include "study/docs/DocumentDescriptionImpl.h"

#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "DocDesc";
const char* const ConstructorName = "TDocumentDescriptionImpl::TDocumentDescriptionImpl";
} // namespace

TDocumentDescriptionImpl::TDocumentDescriptionImpl(AStudyPartsOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    // Set after reading, so the owner is not notified from within ReadMembers.
    MOwner = owner;
}

TDocumentDescriptionImpl::TDocumentDescriptionImpl(AStudyPartsOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TDocumentDescriptionImpl::~TDocumentDescriptionImpl() = default;

void TDocumentDescriptionImpl::ReadMembers() {
    XML::TElement& source = Source();
    MCitation = CreatePart(DetachChild(source, "Citation"));
    MGuide.reset(ReadLinkedText(this, &source, "Guide"));
    MStatus.reset(ReadLinkedText(this, &source, "Status"));
    // Only the Citation nested inside the DocSource wrapper goes to this sub-part. The top-level
    // Citation was taken just before.
    MDocSource = CreatePart(DetachWrapped(source, "DocSource", "Citation"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

const Dravono::TLinkedText& TDocumentDescriptionImpl::SetGuide(const Dravono::TLinkedText& value) {
    *MGuide = value;
    return *MGuide;
}

const Dravono::TLinkedText& TDocumentDescriptionImpl::SetStatus(const Dravono::TLinkedText& value) {
    *MStatus = value;
    return *MStatus;
}

const Dravono::TLinkedText& TDocumentDescriptionImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

bool TDocumentDescriptionImpl::MembersHaveContent() const {
    return MCitation->HasContent() || MGuide->HasContent() || MStatus->HasContent() || MDocSource->HasContent() ||
           MNotes->HasContent();
}

void TDocumentDescriptionImpl::WriteMembers(XML::TElement& built) {
    if (MCitation->HasContent())
        AppendCopy(built, GetPartElement(*MCitation));
    InsertLinkedText(this, MGuide.get(), &built, "Guide");
    InsertLinkedText(this, MStatus.get(), &built, "Status");
    // The DocSource wrapper is written only around a citation that has content. An empty DocSource
    // therefore disappears on rewrite.
    if (MDocSource->HasContent())
        AppendWrappedCopy(built, "DocSource", GetPartElement(*MDocSource));
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

void TDocumentDescriptionImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->DocumentDescriptionChanged();
}

} // namespace DravonoImpl
