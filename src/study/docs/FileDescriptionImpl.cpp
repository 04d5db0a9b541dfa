/*
 * Implements the FileDesc part. Reading takes the file name as element text, six linked texts and
 * a version sub-part out of a source element. Writing appends them in a fixed order after whatever
 * the source kept. A change drops the cached element and reports through the owner's
 * FileDescriptionChanged. The owner is assigned only after reading finishes.
 */
#include "study/docs/FileDescriptionImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "FileDesc";
const char* const ConstructorName = "TFileDescriptionImpl::TFileDescriptionImpl";
} // namespace

TFileDescriptionImpl::TFileDescriptionImpl(ADatasetPartsOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TFileDescriptionImpl::TFileDescriptionImpl(ADatasetPartsOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TFileDescriptionImpl::~TFileDescriptionImpl() = default;

void TFileDescriptionImpl::ReadMembers() {
    XML::TElement& source = Source();
    // FileName is the only member kept as plain text rather than as a linked text or sub-part.
    MFileName = ReadElementText(&source, "FileName");
    MFileContents.reset(ReadLinkedText(this, &source, "FileContents"));
    MProductionPlace.reset(ReadLinkedText(this, &source, "ProductionPlace"));
    MProcessingChecks.reset(ReadLinkedText(this, &source, "ProcessingChecks"));
    MProcessingStatus.reset(ReadLinkedText(this, &source, "ProcessingStatus"));
    MMissingData.reset(ReadLinkedText(this, &source, "MissingData"));
    // The detached Version element becomes a sub-part of this part through its TVersion parts
    // manager.
    MVersion = CreatePart(DetachChild(source, "Version"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

const Dravono::TLinkedText& TFileDescriptionImpl::SetFileContents(const Dravono::TLinkedText& value) {
    *MFileContents = value;
    return *MFileContents;
}

const Dravono::TLinkedText& TFileDescriptionImpl::SetProductionPlace(const Dravono::TLinkedText& value) {
    *MProductionPlace = value;
    return *MProductionPlace;
}

const Dravono::TLinkedText& TFileDescriptionImpl::SetProcessingChecks(const Dravono::TLinkedText& value) {
    *MProcessingChecks = value;
    return *MProcessingChecks;
}

const Dravono::TLinkedText& TFileDescriptionImpl::SetProcessingStatus(const Dravono::TLinkedText& value) {
    *MProcessingStatus = value;
    return *MProcessingStatus;
}

const Dravono::TLinkedText& TFileDescriptionImpl::SetMissingData(const Dravono::TLinkedText& value) {
    *MMissingData = value;
    return *MMissingData;
}

const Dravono::TLinkedText& TFileDescriptionImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

// The file name counts when non-empty. The other members count by their own content test.
bool TFileDescriptionImpl::MembersHaveContent() const {
    return !MFileName.IsEmpty() || MFileContents->HasContent() || MProductionPlace->HasContent() ||
           MProcessingChecks->HasContent() || MProcessingStatus->HasContent() || MMissingData->HasContent() ||
           MVersion->HasContent() || MNotes->HasContent();
}

// Writes after the source's leftovers in this order: FileName, FileContents, ProductionPlace,
// ProcessingChecks, ProcessingStatus, MissingData, Version, Notes.
void TFileDescriptionImpl::WriteMembers(XML::TElement& built) {
    InsertElementText(MFileName, &built, "FileName");
    InsertLinkedText(this, MFileContents.get(), &built, "FileContents");
    InsertLinkedText(this, MProductionPlace.get(), &built, "ProductionPlace");
    InsertLinkedText(this, MProcessingChecks.get(), &built, "ProcessingChecks");
    InsertLinkedText(this, MProcessingStatus.get(), &built, "ProcessingStatus");
    InsertLinkedText(this, MMissingData.get(), &built, "MissingData");
    // A version without content writes nothing.
    if (MVersion->HasContent())
        AppendCopy(built, GetPartElement(*MVersion));
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

// Drops the cache before notifying, so an owner that asks for this element while handling the call
// gets a rebuilt one.
void TFileDescriptionImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->FileDescriptionChanged();
}

} // namespace DravonoImpl
