/*
 * Declares the parts as small classes that each keep their fields in a struct from DravonoImpl,
 * reached through one owned pointer, so code that includes only this header sees getters and
 * setters but no fields. Callers fill a part through its setters, read it back through its
 * getters, and ask HasContent whether any field holds a value. Code that also includes the layout
 * header can reach the fields directly through GetImpl. Parts share no state with each other, and
 * the declarations here impose no order of calls.
 */
#pragma once

// The fifteen parts of a resource description. Each groups related fields and
// is a plain value: it has no owner and notifies nobody. A change reaches the
// description only when the whole part is stored with the description's
// setter. Setters store a copy without comparing; getters return a copy of a
// text, date or date range and a reference to a list.

#include "foundation/Unicode.h"
#include "study/resources/ResDescValues.h"

#include <memory>

namespace DravonoImpl {
// Only declared here; their members are laid out in ResDescPartsImpl.h, so each part's
// constructors, assignment and destructor must be defined where that layout is complete, since
// copying or destroying through the pointer needs the full type.
struct TTitlesImpl;
struct TSubjectsImpl;
struct TDescriptionImpl;
struct TResDescDatesImpl;
struct TFormatImpl;
struct TIdentifiersImpl;
struct TRelationsImpl;
struct TCoverageImpl;
struct TRightsImpl;
struct TAddresseesImpl;
struct TAudienceImpl;
struct TLocationsImpl;
struct TPreservationImpl;
struct TMandatesImpl;
struct TDisposalImpl;
} // namespace DravonoImpl

namespace Dravono {

// HasContent of every part: true when at least one field holds a value that
// is not empty (a text that is not empty, a list, date, range or periods value
// by its own HasContent).

class TTitles {
public:
    // Copy construction, copy assignment and destruction are declared by hand because unique_ptr
    // cannot be copied and its destructor needs the complete struct, which is not visible here.
    // Declaring the copy members also stops an implicit move from being generated, so moving a
    // part falls back to copying it and never leaves the source without its struct; every part
    // below follows the same pattern.
    TTitles();
    TTitles(const TTitles& other);
    TTitles& operator=(const TTitles& other);
    ~TTitles();

    void SetTitle(const TUnicode& value);
    TUnicode GetTitle() const;
    void SetAlternativeTitles(const TStringList& value);
    // Hold the reference only while the part is alive and unchanged; to edit the list, take a
    // copy, change it and store it back with SetAlternativeTitles.
    const TStringList& GetAlternativeTitles() const;

    // Example: an empty title with alternative titles {"", "Second"} gives true, while an empty
    // title with {""} gives false, because a list counts only when one of its entries is not
    // empty.
    bool HasContent() const;

    // Gives direct access to the fields for code that includes ResDescPartsImpl.h; writing through
    // the non-const pointer changes the part without any setter, and the pointer must not outlive
    // the part.
    DravonoImpl::TTitlesImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TTitlesImpl* GetImpl() const { return MImpl.get(); }

private:
    // Sole owner of the fields; the part's destructor, defined where the struct is complete,
    // releases them.
    std::unique_ptr<DravonoImpl::TTitlesImpl> MImpl;
};

// Holds seven lists and no single texts, so HasContent here reduces to whether any list has at
// least one entry that is not empty; adding only empty strings leaves it false.
class TSubjects {
public:
    TSubjects();
    TSubjects(const TSubjects& other);
    TSubjects& operator=(const TSubjects& other);
    ~TSubjects();

    void SetSubjects(const TStringList& value);
    const TStringList& GetSubjects() const;
    void SetCategories(const TStringList& value);
    const TStringList& GetCategories() const;
    void SetKeywords(const TStringList& value);
    const TStringList& GetKeywords() const;
    void SetPersons(const TStringList& value);
    const TStringList& GetPersons() const;
    void SetProcessIdentifiers(const TStringList& value);
    const TStringList& GetProcessIdentifiers() const;
    void SetProgrammes(const TStringList& value);
    const TStringList& GetProgrammes() const;
    void SetProjects(const TStringList& value);
    const TStringList& GetProjects() const;

