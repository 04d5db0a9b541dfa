/*
 * Implements the parts that make up a resource description. Each part keeps its fields in a
 * private implementation object and copies that object in full, so two parts never share field
 * storage. The setters and getters come from two macros: one returns the field by copy and the
 * other by const reference. HasContent on each part reports whether at least one of its fields is
 * filled. It checks a text with IsEmpty and any other field type through that type's own
 * HasContent, so a part counts as empty only when every field it checks is empty.
 */
#include "study/resources/ResDescParts.h"

#include "study/resources/ResDescPartsImpl.h"

namespace Dravono {

namespace {

// For a TUnicode argument both overloads match exactly, and C++ prefers this non-template one, so
// text fields are tested with IsEmpty and never through a HasContent call.
bool HasValue(const TUnicode& value) { return !value.IsEmpty(); }
// Every other field type (lists, dates, date ranges, date periods) must provide HasContent, or the
// HasContent of the part that holds it will not compile.
template <class T>
bool HasValue(const T& value) {
    return value.HasContent();
}

} // namespace

// Accessors of a field returned by copy and of one returned by reference.
#define VALUE_FIELD(Part, Type, Name)                                   \
    void Part::Set##Name(const Type& value) { MImpl->Name = value; }    \
    Type Part::Get##Name() const { return MImpl->Name; }
// The getter returns a reference into the implementation, so a caller can read a list without
// copying it. To change the list, the caller copies it, edits the copy and passes it to the
// setter. Neither setter calls any change notice; each only assigns the field.
#define REF_FIELD(Part, Type, Name)                                     \
    void Part::Set##Name(const Type& value) { MImpl->Name = value; }    \
    const Type& Part::Get##Name() const { return MImpl->Name; }

// TTitles

TTitles::TTitles() : MImpl(std::make_unique<DravonoImpl::TTitlesImpl>()) {}
// Copies the whole implementation of other, so later Set calls on either part leave the other
// unchanged. other must still hold its implementation.
TTitles::TTitles(const TTitles& other) : MImpl(std::make_unique<DravonoImpl::TTitlesImpl>(*other.MImpl)) {}
// Assigns into the existing implementation instead of replacing it, so references handed out
// earlier by REF_FIELD getters stay valid and show the new values. The self check skips a
// pointless assignment of the object onto itself.
TTitles& TTitles::operator=(const TTitles& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
// Defined here, where ResDescPartsImpl.h makes TTitlesImpl a complete type; std::unique_ptr can
// only delete a complete type.
TTitles::~TTitles() = default;

// Expands to SetTitle/GetTitle by copy and SetAlternativeTitles/GetAlternativeTitles by const
// reference.
VALUE_FIELD(TTitles, TUnicode, Title)
REF_FIELD(TTitles, TStringList, AlternativeTitles)

bool TTitles::HasContent() const {
    // The || chain stops at the first filled field. Example: Title "Report" makes the result true,
    // and AlternativeTitles is never checked.
    return HasValue(MImpl->Title)
        || HasValue(MImpl->AlternativeTitles);
}

// TSubjects

TSubjects::TSubjects() : MImpl(std::make_unique<DravonoImpl::TSubjectsImpl>()) {}
// Deep copy as in TTitles; the same constructor, assignment and destructor pattern repeats for
// every part below.
TSubjects::TSubjects(const TSubjects& other) : MImpl(std::make_unique<DravonoImpl::TSubjectsImpl>(*other.MImpl)) {}
TSubjects& TSubjects::operator=(const TSubjects& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TSubjects::~TSubjects() = default;

// All seven fields of TSubjects are lists, so each getter returns a reference and no field is
// copied on read.
REF_FIELD(TSubjects, TStringList, Subjects)
REF_FIELD(TSubjects, TStringList, Categories)
REF_FIELD(TSubjects, TStringList, Keywords)
REF_FIELD(TSubjects, TStringList, Persons)
REF_FIELD(TSubjects, TStringList, ProcessIdentifiers)
REF_FIELD(TSubjects, TStringList, Programmes)
REF_FIELD(TSubjects, TStringList, Projects)

bool TSubjects::HasContent() const {
    // True as soon as one of the seven lists has content. With all seven empty, every HasContent
    // call runs and the result is false.
    return HasValue(MImpl->Subjects)
        || HasValue(MImpl->Categories)
        || HasValue(MImpl->Keywords)
        || HasValue(MImpl->Persons)
        || HasValue(MImpl->ProcessIdentifiers)
        || HasValue(MImpl->Programmes)
        || HasValue(MImpl->Projects);
}

// TDescription

TDescription::TDescription() : MImpl(std::make_unique<DravonoImpl::TDescriptionImpl>()) {}
// A copy of a TDescription owns its own three texts.
TDescription::TDescription(const TDescription& other) : MImpl(std::make_unique<DravonoImpl::TDescriptionImpl>(*other.MImpl)) {}
TDescription& TDescription::operator=(const TDescription& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TDescription::~TDescription() = default;

// All three fields are texts returned by copy, so editing a returned value changes nothing in the
// part until it is passed back through the matching setter.
VALUE_FIELD(TDescription, TUnicode, Description)
VALUE_FIELD(TDescription, TUnicode, TableOfContents)
VALUE_FIELD(TDescription, TUnicode, Abstract)

bool TDescription::HasContent() const {
    // Example: Description and TableOfContents empty and Abstract "x" gives false, false, then
    // true, so the part has content.
    return HasValue(MImpl->Description)
        || HasValue(MImpl->TableOfContents)
        || HasValue(MImpl->Abstract);
}

// TResDescDates

TResDescDates::TResDescDates() : MImpl(std::make_unique<DravonoImpl::TResDescDatesImpl>()) {}
// The copy takes over all fifteen date fields at once, including both lists.
TResDescDates::TResDescDates(const TResDescDates& other) : MImpl(std::make_unique<DravonoImpl::TResDescDatesImpl>(*other.MImpl)) {}
TResDescDates& TResDescDates::operator=(const TResDescDates& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TResDescDates::~TResDescDates() = default;

// Dates and Modified are lists returned by reference; the single dates, the ranges and
// UpdatingFrequency are returned by copy.
REF_FIELD(TResDescDates, TDateList, Dates)
VALUE_FIELD(TResDescDates, TDate, Acquired)
VALUE_FIELD(TResDescDates, TDateRange, Available)
VALUE_FIELD(TResDescDates, TDate, Created)
VALUE_FIELD(TResDescDates, TDate, CutOffDate)
VALUE_FIELD(TResDescDates, TDate, Closed)
VALUE_FIELD(TResDescDates, TDate, Accepted)
VALUE_FIELD(TResDescDates, TDate, Copyrighted)
VALUE_FIELD(TResDescDates, TDate, Submitted)
VALUE_FIELD(TResDescDates, TDate, Declared)
VALUE_FIELD(TResDescDates, TDate, Issued)
REF_FIELD(TResDescDates, TDateList, Modified)
VALUE_FIELD(TResDescDates, TDate, NextVersionDue)
VALUE_FIELD(TResDescDates, TUnicode, UpdatingFrequency)
VALUE_FIELD(TResDescDates, TDateRange, Valid)

bool TResDescDates::HasContent() const {
    // Mixes overloads: UpdatingFrequency goes through IsEmpty, and every other field through its
    // type's HasContent. Example: with only Modified filled, the first eleven checks give false,
    // Modified gives true, and NextVersionDue, UpdatingFrequency and Valid are not checked.
    return HasValue(MImpl->Dates)
        || HasValue(MImpl->Acquired)
        || HasValue(MImpl->Available)
        || HasValue(MImpl->Created)
        || HasValue(MImpl->CutOffDate)
        || HasValue(MImpl->Closed)
        || HasValue(MImpl->Accepted)
        || HasValue(MImpl->Copyrighted)
        || HasValue(MImpl->Submitted)
        || HasValue(MImpl->Declared)
        || HasValue(MImpl->Issued)
        || HasValue(MImpl->Modified)
        || HasValue(MImpl->NextVersionDue)
        || HasValue(MImpl->UpdatingFrequency)
        || HasValue(MImpl->Valid);
}

// TFormat

TFormat::TFormat() : MImpl(std::make_unique<DravonoImpl::TFormatImpl>()) {}
// Deep copy of the three format texts.
TFormat::TFormat(const TFormat& other) : MImpl(std::make_unique<DravonoImpl::TFormatImpl>(*other.MImpl)) {}
TFormat& TFormat::operator=(const TFormat& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TFormat::~TFormat() = default;

// Plain text fields, each returned by copy.
VALUE_FIELD(TFormat, TUnicode, Format)
VALUE_FIELD(TFormat, TUnicode, FormatExtent)
VALUE_FIELD(TFormat, TUnicode, FormatMedium)

bool TFormat::HasContent() const {
    // True when any of Format, FormatExtent or FormatMedium is not empty.
    return HasValue(MImpl->Format)
        || HasValue(MImpl->FormatExtent)
        || HasValue(MImpl->FormatMedium);
}

// TIdentifiers

TIdentifiers::TIdentifiers() : MImpl(std::make_unique<DravonoImpl::TIdentifiersImpl>()) {}
// A copied TIdentifiers has its own list of identifiers and its own four texts.
TIdentifiers::TIdentifiers(const TIdentifiers& other) : MImpl(std::make_unique<DravonoImpl::TIdentifiersImpl>(*other.MImpl)) {}
TIdentifiers& TIdentifiers::operator=(const TIdentifiers& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TIdentifiers::~TIdentifiers() = default;

// Identifiers is the only list here; BibliographicCitation, CaseID, FileplanID and SystemID are
// texts.
REF_FIELD(TIdentifiers, TStringList, Identifiers)
VALUE_FIELD(TIdentifiers, TUnicode, BibliographicCitation)
VALUE_FIELD(TIdentifiers, TUnicode, CaseID)
VALUE_FIELD(TIdentifiers, TUnicode, FileplanID)
VALUE_FIELD(TIdentifiers, TUnicode, SystemID)

bool TIdentifiers::HasContent() const {
    // Checks the list first, then the four texts in the order their accessors are declared.
    return HasValue(MImpl->Identifiers)
        || HasValue(MImpl->BibliographicCitation)
        || HasValue(MImpl->CaseID)
        || HasValue(MImpl->FileplanID)
        || HasValue(MImpl->SystemID);
}

// TRelations

TRelations::TRelations() : MImpl(std::make_unique<DravonoImpl::TRelationsImpl>()) {}
TRelations::TRelations(const TRelations& other) : MImpl(std::make_unique<DravonoImpl::TRelationsImpl>(*other.MImpl)) {}
TRelations& TRelations::operator=(const TRelations& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TRelations::~TRelations() = default;

// Most relation fields are lists. ReasonForRedaction and Redaction are single texts, so their
// getters return copies.
REF_FIELD(TRelations, TStringList, Relations)
REF_FIELD(TRelations, TStringList, ConformsTo)
REF_FIELD(TRelations, TStringList, HasFormat)
REF_FIELD(TRelations, TStringList, HasVersion)
REF_FIELD(TRelations, TStringList, HasPart)
REF_FIELD(TRelations, TStringList, IsDefinedBy)
REF_FIELD(TRelations, TStringList, IsFormatOf)
REF_FIELD(TRelations, TStringList, IsPartOf)
REF_FIELD(TRelations, TStringList, IsReferencedBy)
REF_FIELD(TRelations, TStringList, IsReplacedBy)
REF_FIELD(TRelations, TStringList, IsRequiredBy)
REF_FIELD(TRelations, TStringList, IsVersionOf)
REF_FIELD(TRelations, TStringList, ProvidesDefinitionOf)
VALUE_FIELD(TRelations, TUnicode, ReasonForRedaction)
VALUE_FIELD(TRelations, TUnicode, Redaction)
REF_FIELD(TRelations, TStringList, References)
REF_FIELD(TRelations, TStringList, Requires)
REF_FIELD(TRelations, TStringList, Replaces)

bool TRelations::HasContent() const {
    // Every field given accessors above is checked. A part whose only filled field is Replaces
    // runs all eighteen checks before it returns true.
    return HasValue(MImpl->Relations)
        || HasValue(MImpl->ConformsTo)
        || HasValue(MImpl->HasFormat)
        || HasValue(MImpl->HasVersion)
        || HasValue(MImpl->HasPart)
        || HasValue(MImpl->IsDefinedBy)
        || HasValue(MImpl->IsFormatOf)
        || HasValue(MImpl->IsPartOf)
        || HasValue(MImpl->IsReferencedBy)
        || HasValue(MImpl->IsReplacedBy)
        || HasValue(MImpl->IsRequiredBy)
        || HasValue(MImpl->IsVersionOf)
        || HasValue(MImpl->ProvidesDefinitionOf)
        || HasValue(MImpl->ReasonForRedaction)
        || HasValue(MImpl->Redaction)
        || HasValue(MImpl->References)
        || HasValue(MImpl->Requires)
        || HasValue(MImpl->Replaces);
}

// TCoverage

TCoverage::TCoverage() : MImpl(std::make_unique<DravonoImpl::TCoverageImpl>()) {}
TCoverage::TCoverage(const TCoverage& other) : MImpl(std::make_unique<DravonoImpl::TCoverageImpl>(*other.MImpl)) {}
TCoverage& TCoverage::operator=(const TCoverage& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TCoverage::~TCoverage() = default;

// TemporalDateCapturePeriods is a TDatePeriods returned by reference.
// TemporalStatusOfStartDateOfCapture is a text, and the remaining single values are TDate returned
// by copy.
REF_FIELD(TCoverage, TStringList, Coverage)
REF_FIELD(TCoverage, TStringList, SpatialCoverage)
REF_FIELD(TCoverage, TStringList, SpatialPostcode)
REF_FIELD(TCoverage, TStringList, SpatialLocation)
REF_FIELD(TCoverage, TStringList, TemporalCoverage)
VALUE_FIELD(TCoverage, TDate, TemporalBeginningDate)
VALUE_FIELD(TCoverage, TDate, TemporalEndDate)
REF_FIELD(TCoverage, TDatePeriods, TemporalDateCapturePeriods)
VALUE_FIELD(TCoverage, TUnicode, TemporalStatusOfStartDateOfCapture)
VALUE_FIELD(TCoverage, TDate, TemporalStartDateOfCapture)
VALUE_FIELD(TCoverage, TDate, TemporalEndDateOfCapture)

bool TCoverage::HasContent() const {
    // Any one filled field among the eleven makes the coverage count as present.
    return HasValue(MImpl->Coverage)
        || HasValue(MImpl->SpatialCoverage)
        || HasValue(MImpl->SpatialPostcode)
        || HasValue(MImpl->SpatialLocation)
        || HasValue(MImpl->TemporalCoverage)
        || HasValue(MImpl->TemporalBeginningDate)
        || HasValue(MImpl->TemporalEndDate)
        || HasValue(MImpl->TemporalDateCapturePeriods)
        || HasValue(MImpl->TemporalStatusOfStartDateOfCapture)
        || HasValue(MImpl->TemporalStartDateOfCapture)
        || HasValue(MImpl->TemporalEndDateOfCapture);
}

// TRights

TRights::TRights() : MImpl(std::make_unique<DravonoImpl::TRightsImpl>()) {}
TRights::TRights(const TRights& other) : MImpl(std::make_unique<DravonoImpl::TRightsImpl>(*other.MImpl)) {}
TRights& TRights::operator=(const TRights& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TRights::~TRights() = default;

// Lists are returned by reference; the single texts and TDate values are returned by copy.
REF_FIELD(TRights, TStringList, Rights)
REF_FIELD(TRights, TStringList, Copyright)
REF_FIELD(TRights, TStringList, Custodian)
VALUE_FIELD(TRights, TUnicode, Descriptor)
VALUE_FIELD(TRights, TUnicode, EIRDisclosabilityIndicator)
VALUE_FIELD(TRights, TUnicode, EIRExemption)
VALUE_FIELD(TRights, TUnicode, FOIADisclosabilityIndicator)
VALUE_FIELD(TRights, TUnicode, FOIAExemption)
REF_FIELD(TRights, TStringList, FOIAReleaseDetails)
VALUE_FIELD(TRights, TDate, FOIAReleaseDate)
REF_FIELD(TRights, TStringList, GroupAccess)
REF_FIELD(TRights, TStringList, IndividualUserAccessList)
VALUE_FIELD(TRights, TDate, LastFOIADisclosabilityReview)
REF_FIELD(TRights, TStringList, PreviousProtectiveMarking)
VALUE_FIELD(TRights, TUnicode, ProtectiveMarking)
VALUE_FIELD(TRights, TDate, ProtectiveMarkingChangeDate)
VALUE_FIELD(TRights, TDate, ProtectiveMarkingExpiryDate)

bool TRights::HasContent() const {
    // Checks all seventeen rights fields. A date field counts only when its own HasContent says
    // so, not merely because the field exists.
    return HasValue(MImpl->Rights)
        || HasValue(MImpl->Copyright)
        || HasValue(MImpl->Custodian)
        || HasValue(MImpl->Descriptor)
        || HasValue(MImpl->EIRDisclosabilityIndicator)
        || HasValue(MImpl->EIRExemption)
        || HasValue(MImpl->FOIADisclosabilityIndicator)
        || HasValue(MImpl->FOIAExemption)
        || HasValue(MImpl->FOIAReleaseDetails)
        || HasValue(MImpl->FOIAReleaseDate)
        || HasValue(MImpl->GroupAccess)
        || HasValue(MImpl->IndividualUserAccessList)
        || HasValue(MImpl->LastFOIADisclosabilityReview)
        || HasValue(MImpl->PreviousProtectiveMarking)
        || HasValue(MImpl->ProtectiveMarking)
        || HasValue(MImpl->ProtectiveMarkingChangeDate)
        || HasValue(MImpl->ProtectiveMarkingExpiryDate);
}

// TAddressees

TAddressees::TAddressees() : MImpl(std::make_unique<DravonoImpl::TAddresseesImpl>()) {}
TAddressees::TAddressees(const TAddressees& other) : MImpl(std::make_unique<DravonoImpl::TAddresseesImpl>(*other.MImpl)) {}
TAddressees& TAddressees::operator=(const TAddressees& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TAddressees::~TAddressees() = default;

// Both addressee fields are lists.
REF_FIELD(TAddressees, TStringList, Addressees)
REF_FIELD(TAddressees, TStringList, AddresseeCopies)

bool TAddressees::HasContent() const {
    // True when either list has content.
    return HasValue(MImpl->Addressees)
        || HasValue(MImpl->AddresseeCopies);
}

// TAudience

TAudience::TAudience() : MImpl(std::make_unique<DravonoImpl::TAudienceImpl>()) {}
TAudience::TAudience(const TAudience& other) : MImpl(std::make_unique<DravonoImpl::TAudienceImpl>(*other.MImpl)) {}
TAudience& TAudience::operator=(const TAudience& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TAudience::~TAudience() = default;

// Three texts, each returned by copy.
VALUE_FIELD(TAudience, TUnicode, Audience)
VALUE_FIELD(TAudience, TUnicode, EducationLevel)
VALUE_FIELD(TAudience, TUnicode, Mediator)

bool TAudience::HasContent() const {
    return HasValue(MImpl->Audience)
        || HasValue(MImpl->EducationLevel)
        || HasValue(MImpl->Mediator);
}

// TLocations

TLocations::TLocations() : MImpl(std::make_unique<DravonoImpl::TLocationsImpl>()) {}
TLocations::TLocations(const TLocations& other) : MImpl(std::make_unique<DravonoImpl::TLocationsImpl>(*other.MImpl)) {}
TLocations& TLocations::operator=(const TLocations& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TLocations::~TLocations() = default;

// Location, CurrentLocation and HomeLocation are independent texts; setting one leaves the others
// unchanged.
VALUE_FIELD(TLocations, TUnicode, Location)
VALUE_FIELD(TLocations, TUnicode, CurrentLocation)
VALUE_FIELD(TLocations, TUnicode, HomeLocation)

bool TLocations::HasContent() const {
    return HasValue(MImpl->Location)
        || HasValue(MImpl->CurrentLocation)
        || HasValue(MImpl->HomeLocation);
}

// TPreservation

TPreservation::TPreservation() : MImpl(std::make_unique<DravonoImpl::TPreservationImpl>()) {}
TPreservation::TPreservation(const TPreservation& other) : MImpl(std::make_unique<DravonoImpl::TPreservationImpl>(*other.MImpl)) {}
TPreservation& TPreservation::operator=(const TPreservation& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TPreservation::~TPreservation() = default;

// Two texts returned by copy.
VALUE_FIELD(TPreservation, TUnicode, Preservation)
VALUE_FIELD(TPreservation, TUnicode, OriginalFormat)

bool TPreservation::HasContent() const {
    return HasValue(MImpl->Preservation)
        || HasValue(MImpl->OriginalFormat);
}

// TMandates

TMandates::TMandates() : MImpl(std::make_unique<DravonoImpl::TMandatesImpl>()) {}
TMandates::TMandates(const TMandates& other) : MImpl(std::make_unique<DravonoImpl::TMandatesImpl>(*other.MImpl)) {}
TMandates& TMandates::operator=(const TMandates& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TMandates::~TMandates() = default;

// Four lists, each returned by reference.
REF_FIELD(TMandates, TStringList, Mandates)
REF_FIELD(TMandates, TStringList, AuthorisingStatute)
REF_FIELD(TMandates, TStringList, DataProtectionExemptCategory)
REF_FIELD(TMandates, TStringList, PersonalDataAcquisitionPurpose)

bool TMandates::HasContent() const {
    return HasValue(MImpl->Mandates)
        || HasValue(MImpl->AuthorisingStatute)
        || HasValue(MImpl->DataProtectionExemptCategory)
        || HasValue(MImpl->PersonalDataAcquisitionPurpose);
}

// TDisposal

TDisposal::TDisposal() : MImpl(std::make_unique<DravonoImpl::TDisposalImpl>()) {}
TDisposal::TDisposal(const TDisposal& other) : MImpl(std::make_unique<DravonoImpl::TDisposalImpl>(*other.MImpl)) {}
TDisposal& TDisposal::operator=(const TDisposal& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}
TDisposal::~TDisposal() = default;

// AuthorisedBy and ReviewerDetails are lists. AutoRemoveDate, Date, DateOfLastReview and
// ReviewDate are TDate, and the rest are texts.
VALUE_FIELD(TDisposal, TUnicode, Disposal)
VALUE_FIELD(TDisposal, TDate, AutoRemoveDate)
VALUE_FIELD(TDisposal, TUnicode, Action)
REF_FIELD(TDisposal, TStringList, AuthorisedBy)
VALUE_FIELD(TDisposal, TUnicode, Comment)
VALUE_FIELD(TDisposal, TUnicode, Conditions)
VALUE_FIELD(TDisposal, TDate, Date)
VALUE_FIELD(TDisposal, TDate, DateOfLastReview)
VALUE_FIELD(TDisposal, TUnicode, ExportDestination)
VALUE_FIELD(TDisposal, TUnicode, ExportStatus)
VALUE_FIELD(TDisposal, TDate, ReviewDate)
VALUE_FIELD(TDisposal, TUnicode, ReviewDetails)
REF_FIELD(TDisposal, TStringList, ReviewerDetails)
VALUE_FIELD(TDisposal, TUnicode, ScheduleID)
VALUE_FIELD(TDisposal, TUnicode, TimePeriod)

bool TDisposal::HasContent() const {
    // Checks all fifteen disposal fields in declaration order. Example: only ScheduleID "7" set
    // gives thirteen false checks, then true, and TimePeriod is not checked.
    return HasValue(MImpl->Disposal)
        || HasValue(MImpl->AutoRemoveDate)
        || HasValue(MImpl->Action)
        || HasValue(MImpl->AuthorisedBy)
        || HasValue(MImpl->Comment)
        || HasValue(MImpl->Conditions)
        || HasValue(MImpl->Date)
        || HasValue(MImpl->DateOfLastReview)
        || HasValue(MImpl->ExportDestination)
        || HasValue(MImpl->ExportStatus)
        || HasValue(MImpl->ReviewDate)
        || HasValue(MImpl->ReviewDetails)
        || HasValue(MImpl->ReviewerDetails)
        || HasValue(MImpl->ScheduleID)
        || HasValue(MImpl->TimePeriod);
}

#undef VALUE_FIELD
#undef REF_FIELD

} // namespace Dravono
