/*
 * Implements the change-tracking setters of a resource description and the public wrapper that
 * forwards every call to them. Each setter stores its value and calls Changed, which sets the
 * modified mark and then passes the change to the owning external-resource definition when an
 * owner pointer was given. Text setters go through StoreText and skip Changed on equal text; the
 * resource type and file name compare with ==; parts and lists are assigned and always count as
 * changed. Unknown content is stored without any change being recorded. The wrapper deletes its
 * implementation pointer when it is destroyed.
 */
#include "study/resources/ResourceDescription.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "study/resources/ExternalResourcesImpl.h"
#include "study/resources/ResourceDescriptionImpl.h"

namespace DravonoImpl {

// Used by the wrapper's default constructor; with no owner given, Changed only sets the modified
// mark.
TResourceDescriptionImpl::TResourceDescriptionImpl() = default;
// Each later Changed call on this description is passed on to Owner, so Owner must outlive it or
// be detached first.
TResourceDescriptionImpl::TResourceDescriptionImpl(TExtResDefImpl* Owner) : MOwner(Owner) {}
TResourceDescriptionImpl::~TResourceDescriptionImpl() = default;

// The mark is set before the owner hears of the change, so the owner's Changed runs with this
// description already marked; the mark stays set until ClearModified.
void TResourceDescriptionImpl::Changed() {
    MModified = true;
    if (MOwner)
        MOwner->Changed();
}

namespace {

// Stores a text and reports whether it differed.
bool StoreText(TUnicode& field, const TUnicode& value) {
    // When StringsDiffer finds no difference between the stored and new values, the field is left
    // as it is and false tells the caller to skip Changed. Example: storing "abc" over "abc"
    // returns false and no change is reported; storing "abd" replaces the field and returns true.
    if (!StringsDiffer(field.GetValue(), value.GetValue()))
        return false;
    field = value;
    return true;
}

} // namespace

// A repeated SetID with the same text neither marks the description nor notifies the owner.
void TResourceDescriptionImpl::SetID(const TUnicode& value) {
    if (StoreText(MID, value))
        Changed();
}

// Any int is stored as given; URI and FILE are the values the reader and writer use. An equal
// value returns before Changed.
void TResourceDescriptionImpl::SetResourceType(int value) {
    if (value == MResourceType)
        return;
    MResourceType = value;
    Changed();
}

// Same rule as SetID: only a differing URI counts as a change.
void TResourceDescriptionImpl::SetURI(const TUnicode& value) {
    if (StoreText(MURI, value))
        Changed();
}

// An equal file name returns before Changed, so setting the same file again marks nothing.
void TResourceDescriptionImpl::SetFile(const FileUtils::TFileName& value) {
    if (value == MFile)
        return;
    MFile = value;
    Changed();
}

// Accessibility, aggregation and status follow the same text rule as SetID.
void TResourceDescriptionImpl::SetAccessibility(const TUnicode& value) {
    if (StoreText(MAccessibility, value))
        Changed();
}

void TResourceDescriptionImpl::SetAggregation(const TUnicode& value) {
    if (StoreText(MAggregation, value))
        Changed();
}

void TResourceDescriptionImpl::SetStatus(const TUnicode& value) {
    if (StoreText(MStatus, value))
        Changed();
}

// Parts and lists have no equality test here, so storing a value equal to the current one still
// sets the modified mark and notifies the owner; this holds for every setter from here down to
// SetDisposal.
void TResourceDescriptionImpl::SetTitles(const Dravono::TTitles& value) {
    MTitles = value;
    Changed();
}

// The list is assigned by value, so later edits to the caller's list do not reach this
// description.
void TResourceDescriptionImpl::SetCreators(const Dravono::TStringList& value) {
    MCreators = value;
    Changed();
}

void TResourceDescriptionImpl::SetSubjects(const Dravono::TSubjects& value) {
    MSubjects = value;
    Changed();
}

void TResourceDescriptionImpl::SetDescription(const Dravono::TDescription& value) {
    MDescription = value;
    Changed();
}

void TResourceDescriptionImpl::SetPublishers(const Dravono::TStringList& value) {
    MPublishers = value;
    Changed();
}

void TResourceDescriptionImpl::SetContributors(const Dravono::TStringList& value) {
    MContributors = value;
    Changed();
}

// The dates part is replaced whole, including every date and range inside it.
void TResourceDescriptionImpl::SetDates(const Dravono::TResDescDates& value) {
    MDates = value;
    Changed();
}

void TResourceDescriptionImpl::SetFormat(const Dravono::TFormat& value) {
    MFormat = value;
    Changed();
}

void TResourceDescriptionImpl::SetIdentifiers(const Dravono::TIdentifiers& value) {
    MIdentifiers = value;
    Changed();
}

void TResourceDescriptionImpl::SetSources(const Dravono::TStringList& value) {
    MSources = value;
    Changed();
}

void TResourceDescriptionImpl::SetLanguages(const Dravono::TStringList& value) {
    MLanguages = value;
    Changed();
}

void TResourceDescriptionImpl::SetRelations(const Dravono::TRelations& value) {
    MRelations = value;
    Changed();
}

void TResourceDescriptionImpl::SetCoverage(const Dravono::TCoverage& value) {
    MCoverage = value;
    Changed();
}

void TResourceDescriptionImpl::SetRights(const Dravono::TRights& value) {
    MRights = value;
    Changed();
}

void TResourceDescriptionImpl::SetAddressees(const Dravono::TAddressees& value) {
    MAddressees = value;
    Changed();
}

void TResourceDescriptionImpl::SetAudience(const Dravono::TAudience& value) {
    MAudience = value;
    Changed();
}

// The same unconditional rule applies to types as to the other lists.
void TResourceDescriptionImpl::SetTypes(const Dravono::TStringList& value) {
    MTypes = value;
    Changed();
}

void TResourceDescriptionImpl::SetLocations(const Dravono::TLocations& value) {
    MLocations = value;
    Changed();
}

void TResourceDescriptionImpl::SetPreservation(const Dravono::TPreservation& value) {
    MPreservation = value;
    Changed();
}

void TResourceDescriptionImpl::SetMandates(const Dravono::TMandates& value) {
    MMandates = value;
    Changed();
}

void TResourceDescriptionImpl::SetDisposal(const Dravono::TDisposal& value) {
    MDisposal = value;
    Changed();
}

// Takes ownership of Content and destroys any element stored before; Content may be null. Unlike
// the setters above it calls no Changed, so neither the modified mark nor the owner sees it.
void TResourceDescriptionImpl::SetUnknownContent(std::unique_ptr<XML::TElement> Content) {
    MUnknownContent = std::move(Content);
}

} // namespace DravonoImpl