    bool HasContent() const;

    DravonoImpl::TSubjectsImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TSubjectsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TSubjectsImpl> MImpl;
};

// Three independent texts; HasContent is true when any one of them is not empty, so clearing the
// description alone does not make the part empty while an abstract remains.
class TDescription {
public:
    TDescription();
    TDescription(const TDescription& other);
    TDescription& operator=(const TDescription& other);
    ~TDescription();

    void SetDescription(const TUnicode& value);
    TUnicode GetDescription() const;
    void SetTableOfContents(const TUnicode& value);
    TUnicode GetTableOfContents() const;
    void SetAbstract(const TUnicode& value);
    TUnicode GetAbstract() const;

    bool HasContent() const;

    DravonoImpl::TDescriptionImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TDescriptionImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TDescriptionImpl> MImpl;
};

// Mixes single dates, date lists, two ranges and one text. A date counts for HasContent only when
// it has a year, so a date given a time with SetTime but no year adds nothing; a range counts when
// its start or its end has a year.
class TResDescDates {
public:
    TResDescDates();
    TResDescDates(const TResDescDates& other);
    TResDescDates& operator=(const TResDescDates& other);
    ~TResDescDates();

    void SetDates(const TDateList& value);
    const TDateList& GetDates() const;
    void SetAcquired(const TDate& value);
    // The returned TDate is a copy: to add a time to the acquired date, get it, call SetTime on
    // the copy, then pass it back to SetAcquired.
    TDate GetAcquired() const;
    void SetAvailable(const TDateRange& value);
    TDateRange GetAvailable() const;
    void SetCreated(const TDate& value);
    TDate GetCreated() const;
    void SetCutOffDate(const TDate& value);
    TDate GetCutOffDate() const;
    void SetClosed(const TDate& value);
    TDate GetClosed() const;
    void SetAccepted(const TDate& value);
    TDate GetAccepted() const;
    void SetCopyrighted(const TDate& value);
    TDate GetCopyrighted() const;
    void SetSubmitted(const TDate& value);
    TDate GetSubmitted() const;
    void SetDeclared(const TDate& value);
    TDate GetDeclared() const;
    void SetIssued(const TDate& value);
    TDate GetIssued() const;
    // Modified holds any number of dates, unlike the single Created or Issued; a list of two dates
    // that both lack a year adds nothing to HasContent.
    void SetModified(const TDateList& value);
    const TDateList& GetModified() const;
    void SetNextVersionDue(const TDate& value);
    TDate GetNextVersionDue() const;
    // Stored as text, not as a date, so it counts as soon as the text is not empty, whatever it
    // says.
    void SetUpdatingFrequency(const TUnicode& value);
    TUnicode GetUpdatingFrequency() const;
    void SetValid(const TDateRange& value);
    TDateRange GetValid() const;

    bool HasContent() const;

    DravonoImpl::TResDescDatesImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TResDescDatesImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TResDescDatesImpl> MImpl;
};

// Three texts with no lists or dates; any one that is not empty makes HasContent true.
class TFormat {
public:
    TFormat();
    TFormat(const TFormat& other);
    TFormat& operator=(const TFormat& other);
    ~TFormat();

    void SetFormat(const TUnicode& value);
    TUnicode GetFormat() const;
    void SetFormatExtent(const TUnicode& value);
    TUnicode GetFormatExtent() const;
    void SetFormatMedium(const TUnicode& value);
    TUnicode GetFormatMedium() const;

    bool HasContent() const;

    DravonoImpl::TFormatImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TFormatImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TFormatImpl> MImpl;
};

// One list and four single texts. Example: Identifiers holding {"", ""} with every text empty
// gives HasContent false; setting only SystemID to a non-empty text makes it true.
class TIdentifiers {
public:
    TIdentifiers();
    TIdentifiers(const TIdentifiers& other);
    TIdentifiers& operator=(const TIdentifiers& other);
    ~TIdentifiers();

