/*
 * Checks the registry of resource description editors against a hand-built table of fields. Each
 * table row sets and reads its field directly, through the description's getters and setters and
 * the part's stored members. The test instead reads and writes through the editor found by ID,
 * picks the editor class from its kind number and casts to it. Seeds give every field a distinct
 * value, so an editor wired to the wrong member shows up as a mismatch. Further tests cover copies
 * of returned values, which writes mark the description as modified, ID lookup errors, sharing of
 * editors and the group and single-line flags tied to each kind.
 */
#include "templates/resdesc/ResDescTemplateEditItems.h"

#include "study/resources/ResDescPartsImpl.h"
#include "study/resources/ResDescValuesImpl.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionImpl.h"
#include "templates/resdesc/ResDescTemplatesError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ResDescTemplates;
using Dravono::TResourceDescription;
using namespace DravonoImpl;

// ------------------------------------------------------------ values
// Every field gets a value made from a seed, so that no two fields and no two
// seeds give equal values.

template <class T>
T Make(int seed);

// The text carries a line break, so a field that loses everything past the first line reads back
// differently.
template <>
TUnicode Make<TUnicode>(int seed) {
    return TUnicode("text " + std::to_string(seed) + "\nsecond line");
}

// The list has a repeated entry and an empty one, both printed by Show, so a read that drops
// duplicates or empties compares unequal.
template <>
Dravono::TStringList Make<Dravono::TStringList>(int seed) {
    Dravono::TStringList list;
    list.Add(TUnicode("entry " + std::to_string(seed)));
    list.Add(TUnicode(""));
    list.Add(TUnicode("entry " + std::to_string(seed)));
    return list;
}

// Seed 1000 gives year 2700, month 5, day 21 at 16:40. The year, 1700 plus the seed, keeps dates
// from distinct seeds apart, while month, day, hour and minute wrap with %.
template <>
Dravono::TDate Make<Dravono::TDate>(int seed) {
    Utils::TDate day;
    day.Set(1700 + seed, seed % 12 + 1, seed % 28 + 1);
    Dravono::TDate date;
    date.SetDate(day);
    date.SetTime(seed % 24, seed % 60);
    return date;
}

// Two dates from consecutive seeds, so both the entries and their order show in the compared
// string.
template <>
Dravono::TDateList Make<Dravono::TDateList>(int seed) {
    Dravono::TDateList list;
    list.Add(Make<Dravono::TDate>(seed));
    list.Add(Make<Dravono::TDate>(seed + 1));
    return list;
}

// The end uses seed + 2, so start and end differ and a swapped range reads back differently.
template <>
Dravono::TDateRange Make<Dravono::TDateRange>(int seed) {
    Dravono::TDateRange range;
    range.SetStart(Make<Dravono::TDate>(seed));
    range.SetEnd(Make<Dravono::TDate>(seed + 2));
    return range;
}

// The second range starts at seed + 3, after the first range's end at seed + 2.
template <>
Dravono::TDatePeriods Make<Dravono::TDatePeriods>(int seed) {
    Dravono::TDatePeriods periods;
    periods.Add(Make<Dravono::TDateRange>(seed));
    periods.Add(Make<Dravono::TDateRange>(seed + 3));
    return periods;
}

// Each Show overload turns a value into a string, so values of any type compare with EXPECT_EQ and
// print on failure. Lists keep a comma after every element, e.g. ['entry 4','','entry 4',] for
// seed 4.
std::string Show(const TUnicode& text) { return "'" + text.GetValue() + "'"; }

std::string Show(const Dravono::TStringList& list) {
    std::string text = "[";
    for (int i = 0; i < list.Count(); ++i)
        text += Show(list.Get(i)) + ",";
    return text + "]";
}

