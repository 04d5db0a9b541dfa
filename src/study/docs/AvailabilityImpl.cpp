/*
 * Builds the Availability part from a new or an adopted source element. The constructor reads the
 * Media attribute and each known child into owned parts, and WriteMembers later writes them back
 * into a built element. A change to the media goes through Changed, which drops the built element
 * and passes the notice up to the owner once the owner is set.
 */
#include "study/docs/AvailabilityImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/docs/ListParts.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "Availability";
const char* const ConstructorName = "TAvailabilityImpl::TAvailabilityImpl";
} // namespace

// MOwner is set only after ReadMembers, so a Changed raised while reading finds it null and does
// not notify the owner.
TAvailabilityImpl::TAvailabilityImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TAvailabilityImpl::TAvailabilityImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TAvailabilityImpl::~TAvailabilityImpl() = default;

// The element and attribute names read here must match those that WriteMembers writes, or a member
// would be lost on the next write.
void TAvailabilityImpl::ReadMembers() {
    XML::TElement& source = Source();
    MMedia = ReadAttribute(&source, "Media");
    MStorageLocations =
        MakePart<Dravono::TStorageLocations, TStorageLocationsImpl>(this, DetachChild(source, "StorageLocations"));
    MOriginatingArchive.reset(ReadLinkedText(this, &source, "OrigArchive"));
    MStatus.reset(ReadLinkedText(this, &source, "Status"));
    MExtent.reset(ReadLinkedText(this, &source, "Extent"));
    MCompleteness.reset(ReadLinkedText(this, &source, "Completeness"));
    MFileCount.reset(ReadLinkedText(this, &source, "FileCount"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

// StoreIfDiffers decides whether anything changed, so setting the same media leaves the built
// element and the owner alone.
void TAvailabilityImpl::SetMedia(const TUnicode& value) {
    if (StoreIfDiffers(MMedia, value))
        Changed();
}

// Assigns into the existing part rather than replacing the pointer, so references handed out
// earlier stay valid.
const Dravono::TStorageLocations& TAvailabilityImpl::SetStorageLocations(const Dravono::TStorageLocations& value) {
    *MStorageLocations = value;
    return *MStorageLocations;
}

const Dravono::TLinkedText& TAvailabilityImpl::SetOriginatingArchive(const Dravono::TLinkedText& value) {
    *MOriginatingArchive = value;
    return *MOriginatingArchive;
}

const Dravono::TLinkedText& TAvailabilityImpl::SetStatus(const Dravono::TLinkedText& value) {
    *MStatus = value;
    return *MStatus;
}

const Dravono::TLinkedText& TAvailabilityImpl::SetExtent(const Dravono::TLinkedText& value) {
    *MExtent = value;
    return *MExtent;
}

const Dravono::TLinkedText& TAvailabilityImpl::SetCompleteness(const Dravono::TLinkedText& value) {
    *MCompleteness = value;
    return *MCompleteness;
}

const Dravono::TLinkedText& TAvailabilityImpl::SetFileCount(const Dravono::TLinkedText& value) {
    *MFileCount = value;
    return *MFileCount;
}

const Dravono::TLinkedText& TAvailabilityImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

// Media counts only when it is non-empty; each nested part answers for itself.
bool TAvailabilityImpl::MembersHaveContent() const {
    return !MMedia.IsEmpty() || MStorageLocations->HasContent() || MOriginatingArchive->HasContent() ||
           MStatus->HasContent() || MExtent->HasContent() || MCompleteness->HasContent() || MFileCount->HasContent() ||
           MNotes->HasContent();
}

// Children are appended in this order, so the written element lists StorageLocations first, then
// OrigArchive, Status, Extent, Completeness, FileCount and Notes. The locations are copied only
// when they hold content.
void TAvailabilityImpl::WriteMembers(XML::TElement& built) {
    InsertAttribute(&built, "Media", MMedia.GetValue());
    if (MStorageLocations->HasContent())
        AppendCopy(built, MStorageLocations->GetImpl()->GetElement());
    InsertLinkedText(this, MOriginatingArchive.get(), &built, "OrigArchive");
    InsertLinkedText(this, MStatus.get(), &built, "Status");
    InsertLinkedText(this, MExtent.get(), &built, "Extent");
    InsertLinkedText(this, MCompleteness.get(), &built, "Completeness");
    InsertLinkedText(this, MFileCount.get(), &built, "FileCount");
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

// The null check covers calls made during construction, before MOwner is set.
void TAvailabilityImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