    void SetIdentifiers(const TStringList& value);
    const TStringList& GetIdentifiers() const;
    void SetBibliographicCitation(const TUnicode& value);
    TUnicode GetBibliographicCitation() const;
    void SetCaseID(const TUnicode& value);
    TUnicode GetCaseID() const;
    void SetFileplanID(const TUnicode& value);
    TUnicode GetFileplanID() const;
    void SetSystemID(const TUnicode& value);
    TUnicode GetSystemID() const;

    bool HasContent() const;

    DravonoImpl::TIdentifiersImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TIdentifiersImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TIdentifiersImpl> MImpl;
};

// Eighteen fields, sixteen of them lists and two of them texts; any one field with a value makes
// HasContent true.
class TRelations {
public:
    TRelations();
    TRelations(const TRelations& other);
    TRelations& operator=(const TRelations& other);
    ~TRelations();

    void SetRelations(const TStringList& value);
    const TStringList& GetRelations() const;
    void SetConformsTo(const TStringList& value);
    const TStringList& GetConformsTo() const;
    void SetHasFormat(const TStringList& value);
    const TStringList& GetHasFormat() const;
    void SetHasVersion(const TStringList& value);
    const TStringList& GetHasVersion() const;
    void SetHasPart(const TStringList& value);
    const TStringList& GetHasPart() const;
    void SetIsDefinedBy(const TStringList& value);
    const TStringList& GetIsDefinedBy() const;
    void SetIsFormatOf(const TStringList& value);
    const TStringList& GetIsFormatOf() const;
    void SetIsPartOf(const TStringList& value);
    const TStringList& GetIsPartOf() const;
    void SetIsReferencedBy(const TStringList& value);
    const TStringList& GetIsReferencedBy() const;
    void SetIsReplacedBy(const TStringList& value);
    const TStringList& GetIsReplacedBy() const;
    void SetIsRequiredBy(const TStringList& value);
    const TStringList& GetIsRequiredBy() const;
    void SetIsVersionOf(const TStringList& value);
    const TStringList& GetIsVersionOf() const;
    void SetProvidesDefinitionOf(const TStringList& value);
    const TStringList& GetProvidesDefinitionOf() const;
    // ReasonForRedaction and Redaction are the only single texts here; their getters return
    // copies, unlike the list getters around them, which return references.
    void SetReasonForRedaction(const TUnicode& value);
    TUnicode GetReasonForRedaction() const;
    void SetRedaction(const TUnicode& value);
    TUnicode GetRedaction() const;
    void SetReferences(const TStringList& value);
    const TStringList& GetReferences() const;
    void SetRequires(const TStringList& value);
    const TStringList& GetRequires() const;
    void SetReplaces(const TStringList& value);
    const TStringList& GetReplaces() const;

    bool HasContent() const;

    DravonoImpl::TRelationsImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TRelationsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TRelationsImpl> MImpl;
};

// Holds lists, single dates, one text and one set of periods. Example for HasContent: all lists
// empty and no dates, but periods holding one range with no start and an end that has a year,
// gives true, since a range counts when either end has a year.
class TCoverage {
public:
    TCoverage();
    TCoverage(const TCoverage& other);
    TCoverage& operator=(const TCoverage& other);
    ~TCoverage();

    void SetCoverage(const TStringList& value);
    const TStringList& GetCoverage() const;
    void SetSpatialCoverage(const TStringList& value);
    const TStringList& GetSpatialCoverage() const;
    void SetSpatialPostcode(const TStringList& value);
    const TStringList& GetSpatialPostcode() const;
    void SetSpatialLocation(const TStringList& value);
    const TStringList& GetSpatialLocation() const;
    void SetTemporalCoverage(const TStringList& value);
    const TStringList& GetTemporalCoverage() const;
    void SetTemporalBeginningDate(const TDate& value);
    TDate GetTemporalBeginningDate() const;
    void SetTemporalEndDate(const TDate& value);
    TDate GetTemporalEndDate() const;
    void SetTemporalDateCapturePeriods(const TDatePeriods& value);
    // Returned by reference, unlike the single dates beside it, which come back as copies.
    const TDatePeriods& GetTemporalDateCapturePeriods() const;
    void SetTemporalStatusOfStartDateOfCapture(const TUnicode& value);
    TUnicode GetTemporalStatusOfStartDateOfCapture() const;
    void SetTemporalStartDateOfCapture(const TDate& value);
    TDate GetTemporalStartDateOfCapture() const;
    void SetTemporalEndDateOfCapture(const TDate& value);
    TDate GetTemporalEndDateOfCapture() const;

