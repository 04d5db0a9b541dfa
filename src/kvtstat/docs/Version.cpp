/*
 * Holds one version entry, element "Version" (text, type, date, responsibility, affiliation and
 * notes), behind the TVersion handle owned by a TVersionsManager. Plain values change through
 * StoreIfDiffers and report only real changes, while linked texts are assigned in place and report
 * through their own notices. Initialize detaches the parts when an element is read, writing builds
 * a cached element, and Assign copies a whole version, source included.
 */
#include "kvtstat/docs/Version.h"

#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/VersionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Version";

} // namespace

TVersionImpl::TVersionImpl(TVersionsManager* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MText = CreateLinkedText(this);
    MResponsibility = CreateLinkedText(this);
    MNotes = CreateLinkedText(this);
}

TVersionImpl::TVersionImpl(TVersionsManager* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // Changes that reading reports stop here: the owner is set afterwards.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TVersionImpl::~TVersionImpl() = default;

void TVersionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVersionError, "TVersionImpl::InvalidOp", message);
}

void TVersionImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MText = ReadLinkedText(this, source, "Text");
    MType = ReadAttribute(source, "Type");
    MDate = ReadDate(source, "Date", true);
    MResponsibility = ReadLinkedText(this, source, "VersionResp");
    MAffiliation = ReadAttribute(source, "Affiliation");
    MNotes = ReadLinkedText(this, source, "Notes");
}

// Copies the other version's source and every field. The three plain values are assigned directly
// and give no notice of their own, so the notices from the linked-text assignments are what reach
// the owner.
void TVersionImpl::Assign(const TVersionImpl& other) {
    // Self-assignment returns at once, so CopySource never copies a source onto itself.
    if (this == &other)
        return;
    MElements.CopySource(other.MElements.Source());
    *MText = *other.MText;
    MType = other.MType;
    MDate = other.MDate;
    *MResponsibility = *other.MResponsibility;
    MAffiliation = other.MAffiliation;
    // The last of the three notices comes after every field is in place.
    *MNotes = *other.MNotes;
}

void TVersionImpl::SetText(const TLinkedText& text) {
    *MText = text;
}

void TVersionImpl::SetType(const TUnicode& type) {
    // Changed runs only when StoreIfDiffers stores a new value; the same holds for the date and
    // the affiliation.
    if (StoreIfDiffers(MType, type))
        Changed();
}

void TVersionImpl::SetDate(const TDate& date) {
    if (StoreIfDiffers(MDate, date))
        Changed();
}

void TVersionImpl::SetResponsibility(const TLinkedText& responsibility) {
    *MResponsibility = responsibility;
}

void TVersionImpl::SetAffiliation(const TUnicode& affiliation) {
    if (StoreIfDiffers(MAffiliation, affiliation))
        Changed();
}

void TVersionImpl::SetNotes(const TLinkedText& notes) {
    *MNotes = notes;
}

bool TVersionImpl::HasContent() const {
    return MElements.RemainderHasContent() || MText->HasContent() || !MType.IsEmpty() || !MDate.IsEmpty() ||
           MResponsibility->HasContent() || !MAffiliation.IsEmpty() || MNotes->HasContent();
}

void TVersionImpl::BuildElement() {
    // Reuses the cached build until Changed drops it, and builds nothing when there is no content.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    InsertLinkedText(this, MText.get(), &built, "Text");
    InsertAttribute(built, "Type", MType);
    InsertDate(built, "Date", MDate);
    InsertLinkedText(this, MResponsibility.get(), &built, "VersionResp");
    InsertAttribute(built, "Affiliation", MAffiliation);
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

XML::TElement* TVersionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TVersionImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TVersion::TVersion(TVersionImpl* impl) : MImpl(impl) {}

TVersion::~TVersion() {
    delete MImpl;
}

TVersion& TVersion::operator=(const TVersion& other) {
    // The implementation check also covers two handles that share one implementation, where Assign
    // would copy an object onto itself.
    if (this != &other && MImpl != other.MImpl)
        MImpl->Assign(*other.MImpl);
    return *this;
}

void TVersion::SetText(const TLinkedText& text) {
    MImpl->SetText(text);
}

void TVersion::SetType(const TUnicode& type) {
    MImpl->SetType(type);
}

void TVersion::SetDate(const TDate& date) {
    MImpl->SetDate(date);
}

void TVersion::SetResponsibility(const TLinkedText& responsibility) {
    MImpl->SetResponsibility(responsibility);
}

void TVersion::SetAffiliation(const TUnicode& affiliation) {
    MImpl->SetAffiliation(affiliation);
}

void TVersion::SetNotes(const TLinkedText& notes) {
    MImpl->SetNotes(notes);
}

bool TVersion::HasContent() const {
    return MImpl->HasContent();
}

std::unique_ptr<TVersion> CreateVersion(TVersionsManager* owner) {
    return MakePart<TVersion, TVersionImpl>(owner, nullptr);
}

// The implementation stays in a unique_ptr until the handle exists, so if constructing the handle
// raises, the implementation is freed. After release, the handle owns the implementation and
// deletes it.
std::unique_ptr<TVersion> CreateVersion(TVersionsManager* owner, XML::TElement* element) {
    auto impl = std::make_unique<TVersionImpl>(owner, element);
    auto part = std::make_unique<TVersion>(impl.get());
    (void)impl.release();
    return part;
}

} // namespace KVTstat
