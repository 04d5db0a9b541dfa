/*
 * Implements the Version part. Text, responsibility and notes are read as linked texts, Type and
 * Affiliation as attributes, plus a date, and all are written back in the same order. Plain values
 * change through StoreIfDiffers, so assigning an equal value raises no change notice. Linked texts
 * are assigned in place. Changed drops the built element before telling the owner.
 */
#include "study/docs/VersionImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "Version";
const char* const ConstructorName = "TVersionImpl::TVersionImpl";
} // namespace

TVersionImpl::TVersionImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    // Stored after ReadMembers, so notices raised while reading do not reach the owner.
    MOwner = owner;
}

TVersionImpl::TVersionImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TVersionImpl::~TVersionImpl() = default;

void TVersionImpl::ReadMembers() {
    XML::TElement& source = Source();
    MText.reset(ReadLinkedText(this, &source, "Text"));
    MType = ReadAttribute(&source, "Type");
    MDate = ReadDate(&source, "Date", true);
    MResponsibility.reset(ReadLinkedText(this, &source, "VersionResp"));
    MAffiliation = ReadAttribute(&source, "Affiliation");
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

const Dravono::TLinkedText& TVersionImpl::SetText(const Dravono::TLinkedText& value) {
    *MText = value;
    return *MText;
}

void TVersionImpl::SetType(const TUnicode& value) {
    // Changed runs only when the stored value actually differs, so assigning the same type keeps
    // the built element.
    if (StoreIfDiffers(MType, value))
        Changed();
}

void TVersionImpl::SetDate(const Utils::TDate& value) {
    if (StoreIfDiffers(MDate, value))
        Changed();
}

const Dravono::TLinkedText& TVersionImpl::SetResponsibility(const Dravono::TLinkedText& value) {
    *MResponsibility = value;
    return *MResponsibility;
}

void TVersionImpl::SetAffiliation(const TUnicode& value) {
    if (StoreIfDiffers(MAffiliation, value))
        Changed();
}

const Dravono::TLinkedText& TVersionImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

bool TVersionImpl::MembersHaveContent() const {
    // A date counts as content only when it has a year, so a date without a year leaves the part
    // empty if nothing else is set.
    return MText->HasContent() || !MType.IsEmpty() || MDate.HasYear() || MResponsibility->HasContent() ||
           !MAffiliation.IsEmpty() || MNotes->HasContent();
}

void TVersionImpl::WriteMembers(XML::TElement& built) {
    // The order of these calls is the order of the output and matches the order ReadMembers reads
    // in.
    InsertLinkedText(this, MText.get(), &built, "Text");
    InsertAttribute(&built, "Type", MType.GetValue());
    InsertDate(&built, "Date", MDate);
    InsertLinkedText(this, MResponsibility.get(), &built, "VersionResp");
    InsertAttribute(&built, "Affiliation", MAffiliation.GetValue());
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

void TVersionImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
