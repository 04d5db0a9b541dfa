/*
 * Implements the file description part. Five linked texts, then a version, then the notes are read
 * and written in that order as children of a "FileDesc" element. Both constructors walk the TText
 * indices below Notes, handle the version, and then the notes, so the enum order fixes the child
 * order. Children that are not read stay in the source as the remainder and are copied ahead of
 * the rebuilt ones. Changed drops the built cache and notifies the dataset. Each handle setter
 * forwards to SetText with its enum value.
 */
#include "kvtstat/docs/FileDescription.h"

#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/FileDescriptionImpl.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/VersionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "FileDesc";
// Indexed by TText. The static_assert ties the array length to TextCount, so the names and the
// enum cannot drift apart in count.
constexpr const char* TextNames[] = {"FileContents",     "ProductionPlace", "ProcessingChecks",
                                     "ProcessingStatus", "MissingData",     "Notes"};
static_assert(sizeof(TextNames) / sizeof(TextNames[0]) == TFileDescriptionImpl::TextCount);

} // namespace

TFileDescriptionImpl::TFileDescriptionImpl(TDatasetImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    // Indices 0 to 4 are the texts that come before the version. Notes (index 5) is created after
    // the version, matching the order used when reading.
    for (int field = 0; field < Notes; ++field)
        MTexts[field] = CreateLinkedText(this);
    MVersion = CreateVersion(this);
    MTexts[Notes] = CreateLinkedText(this);
}

TFileDescriptionImpl::TFileDescriptionImpl(TDatasetImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TFileDescriptionImpl::~TFileDescriptionImpl() = default;

void TFileDescriptionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EFileDescriptionError, "TFileDescriptionImpl::InvalidOp", message);
}

void TFileDescriptionImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    for (int field = 0; field < Notes; ++field)
        MTexts[field] = ReadLinkedText(this, source, TextNames[field]);
    // The version element is released only after CreateVersion returns, so if creation throws the
    // element is destroyed here.
    if (auto version = ExtractChild(source, "Version")) {
        MVersion = CreateVersion(this, version.get());
        (void)version.release();
    } else {
        MVersion = CreateVersion(this);
    }
    MTexts[Notes] = ReadLinkedText(this, source, TextNames[Notes]);
}

// The field indexes MTexts directly, so it must be one of the six values below TextCount.
void TFileDescriptionImpl::SetText(TText field, const TLinkedText& text) {
    *MTexts[field] = text;
}

bool TFileDescriptionImpl::HasContent() const {
    // Returns false only when the remainder, the version and all six texts are empty.
    if (MElements.RemainderHasContent() || MVersion->HasContent())
        return true;
    for (const auto& text : MTexts)
        if (text->HasContent())
            return true;
    return false;
}

void TFileDescriptionImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    for (int field = 0; field < Notes; ++field)
        InsertLinkedText(this, MTexts[field].get(), &built, TextNames[field]);
    if (MVersion->HasContent())
        AppendCopy(built, *TVersionsManager::GetElement(*MVersion));
    InsertLinkedText(this, MTexts[Notes].get(), &built, TextNames[Notes]);
}

XML::TElement* TFileDescriptionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TFileDescriptionImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->FileDescriptionChanged();
}

TFileDescription::TFileDescription(TFileDescriptionImpl* impl) : MImpl(impl) {}

// The handle owns the implementation it was given.
TFileDescription::~TFileDescription() {
    delete MImpl;
}

void TFileDescription::SetFileContents(const TLinkedText& text) {
    MImpl->SetText(TFileDescriptionImpl::FileContents, text);
}

void TFileDescription::SetProductionPlace(const TLinkedText& text) {
    MImpl->SetText(TFileDescriptionImpl::ProductionPlace, text);
}

void TFileDescription::SetProcessingChecks(const TLinkedText& text) {
    MImpl->SetText(TFileDescriptionImpl::ProcessingChecks, text);
}

void TFileDescription::SetProcessingStatus(const TLinkedText& text) {
    MImpl->SetText(TFileDescriptionImpl::ProcessingStatus, text);
}

void TFileDescription::SetMissingData(const TLinkedText& text) {
    MImpl->SetText(TFileDescriptionImpl::MissingData, text);
}

void TFileDescription::SetNotes(const TLinkedText& text) {
    MImpl->SetText(TFileDescriptionImpl::Notes, text);
}

TVersion& TFileDescription::GetVersion() {
    return MImpl->GetVersion();
}

} // namespace KVTstat
