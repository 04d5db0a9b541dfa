/*
 * Reads, edits and writes the availability element of the access conditions. An impl is built
 * either empty or from an element; for an element, Initialize pulls out the Media attribute, the
 * storage-locations child and six linked-text children. Setters call Changed only when a value
 * differs, and Changed drops the cached element and passes the notice on to the owner. GetElement
 * builds the element lazily in a fixed order and keeps it until the next change. TAvailability and
 * TStorageLocations are owning handles that forward to their impls.
 */
#include "kvtstat/docs/Availability.h"

#include "kvtstat/docs/AccessConditionsImpl.h"
#include "kvtstat/docs/AvailabilityImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Availability";
constexpr const char* TextNames[] = {"OrigArchive", "Status", "Extent", "Completeness", "FileCount", "Notes"};
// Keeps one name per TText value, so indexing TextNames by any TText below TextCount stays inside
// the array; adding an enum value without a name here fails to compile.
static_assert(sizeof(TextNames) / sizeof(TextNames[0]) == TAvailabilityImpl::TextCount);

} // namespace

void TStorageLocationsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TStorageLocationsImpl::InvalidOp", message);
}

TStorageLocations::TStorageLocations(TStorageLocationsImpl* impl) : MImpl(impl) {}

TStorageLocations::~TStorageLocations() {
    delete MImpl;
}

void TStorageLocations::Add(const TStorageLocation& location) {
    MImpl->Add(location);
}

bool TStorageLocations::HasContent() const {
    return MImpl->HasContent();
}

// The empty constructor gives every member a value: a StorageLocations part with no element and
// one fresh linked text per TText, so HasContent and BuildElement can dereference them all.
TAvailabilityImpl::TAvailabilityImpl(TAccessConditionsImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MStorageLocations = MakePart<TStorageLocations, TStorageLocationsImpl>(this, nullptr);
    for (auto& text : MTexts)
        text = CreateLinkedText(this);
}

TAvailabilityImpl::TAvailabilityImpl(TAccessConditionsImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    // Initialize runs inside TakeSource before MOwner is set, so any Changed raised while reading
    // stops here instead of reaching the owner.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TAvailabilityImpl::~TAvailabilityImpl() = default;

void TAvailabilityImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TAvailabilityImpl::InvalidOp", message);
}

void TAvailabilityImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MMedia = ReadAttribute(source, "Media");
    MStorageLocations =
        MakePart<TStorageLocations, TStorageLocationsImpl>(this, ExtractChild(source, "StorageLocations"));
    // Reads in TText order, matching TextNames; for example, field 2 is Extent.
    for (int field = 0; field < TextCount; ++field)
        MTexts[field] = ReadLinkedText(this, source, TextNames[field]);
}

void TAvailabilityImpl::SetMedia(const TUnicode& media) {
    if (StoreIfDiffers(MMedia, media))
        Changed();
}

// The field must be below TextCount, because MTexts has exactly TextCount slots.
void TAvailabilityImpl::SetText(TText field, const TLinkedText& text) {
    *MTexts[field] = text;
}

bool TAvailabilityImpl::HasContent() const {
    // Media, storage locations, any linked text or remaining source content each make the element
    // worth writing; when all are empty, BuildElement writes nothing.
    if (MElements.RemainderHasContent() || !MMedia.IsEmpty() || PartHasContent(*MStorageLocations))
        return true;
    for (const auto& text : MTexts)
        if (text->HasContent())
            return true;
    return false;
}

void TAvailabilityImpl::BuildElement() {
    // A built element is reused until Changed drops it, and when there is nothing to write no
    // build is started.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    InsertAttribute(built, "Media", MMedia);
    AppendPart(built, *MStorageLocations);
    for (int field = 0; field < TextCount; ++field)
        InsertLinkedText(this, MTexts[field].get(), &built, TextNames[field]);
}

XML::TElement* TAvailabilityImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TAvailabilityImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TAvailability::TAvailability(TAvailabilityImpl* impl) : MImpl(impl) {}

TAvailability::~TAvailability() {
    delete MImpl;
}

void TAvailability::SetMedia(const TUnicode& media) {
    MImpl->SetMedia(media);
}

TStorageLocations& TAvailability::GetStorageLocations() {
    return MImpl->GetStorageLocations();
}

void TAvailability::SetOriginatingArchive(const TLinkedText& text) {
    MImpl->SetText(TAvailabilityImpl::OrigArchive, text);
}

void TAvailability::SetStatus(const TLinkedText& text) {
    MImpl->SetText(TAvailabilityImpl::Status, text);
}

void TAvailability::SetExtent(const TLinkedText& text) {
    MImpl->SetText(TAvailabilityImpl::Extent, text);
}

void TAvailability::SetCompleteness(const TLinkedText& text) {
    MImpl->SetText(TAvailabilityImpl::Completeness, text);
}

void TAvailability::SetFileCount(const TLinkedText& text) {
    MImpl->SetText(TAvailabilityImpl::FileCount, text);
}

void TAvailability::SetNotes(const TLinkedText& text) {
    MImpl->SetText(TAvailabilityImpl::Notes, text);
}

bool TAvailability::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