    bool HasContent() const;

    DravonoImpl::TCoverageImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TCoverageImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TCoverageImpl> MImpl;
};

// Seven lists, six texts and four dates; HasContent is true as soon as one of them holds a value,
// so a part with nothing but a ProtectiveMarkingExpiryDate that has a year is not empty.
class TRights {
public:
    TRights();
    TRights(const TRights& other);
    TRights& operator=(const TRights& other);
    ~TRights();

    void SetRights(const TStringList& value);
    const TStringList& GetRights() const;
    void SetCopyright(const TStringList& value);
    const TStringList& GetCopyright() const;
    void SetCustodian(const TStringList& value);
    const TStringList& GetCustodian() const;
    void SetDescriptor(const TUnicode& value);
    TUnicode GetDescriptor() const;
    void SetEIRDisclosabilityIndicator(const TUnicode& value);
    TUnicode GetEIRDisclosabilityIndicator() const;
    void SetEIRExemption(const TUnicode& value);
    TUnicode GetEIRExemption() const;
    void SetFOIADisclosabilityIndicator(const TUnicode& value);
    TUnicode GetFOIADisclosabilityIndicator() const;
    void SetFOIAExemption(const TUnicode& value);
    TUnicode GetFOIAExemption() const;
    void SetFOIAReleaseDetails(const TStringList& value);
    const TStringList& GetFOIAReleaseDetails() const;
    void SetFOIAReleaseDate(const TDate& value);
    TDate GetFOIAReleaseDate() const;
    void SetGroupAccess(const TStringList& value);
    const TStringList& GetGroupAccess() const;
    void SetIndividualUserAccessList(const TStringList& value);
    const TStringList& GetIndividualUserAccessList() const;
    void SetLastFOIADisclosabilityReview(const TDate& value);
    TDate GetLastFOIADisclosabilityReview() const;
    void SetPreviousProtectiveMarking(const TStringList& value);
    const TStringList& GetPreviousProtectiveMarking() const;
    void SetProtectiveMarking(const TUnicode& value);
    TUnicode GetProtectiveMarking() const;
    void SetProtectiveMarkingChangeDate(const TDate& value);
    TDate GetProtectiveMarkingChangeDate() const;
    void SetProtectiveMarkingExpiryDate(const TDate& value);
    TDate GetProtectiveMarkingExpiryDate() const;

    bool HasContent() const;

    DravonoImpl::TRightsImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TRightsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TRightsImpl> MImpl;
};

// Two lists; a part whose lists hold only empty strings reports no content even though Count on
// them is above zero.
class TAddressees {
public:
    TAddressees();
    TAddressees(const TAddressees& other);
    TAddressees& operator=(const TAddressees& other);
    ~TAddressees();

    void SetAddressees(const TStringList& value);
    const TStringList& GetAddressees() const;
    void SetAddresseeCopies(const TStringList& value);
    const TStringList& GetAddresseeCopies() const;

    bool HasContent() const;

    DravonoImpl::TAddresseesImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TAddresseesImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TAddresseesImpl> MImpl;
};

// Three single texts, read and written as copies; HasContent needs only one of them to be
// non-empty.
class TAudience {
public:
    TAudience();
    TAudience(const TAudience& other);
    TAudience& operator=(const TAudience& other);
    ~TAudience();

    void SetAudience(const TUnicode& value);
    TUnicode GetAudience() const;
    void SetEducationLevel(const TUnicode& value);
    TUnicode GetEducationLevel() const;
    void SetMediator(const TUnicode& value);
    TUnicode GetMediator() const;

    bool HasContent() const;