// A date shows as year-month-dayThours:minutes without padding, e.g. "1705-6-6T5:5" for seed 5.
std::string Show(const Dravono::TDate& date) {
    const Utils::TDate day = date.GetDate();
    return std::to_string(day.GetYear()) + "-" + std::to_string(day.GetMonth()) + "-" + std::to_string(day.GetDay()) +
           "T" + std::to_string(date.GetHours()) + ":" + std::to_string(date.GetMinutes());
}

std::string Show(const Dravono::TDateList& list) {
    std::string text = "[";
    for (int i = 0; i < list.Count(); ++i)
        text += Show(list.Get(i)) + ",";
    return text + "]";
}

std::string Show(const Dravono::TDateRange& range) { return Show(range.GetStart()) + "/" + Show(range.GetEnd()); }

std::string Show(const Dravono::TDatePeriods& periods) {
    std::string text = "[";
    for (int i = 0; i < periods.Count(); ++i)
        text += Show(periods.Get(i)) + ",";
    return text + "]";
}

// ------------------------------------------------------------ the field table
// Each row reaches its field on its own, through the part's stored members, so
// an editor wired to another field of the same type reads or writes the wrong
// member and the test sees it.

struct TField {
    // Registry key for the field, and the ID its editor must report.
    std::string ID;
    // Kind number the editor must report, one of the enum values below.
    int Kind;
    // Stores the seed's value into this field alone, without going through any editor.
    std::function<void(TResourceDescription&, int seed)> Put;
    // Shows the field's current value, again without going through any editor.
    std::function<std::string(const TResourceDescription&)> Read;
    // Shows the value Put stores for a seed, for comparison with Read or with an editor's read.
    std::function<std::string(int seed)> Expected;
};

// Builds a row for one member of a part. Put copies the part out of the description, assigns the
// member inside its implementation and hands the part back to the setter. Read fetches the part
// and shows the same member. The member pointer names one exact member, so two rows on the same
// part never touch each other's field.
template <class TPart, class TImpl, class TValue>
TField Part(const char* id, int kind, const TPart& (TResourceDescription::*get)() const,
            void (TResourceDescription::*set)(const TPart&), TValue TImpl::*member) {
    return {id, kind,
            [=](TResourceDescription& description, int seed) {
                TPart part = (description.*get)();
                part.GetImpl()->*member = Make<TValue>(seed);
                (description.*set)(part);
            },
            [=](const TResourceDescription& description) { return Show((description.*get)().GetImpl()->*member); },
            [](int seed) { return Show(Make<TValue>(seed)); }};
}

// Builds a row for a value the description stores directly. The getter may return a different type
// than the setter takes, and TValue alone picks the Make specialization.
template <class TResult, class TValue>
TField Whole(const char* id, int kind, TResult (TResourceDescription::*get)() const,
             void (TResourceDescription::*set)(const TValue&)) {
    return {id, kind, [=](TResourceDescription& description, int seed) { (description.*set)(Make<TValue>(seed)); },
            [=](const TResourceDescription& description) { return Show((description.*get)()); },
            [](int seed) { return Show(Make<TValue>(seed)); }};
}

using D = TResourceDescription;
// Kind numbers as GetKind reports them. They are also the case labels in ReadThrough, WriteThrough
// and RewriteThrough and the row index into the constants table of KindConstantsFollowTheKind.
enum { SL = 0, ML = 1, SLL = 2, MLL = 3, DATE = 4, DATES = 5, RANGE = 6, PERIODS = 7 };