namespace Dravono {

// The new implementation has no owner; the wrapper's destructor deletes it.
TResourceDescription::TResourceDescription() : MImpl(new DravonoImpl::TResourceDescriptionImpl()) {}
// The wrapper takes over impl and deletes it in its destructor, so the caller must not delete it
// as well; impl must not be null, since every method dereferences it.
TResourceDescription::TResourceDescription(DravonoImpl::TResourceDescriptionImpl* impl) : MImpl(impl) {}
// Copying is deleted in the header, so exactly one wrapper deletes each implementation.
TResourceDescription::~TResourceDescription() { delete MImpl; }

// The reader calls this after filling a new description, so a freshly read description counts as
// unmodified.
void TResourceDescription::ClearModified() { MImpl->ClearModified(); }

// Every accessor below forwards straight to the implementation, so the change rules of
// TResourceDescriptionImpl apply unchanged.
void TResourceDescription::SetID(const TUnicode& value) { MImpl->SetID(value); }
TUnicode TResourceDescription::GetID() const { return MImpl->GetID(); }
void TResourceDescription::SetResourceType(int value) { MImpl->SetResourceType(value); }
int TResourceDescription::GetResourceType() const { return MImpl->GetResourceType(); }
void TResourceDescription::SetURI(const TUnicode& value) { MImpl->SetURI(value); }
TUnicode TResourceDescription::GetURI() const { return MImpl->GetURI(); }
void TResourceDescription::SetFile(const FileUtils::TFileName& value) { MImpl->SetFile(value); }
FileUtils::TFileName TResourceDescription::GetFile() const { return MImpl->GetFile(); }
void TResourceDescription::SetAccessibility(const TUnicode& value) { MImpl->SetAccessibility(value); }
TUnicode TResourceDescription::GetAccessibility() const { return MImpl->GetAccessibility(); }
void TResourceDescription::SetAggregation(const TUnicode& value) { MImpl->SetAggregation(value); }
TUnicode TResourceDescription::GetAggregation() const { return MImpl->GetAggregation(); }
void TResourceDescription::SetStatus(const TUnicode& value) { MImpl->SetStatus(value); }
TUnicode TResourceDescription::GetStatus() const { return MImpl->GetStatus(); }

// Part and list getters pass on the implementation's reference rather than a copy; a held
// reference must not be used after the description is destroyed.
void TResourceDescription::SetTitles(const TTitles& value) { MImpl->SetTitles(value); }
const TTitles& TResourceDescription::GetTitles() const { return MImpl->GetTitles(); }
void TResourceDescription::SetCreators(const TStringList& value) { MImpl->SetCreators(value); }
const TStringList& TResourceDescription::GetCreators() const { return MImpl->GetCreators(); }
void TResourceDescription::SetSubjects(const TSubjects& value) { MImpl->SetSubjects(value); }
const TSubjects& TResourceDescription::GetSubjects() const { return MImpl->GetSubjects(); }
void TResourceDescription::SetDescription(const TDescription& value) { MImpl->SetDescription(value); }
const TDescription& TResourceDescription::GetDescription() const { return MImpl->GetDescription(); }
void TResourceDescription::SetPublishers(const TStringList& value) { MImpl->SetPublishers(value); }
const TStringList& TResourceDescription::GetPublishers() const { return MImpl->GetPublishers(); }
void TResourceDescription::SetContributors(const TStringList& value) { MImpl->SetContributors(value); }
const TStringList& TResourceDescription::GetContributors() const { return MImpl->GetContributors(); }
void TResourceDescription::SetDates(const TResDescDates& value) { MImpl->SetDates(value); }
const TResDescDates& TResourceDescription::GetDates() const { return MImpl->GetDates(); }
void TResourceDescription::SetFormat(const TFormat& value) { MImpl->SetFormat(value); }
const TFormat& TResourceDescription::GetFormat() const { return MImpl->GetFormat(); }
void TResourceDescription::SetIdentifiers(const TIdentifiers& value) { MImpl->SetIdentifiers(value); }
const TIdentifiers& TResourceDescription::GetIdentifiers() const { return MImpl->GetIdentifiers(); }
void TResourceDescription::SetSources(const TStringList& value) { MImpl->SetSources(value); }
const TStringList& TResourceDescription::GetSources() const { return MImpl->GetSources(); }
void TResourceDescription::SetLanguages(const TStringList& value) { MImpl->SetLanguages(value); }
const TStringList& TResourceDescription::GetLanguages() const { return MImpl->GetLanguages(); }
void TResourceDescription::SetRelations(const TRelations& value) { MImpl->SetRelations(value); }
const TRelations& TResourceDescription::GetRelations() const { return MImpl->GetRelations(); }
void TResourceDescription::SetCoverage(const TCoverage& value) { MImpl->SetCoverage(value); }
const TCoverage& TResourceDescription::GetCoverage() const { return MImpl->GetCoverage(); }
void TResourceDescription::SetRights(const TRights& value) { MImpl->SetRights(value); }
const TRights& TResourceDescription::GetRights() const { return MImpl->GetRights(); }
void TResourceDescription::SetAddressees(const TAddressees& value) { MImpl->SetAddressees(value); }
const TAddressees& TResourceDescription::GetAddressees() const { return MImpl->GetAddressees(); }
void TResourceDescription::SetAudience(const TAudience& value) { MImpl->SetAudience(value); }
const TAudience& TResourceDescription::GetAudience() const { return MImpl->GetAudience(); }
void TResourceDescription::SetTypes(const TStringList& value) { MImpl->SetTypes(value); }
const TStringList& TResourceDescription::GetTypes() const { return MImpl->GetTypes(); }
void TResourceDescription::SetLocations(const TLocations& value) { MImpl->SetLocations(value); }
const TLocations& TResourceDescription::GetLocations() const { return MImpl->GetLocations(); }
void TResourceDescription::SetPreservation(const TPreservation& value) { MImpl->SetPreservation(value); }
const TPreservation& TResourceDescription::GetPreservation() const { return MImpl->GetPreservation(); }
void TResourceDescription::SetMandates(const TMandates& value) { MImpl->SetMandates(value); }
const TMandates& TResourceDescription::GetMandates() const { return MImpl->GetMandates(); }
void TResourceDescription::SetDisposal(const TDisposal& value) { MImpl->SetDisposal(value); }
const TDisposal& TResourceDescription::GetDisposal() const { return MImpl->GetDisposal(); }

} // namespace Dravono