    DravonoImpl::TAudienceImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TAudienceImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TAudienceImpl> MImpl;
};

// Three texts, each set and read on its own; HasContent needs one that is not empty.
class TLocations {
public:
    TLocations();
    TLocations(const TLocations& other);
    TLocations& operator=(const TLocations& other);
    ~TLocations();

    void SetLocation(const TUnicode& value);
    TUnicode GetLocation() const;
    void SetCurrentLocation(const TUnicode& value);
    TUnicode GetCurrentLocation() const;
    void SetHomeLocation(const TUnicode& value);
    TUnicode GetHomeLocation() const;

    bool HasContent() const;

    DravonoImpl::TLocationsImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TLocationsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TLocationsImpl> MImpl;
};

// Two texts; example: an empty Preservation with a non-empty OriginalFormat still gives HasContent
// true.
class TPreservation {
public:
    TPreservation();
    TPreservation(const TPreservation& other);
    TPreservation& operator=(const TPreservation& other);
    ~TPreservation();

    void SetPreservation(const TUnicode& value);
    TUnicode GetPreservation() const;
    void SetOriginalFormat(const TUnicode& value);
    TUnicode GetOriginalFormat() const;

    bool HasContent() const;

    DravonoImpl::TPreservationImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TPreservationImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TPreservationImpl> MImpl;
};

// Four lists; each getter hands back a reference, so read the list while the part is alive and
// copy it before changing it.
class TMandates {
public:
    TMandates();
    TMandates(const TMandates& other);
    TMandates& operator=(const TMandates& other);
    ~TMandates();

    void SetMandates(const TStringList& value);
    const TStringList& GetMandates() const;
    void SetAuthorisingStatute(const TStringList& value);
    const TStringList& GetAuthorisingStatute() const;
    void SetDataProtectionExemptCategory(const TStringList& value);
    const TStringList& GetDataProtectionExemptCategory() const;
    void SetPersonalDataAcquisitionPurpose(const TStringList& value);
    const TStringList& GetPersonalDataAcquisitionPurpose() const;

    bool HasContent() const;

    DravonoImpl::TMandatesImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TMandatesImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TMandatesImpl> MImpl;
};

// Nine texts, four dates and two lists. Its date fields follow the TDate rule, so a ReviewDate
// holding only a time leaves HasContent false when nothing else is set.
class TDisposal {
public:
    TDisposal();
    TDisposal(const TDisposal& other);
    TDisposal& operator=(const TDisposal& other);
    ~TDisposal();

    void SetDisposal(const TUnicode& value);
    TUnicode GetDisposal() const;
    void SetAutoRemoveDate(const TDate& value);
    TDate GetAutoRemoveDate() const;
    void SetAction(const TUnicode& value);
    TUnicode GetAction() const;
    void SetAuthorisedBy(const TStringList& value);
    const TStringList& GetAuthorisedBy() const;
    void SetComment(const TUnicode& value);
    TUnicode GetComment() const;
    void SetConditions(const TUnicode& value);
    TUnicode GetConditions() const;
    // This Date is the part's own disposal date, a TDate value from ResDescValues.h, not the
    // Utils::TDate that TDate::SetDate takes.
    void SetDate(const TDate& value);
    TDate GetDate() const;
    void SetDateOfLastReview(const TDate& value);
    TDate GetDateOfLastReview() const;
    void SetExportDestination(const TUnicode& value);
    TUnicode GetExportDestination() const;
    void SetExportStatus(const TUnicode& value);
    TUnicode GetExportStatus() const;
    void SetReviewDate(const TDate& value);
    TDate GetReviewDate() const;
    void SetReviewDetails(const TUnicode& value);
    TUnicode GetReviewDetails() const;
    void SetReviewerDetails(const TStringList& value);
    const TStringList& GetReviewerDetails() const;
    void SetScheduleID(const TUnicode& value);
    TUnicode GetScheduleID() const;
    void SetTimePeriod(const TUnicode& value);
    TUnicode GetTimePeriod() const;

    bool HasContent() const;

    DravonoImpl::TDisposalImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TDisposalImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TDisposalImpl> MImpl;
};

} // namespace Dravono