// Built once, on the first call. A row's position is the seed it gets in the tests, so reordering
// rows changes seeds but not outcomes.
const std::vector<TField>& Fields() {
    static const std::vector<TField> fields = {
        Part("Titles_Title", SL, &D::GetTitles, &D::SetTitles, &TTitlesImpl::Title),
        Part("Titles_AlternativeTitles", SLL, &D::GetTitles, &D::SetTitles, &TTitlesImpl::AlternativeTitles),
        Whole("Creators", MLL, &D::GetCreators, &D::SetCreators),
        Part("Subjects_Subjects", MLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::Subjects),
        Part("Subjects_Categories", SLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::Categories),
        Part("Subjects_Keywords", SLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::Keywords),
        Part("Subjects_Persons", SLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::Persons),
        Part("Subjects_ProcessIdentifiers", SLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::ProcessIdentifiers),
        Part("Subjects_Programmes", SLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::Programmes),
        Part("Subjects_Projects", SLL, &D::GetSubjects, &D::SetSubjects, &TSubjectsImpl::Projects),
        Part("Description_Description", ML, &D::GetDescription, &D::SetDescription, &TDescriptionImpl::Description),
        Part("Description_TableOfContents", ML, &D::GetDescription, &D::SetDescription,
             &TDescriptionImpl::TableOfContents),
        Part("Description_Abstract", ML, &D::GetDescription, &D::SetDescription, &TDescriptionImpl::Abstract),
        Whole("Publishers", MLL, &D::GetPublishers, &D::SetPublishers),
        Whole("Contributors", MLL, &D::GetContributors, &D::SetContributors),
        Part("ResDescDates_Dates", DATES, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Dates),
        Part("ResDescDates_Acquired", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Acquired),
        Part("ResDescDates_Available", RANGE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Available),
        Part("ResDescDates_Created", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Created),
        Part("ResDescDates_CutOffDate", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::CutOffDate),
        Part("ResDescDates_Closed", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Closed),
        Part("ResDescDates_Accepted", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Accepted),
        Part("ResDescDates_Copyrighted", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Copyrighted),
        Part("ResDescDates_Submitted", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Submitted),
        Part("ResDescDates_Declared", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Declared),
        Part("ResDescDates_Issued", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Issued),
        Part("ResDescDates_Modified", DATES, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Modified),
        Part("ResDescDates_NextVersionDue", DATE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::NextVersionDue),
        Part("ResDescDates_UpdatingFrequency", SL, &D::GetDates, &D::SetDates, &TResDescDatesImpl::UpdatingFrequency),
        Part("ResDescDates_Valid", RANGE, &D::GetDates, &D::SetDates, &TResDescDatesImpl::Valid),
        Part("Format_Format", SL, &D::GetFormat, &D::SetFormat, &TFormatImpl::Format),
        Part("Format_FormatExtent", SL, &D::GetFormat, &D::SetFormat, &TFormatImpl::FormatExtent),
        Part("Format_FormatMedium", SL, &D::GetFormat, &D::SetFormat, &TFormatImpl::FormatMedium),
        Part("Identifiers_Identifiers", SLL, &D::GetIdentifiers, &D::SetIdentifiers, &TIdentifiersImpl::Identifiers),
        Part("Identifiers_BibliographicCitation", ML, &D::GetIdentifiers, &D::SetIdentifiers,
             &TIdentifiersImpl::BibliographicCitation),
        Part("Identifiers_CaseID", SL, &D::GetIdentifiers, &D::SetIdentifiers, &TIdentifiersImpl::CaseID),
        Part("Identifiers_FileplanID", SL, &D::GetIdentifiers, &D::SetIdentifiers, &TIdentifiersImpl::FileplanID),
        Part("Identifiers_SystemID", SL, &D::GetIdentifiers, &D::SetIdentifiers, &TIdentifiersImpl::SystemID),
        Whole("Sources", MLL, &D::GetSources, &D::SetSources),
        Whole("Languages", SLL, &D::GetLanguages, &D::SetLanguages),
        Part("Relations_Relations", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::Relations),
        Part("Relations_ConformsTo", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::ConformsTo),
        Part("Relations_HasFormat", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::HasFormat),
        Part("Relations_HasVersion", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::HasVersion),
        Part("Relations_HasPart", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::HasPart),
        Part("Relations_IsDefinedBy", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsDefinedBy),
        Part("Relations_IsFormatOf", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsFormatOf),
        Part("Relations_IsPartOf", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsPartOf),
        Part("Relations_IsReferencedBy", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsReferencedBy),
        Part("Relations_IsReplacedBy", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsReplacedBy),
        Part("Relations_IsRequiredBy", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsRequiredBy),
        Part("Relations_IsVersionOf", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::IsVersionOf),
        Part("Relations_ProvidesDefinitionOf", SLL, &D::GetRelations, &D::SetRelations,
             &TRelationsImpl::ProvidesDefinitionOf),
        Part("Relations_ReasonForRedaction", ML, &D::GetRelations, &D::SetRelations,
             &TRelationsImpl::ReasonForRedaction),
        Part("Relations_Redaction", SL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::Redaction),
        Part("Relations_References", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::References),
        Part("Relations_Requires", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::Requires),
        Part("Relations_Replaces", SLL, &D::GetRelations, &D::SetRelations, &TRelationsImpl::Replaces),
        Part("Coverage_Coverage", MLL, &D::GetCoverage, &D::SetCoverage, &TCoverageImpl::Coverage),
        Part("Coverage_SpatialCoverage", MLL, &D::GetCoverage, &D::SetCoverage, &TCoverageImpl::SpatialCoverage),
        Part("Coverage_SpatialPostcode", SLL, &D::GetCoverage, &D::SetCoverage, &TCoverageImpl::SpatialPostcode),
        Part("Coverage_SpatialLocation", MLL, &D::GetCoverage, &D::SetCoverage, &TCoverageImpl::SpatialLocation),
        Part("Coverage_TemporalCoverage", MLL, &D::GetCoverage, &D::SetCoverage, &TCoverageImpl::TemporalCoverage),
        Part("Coverage_TemporalBeginningDate", DATE, &D::GetCoverage, &D::SetCoverage,
             &TCoverageImpl::TemporalBeginningDate),
        Part("Coverage_TemporalEndDate", DATE, &D::GetCoverage, &D::SetCoverage, &TCoverageImpl::TemporalEndDate),
        Part("Coverage_TemporalDateCapturePeriods", PERIODS, &D::GetCoverage, &D::SetCoverage,
             &TCoverageImpl::TemporalDateCapturePeriods),
        Part("Coverage_TemporalStatusOfStartDateOfCapture", SL, &D::GetCoverage, &D::SetCoverage,
             &TCoverageImpl::TemporalStatusOfStartDateOfCapture),
        Part("Coverage_TemporalStartDateOfCapture", DATE, &D::GetCoverage, &D::SetCoverage,
             &TCoverageImpl::TemporalStartDateOfCapture),
        Part("Coverage_TemporalEndDateOfCapture", DATE, &D::GetCoverage, &D::SetCoverage,
             &TCoverageImpl::TemporalEndDateOfCapture),
        Part("Rights_Rights", MLL, &D::GetRights, &D::SetRights, &TRightsImpl::Rights),
        Part("Rights_Copyright", MLL, &D::GetRights, &D::SetRights, &TRightsImpl::Copyright),
        Part("Rights_Custodian", MLL, &D::GetRights, &D::SetRights, &TRightsImpl::Custodian),
        Part("Rights_Descriptor", SL, &D::GetRights, &D::SetRights, &TRightsImpl::Descriptor),
        Part("Rights_EIRDisclosabilityIndicator", SL, &D::GetRights, &D::SetRights,
             &TRightsImpl::EIRDisclosabilityIndicator),
        Part("Rights_EIRExemption", SL, &D::GetRights, &D::SetRights, &TRightsImpl::EIRExemption),
        Part("Rights_FOIADisclosabilityIndicator", SL, &D::GetRights, &D::SetRights,
             &TRightsImpl::FOIADisclosabilityIndicator),
        Part("Rights_FOIAExemption", SL, &D::GetRights, &D::SetRights, &TRightsImpl::FOIAExemption),
        Part("Rights_FOIAReleaseDetails", MLL, &D::GetRights, &D::SetRights, &TRightsImpl::FOIAReleaseDetails),
        Part("Rights_FOIAReleaseDate", DATE, &D::GetRights, &D::SetRights, &TRightsImpl::FOIAReleaseDate),
        Part("Rights_GroupAccess", SLL, &D::GetRights, &D::SetRights, &TRightsImpl::GroupAccess),
        Part("Rights_IndividualUserAccessList", MLL, &D::GetRights, &D::SetRights,
             &TRightsImpl::IndividualUserAccessList),
        Part("Rights_LastFOIADisclosabilityReview", DATE, &D::GetRights, &D::SetRights,
             &TRightsImpl::LastFOIADisclosabilityReview),
        Part("Rights_PreviousProtectiveMarking", MLL, &D::GetRights, &D::SetRights,
             &TRightsImpl::PreviousProtectiveMarking),
        Part("Rights_ProtectiveMarking", ML, &D::GetRights, &D::SetRights, &TRightsImpl::ProtectiveMarking),
        Part("Rights_ProtectiveMarkingChangeDate", DATE, &D::GetRights, &D::SetRights,
             &TRightsImpl::ProtectiveMarkingChangeDate),
        Part("Rights_ProtectiveMarkingExpiryDate", DATE, &D::GetRights, &D::SetRights,
             &TRightsImpl::ProtectiveMarkingExpiryDate),
        Whole("Accessibility", ML, &D::GetAccessibility, &D::SetAccessibility),
        Part("Addressees_Addressees", MLL, &D::GetAddressees, &D::SetAddressees, &TAddresseesImpl::Addressees),
        Part("Addressees_AddresseeCopies", MLL, &D::GetAddressees, &D::SetAddressees,
             &TAddresseesImpl::AddresseeCopies),
        Whole("Aggregation", SL, &D::GetAggregation, &D::SetAggregation),
        Part("Audience_Audience", ML, &D::GetAudience, &D::SetAudience, &TAudienceImpl::Audience),
        Part("Audience_EducationLevel", ML, &D::GetAudience, &D::SetAudience, &TAudienceImpl::EducationLevel),
        Part("Audience_Mediator", ML, &D::GetAudience, &D::SetAudience, &TAudienceImpl::Mediator),
        Whole("Status", ML, &D::GetStatus, &D::SetStatus),
        Whole("Types", SLL, &D::GetTypes, &D::SetTypes),
        Part("Locations_Location", ML, &D::GetLocations, &D::SetLocations, &TLocationsImpl::Location),
        Part("Locations_CurrentLocation", ML, &D::GetLocations, &D::SetLocations, &TLocationsImpl::CurrentLocation),
        Part("Locations_HomeLocation", ML, &D::GetLocations, &D::SetLocations, &TLocationsImpl::HomeLocation),
        Part("Preservation_Preservation", ML, &D::GetPreservation, &D::SetPreservation,
             &TPreservationImpl::Preservation),
        Part("Preservation_OriginalFormat", SL, &D::GetPreservation, &D::SetPreservation,
             &TPreservationImpl::OriginalFormat),
        Part("Mandates_Mandates", MLL, &D::GetMandates, &D::SetMandates, &TMandatesImpl::Mandates),
        Part("Mandates_AuthorisingStatute", MLL, &D::GetMandates, &D::SetMandates, &TMandatesImpl::AuthorisingStatute),
        Part("Mandates_DataProtectionExemptCategory", MLL, &D::GetMandates, &D::SetMandates,
             &TMandatesImpl::DataProtectionExemptCategory),
        Part("Mandates_PersonalDataAcquisitionPurpose", MLL, &D::GetMandates, &D::SetMandates,
             &TMandatesImpl::PersonalDataAcquisitionPurpose),
        Part("Disposal_Disposal", ML, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::Disposal),
        Part("Disposal_AutoRemoveDate", DATE, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::AutoRemoveDate),
        Part("Disposal_Action", ML, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::Action),
        Part("Disposal_AuthorisedBy", MLL, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::AuthorisedBy),
        Part("Disposal_Comment", ML, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::Comment),
        Part("Disposal_Conditions", ML, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::Conditions),
        Part("Disposal_Date", DATE, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::Date),
        Part("Disposal_DateOfLastReview", DATE, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::DateOfLastReview),
        Part("Disposal_ExportDestination", ML, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::ExportDestination),
        Part("Disposal_ExportStatus", SL, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::ExportStatus),
        Part("Disposal_ReviewDate", DATE, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::ReviewDate),
        Part("Disposal_ReviewDetails", ML, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::ReviewDetails),
        Part("Disposal_ReviewerDetails", MLL, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::ReviewerDetails),
        Part("Disposal_ScheduleID", SL, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::ScheduleID),
        Part("Disposal_TimePeriod", SL, &D::GetDisposal, &D::SetDisposal, &TDisposalImpl::TimePeriod),
    };
    return fields;
}

// ------------------------------------------------------------ through the editors

template <class TKind>
std::string ReadAs(const TItemEdit& edit, TResDescPointer description) {
    // A pointer cast is used so that an editor of the wrong class gives a readable string, which
    // then fails the comparison, instead of throwing.
    const auto* kind = dynamic_cast<const TKind*>(&edit);
    return kind ? Show(kind->GetValue(description)) : "not a " + std::string(typeid(TKind).name());
}

template <class TKind>
void WriteAs(const TItemEdit& edit, TResDescPointer description, int seed) {
    // The reference cast throws std::bad_cast on a mismatched class, and TKind::TValue picks which
    // Make specialization builds the value.
    dynamic_cast<const TKind&>(edit).SetValue(description, Make<typename TKind::TValue>(seed));
}

std::string ReadThrough(const TItemEdit& edit, TResDescPointer description) {
    // Kinds 0 to 7 match the enum above. Any other number comes back as text, so an editor
    // reporting an unknown kind fails the comparison.
    switch (edit.GetKind()) {
    case 0: return ReadAs<TSingleLineEdit>(edit, description);
    case 1: return ReadAs<TMultiLineEdit>(edit, description);
    case 2: return ReadAs<TSingleLineListEdit>(edit, description);
    case 3: return ReadAs<TMultiLineListEdit>(edit, description);
    case 4: return ReadAs<TDateEdit>(edit, description);
    case 5: return ReadAs<TDateListEdit>(edit, description);
    case 6: return ReadAs<TDateRangeEdit>(edit, description);
    case 7: return ReadAs<TDatePeriodsEdit>(edit, description);
    }
    return "kind " + std::to_string(edit.GetKind());
}

void WriteThrough(const TItemEdit& edit, TResDescPointer description, int seed) {
    // An unknown kind writes nothing, which the checks that follow the write then report as an
    // unchanged field.
    switch (edit.GetKind()) {
    case 0: return WriteAs<TSingleLineEdit>(edit, description, seed);
    case 1: return WriteAs<TMultiLineEdit>(edit, description, seed);
    case 2: return WriteAs<TSingleLineListEdit>(edit, description, seed);
    case 3: return WriteAs<TMultiLineListEdit>(edit, description, seed);
    case 4: return WriteAs<TDateEdit>(edit, description, seed);
    case 5: return WriteAs<TDateListEdit>(edit, description, seed);
    case 6: return WriteAs<TDateRangeEdit>(edit, description, seed);
    case 7: return WriteAs<TDatePeriodsEdit>(edit, description, seed);
    }
}

// Writes the value that the field already holds.
template <class TKind>
void RewriteAs(const TItemEdit& edit, TResDescPointer description) {
    // Reading and writing through the same editor keeps the value, so any change to the modified
    // flag comes from the write alone.
    const auto& kind = dynamic_cast<const TKind&>(edit);
    kind.SetValue(description, kind.GetValue(description));
}

void RewriteThrough(const TItemEdit& edit, TResDescPointer description) {
    switch (edit.GetKind()) {
    case 0: return RewriteAs<TSingleLineEdit>(edit, description);
    case 1: return RewriteAs<TMultiLineEdit>(edit, description);
    case 2: return RewriteAs<TSingleLineListEdit>(edit, description);
    case 3: return RewriteAs<TMultiLineListEdit>(edit, description);
    }
    // Reached only for kinds 4 to 7. FAIL records a fatal failure and returns from this function.
    FAIL() << "a text or list field is expected";
}

class ResDescEditItems : public ::testing::Test {
public:
    // Each test gets a new description and a new registry.
    ResDescEditItems() { MOwner.SetPointer(new TResourceDescription); }

    TResourceDescription& Description() { return *MOwner; }
    // Reads the flag from the description's implementation; ClearModified resets it.
    bool IsModified() const { return MOwner->GetImpl()->IsModified(); }

    // Held in a unique_ptr so that a test can destroy the registry early with reset.
    std::unique_ptr<TItemEditManager> MRegistry{CreateItemEditManager()};
    TResDescPointer MOwner;
};

TEST_F(ResDescEditItems, RegistryHoldsExactlyTheFieldsWithTheirKinds) {
    std::set<std::string> expected;
    for (const TField& field : Fields()) {
        expected.insert(field.ID);
        // ASSERT stops at the first missing ID, since Get throws for an unknown ID.
        ASSERT_TRUE(MRegistry->Contains(field.ID)) << field.ID;
        TSharedItemEdit edit = MRegistry->Get(field.ID);
        EXPECT_EQ(edit->GetID(), field.ID);
        EXPECT_EQ(edit->GetKind(), field.Kind) << field.ID;
    }
    // The set drops duplicates, so 119 here means the table holds no repeated ID. The registry's
    // count and ID set must then match the table exactly.
    EXPECT_EQ(expected.size(), 119u);
    EXPECT_EQ(MRegistry->Count(), 119);
    const std::vector<std::string> ids = MRegistry->IDs();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), expected);
}

// Every field holds a value of its own; each editor must read exactly its own
// field, and writing through it must change that field and no other.
TEST_F(ResDescEditItems, EveryEditorReadsAndWritesExactlyItsOwnField) {
    const std::vector<TField>& fields = Fields();
    const int count = static_cast<int>(fields.size());
    // Field i gets seed i, so all fields start with distinct values.
    for (int i = 0; i < count; ++i)
        fields[i].Put(Description(), i);
    for (int i = 0; i < count; ++i) {
        TSharedItemEdit edit = MRegistry->Get(fields[i].ID);
        // operator->() on the shared holder yields the editor's address, and dereferencing it
        // gives the reference the helpers take.
        EXPECT_EQ(ReadThrough(*edit.operator->(), MOwner), fields[i].Expected(i)) << fields[i].ID;
    }
    for (int i = 0; i < count; ++i) {
        TSharedItemEdit edit = MRegistry->Get(fields[i].ID);
        // Seeds from 1000 up never collide with the starting seeds 0 to 118.
        WriteThrough(*edit.operator->(), MOwner, 1000 + i);
        // Every field is checked after each write, and only field i may show seed 1000 + i. For
        // example, writing field 3 must leave field 4 showing seed 4.
        for (int j = 0; j < count; ++j)
            ASSERT_EQ(fields[j].Read(Description()), fields[j].Expected(j == i ? 1000 + i : j))
                << "writing " << fields[i].ID << " reached " << fields[j].ID;
        // Restores field i to seed i. Without it, the next round would find field i at 1000 + i
        // where seed i is expected.
        fields[i].Put(Description(), i);
    }
}

TEST_F(ResDescEditItems, ValuesAreCopiesAndWritesMarkTheDescriptionAsTheSettersDo) {
    // Subjects_Keywords is a list field, so its editor is cast to TSingleLineListEdit to reach the
    // typed GetValue.
    const auto& keywords = dynamic_cast<const TSingleLineListEdit&>(*MRegistry->Get("Subjects_Keywords").operator->());
    Dravono::TStringList value = keywords.GetValue(MOwner);
    EXPECT_EQ(value.Count(), 0);
    value.Add(TUnicode("changed"));
    EXPECT_EQ(keywords.GetValue(MOwner).Count(), 0) << "changing the returned value leaves the description alone";

    // A part or list is stored again even when equal; the three texts held by
    // the description itself are stored only when they differ.
    for (int i = 0; i < static_cast<int>(Fields().size()); ++i)
        Fields()[i].Put(Description(), i);
    // The bool is whether rewriting an unchanged value must mark the description as modified.
    const std::pair<const char*, bool> writes[] = {
        {"Subjects_Keywords", true}, {"Creators", true},     {"Types", true},
        {"Accessibility", false},    {"Aggregation", false}, {"Status", false},
    };
    for (const auto& [id, marks] : writes) {
        const TItemEdit& edit = *MRegistry->Get(id).operator->();
        // The flag is cleared before each row so that each expectation reflects only that row's
        // rewrite.
        Description().ClearModified();
        const std::string before = ReadThrough(edit, MOwner);
        RewriteThrough(edit, MOwner);
        // The rewrite must also leave the value itself unchanged.
        EXPECT_EQ(ReadThrough(edit, MOwner), before) << id;
        EXPECT_EQ(IsModified(), marks) << id;
    }
}

TEST_F(ResDescEditItems, RegistryRefusesUnknownAndRepeatedIDs) {
    // Returns the ETemplatesError message, or an empty string when nothing throws.
    auto errorOf = [](auto f) -> std::string {
        try {
            f();
        } catch (const ETemplatesError& e) {
            return e.what();
        }
        return "";
    };
    // IDs are matched case-sensitively, and the empty ID is not registered.
    EXPECT_FALSE(MRegistry->Contains("titles_title"));
    EXPECT_FALSE(MRegistry->Contains(""));
    EXPECT_EQ(errorOf([&] { MRegistry->Get("titles_title"); }), "There is no edit item with ID='titles_title'.");
    EXPECT_EQ(errorOf([&] { MRegistry->Get(""); }), "There is no edit item with ID=''.");

    TSharedItemEdit first = MRegistry->Get("Titles_Title");
    std::unique_ptr<TItemEditManager> other(CreateItemEditManager());
    // An editor taken from another registry cannot be installed under an ID already present, and
    // the next check shows the original editor stays in place.
    EXPECT_EQ(errorOf([&] { MRegistry->Install(other->Get("Titles_Title")); }),
              "An edit item with ID='Titles_Title' already exists.");
    EXPECT_EQ(MRegistry->Get("Titles_Title").operator->(), first.operator->());
    // A new registry builds its own editor objects rather than sharing the first registry's.
    EXPECT_NE(other->Get("Titles_Title").operator->(), first.operator->()) << "two registries share no editor";

    // A holder keeps its editor usable after the registry is gone.
    MRegistry.reset();
    // Destroying the registry must leave the editor reachable through the holder taken earlier.
    EXPECT_EQ(first->GetID(), "Titles_Title");
}

TEST_F(ResDescEditItems, KindConstantsFollowTheKind) {
    // Each row is {kind, group, single-line flag}, indexed by kind; e.g. kind 6 must report group
    // 4 and single-line true. The first element only documents the index.
    const std::tuple<int, int, bool> constants[] = {{0, 2, true}, {1, 3, false}, {2, 7, false}, {3, 7, false},
                                                    {4, 2, true}, {5, 7, false}, {6, 4, true},  {7, 7, false}};
    for (const std::string& id : MRegistry->IDs()) {
        TSharedItemEdit edit = MRegistry->Get(id);
        // Indexing by GetKind relies on every registered kind being 0 to 7, which the first
        // registry test checks against the table.
        const auto& [kind, group, singleLine] = constants[edit->GetKind()];
        EXPECT_EQ(edit->GetKindGroup(), group) << id;
        EXPECT_EQ(edit->IsSingleLine(), singleLine) << id;
        (void)kind;
    }
}

} // namespace
