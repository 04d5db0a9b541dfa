/*
 * Converts a resource description to and from its XML element, keeping any XML this code does not
 * read so that it survives a read followed by a write. Reading checks the root name and Version,
 * takes ID, resource type and URI or file from attributes, and fills each part from a table of
 * field rules whose member pointers pick a ReadField overload through std::visit; writing walks
 * the same tables with WriteField. After reading, UnknownContentOf removes everything the reader
 * consumed and the rest is stored on the implementation. Writing starts from a clone of that
 * leftover, and TRootWriter puts each container's kept children ahead of the newly written fields,
 * dropping containers left empty.
 */
#include "study/resources/ResourceDescriptionIO.h"

#include "foundation/Date.h"
#include "foundation/Shell.h"
#include "foundation/StringUtils.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlUtils.h"
#include "study/resources/ResDescPartsImpl.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionImpl.h"
#include "study/XMLIO.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace Dravono::ResourceDescriptionIO {

namespace {

using DravonoImpl::AttributeText;
using DravonoImpl::IsNamed;

// Only these exact strings pass the version check in ReadResourceDescription; writing always
// stamps CurrentVersion, whichever of these was read.
const char* const AcceptedVersions[] = {"1.00", "1.01", "1.02"};
const char* const RootElementName = "ResourceDescription";

// Never returns, so a failing branch can call it without a return after it.
[[noreturn]] void ParseError(const std::string& message) {
    throw EParseError(EXCEPTION_INFO("ParseError", message));
}

// How a field is stored: FOLDED texts have their line breaks folded when
// read; a BARE date or date list puts its "Date" elements straight into the
// part element instead of into an element of its own.
enum TFlags { KEPT = 0, FOLDED = 1, BARE = 2 };

// One rule ties an element name and flags to a member of a part's implementation struct; the
// variant's alternative decides whether that member is read and written as a text, a text list, a
// date, a date list, a range or a list of ranges.
template <class TImpl>
struct TFieldRule {
    // For a list field this is the repeated item name, not a wrapper. For a BARE date or date
    // list, reading and writing use "Date" and ignore this name, yet it is still collected by
    // ElementNames, so direct "Date" children of the part are stripped from the unknown content.
    const char* Element;
    // FOLDED only affects texts and text lists, through Fold; BARE only affects dates and date
    // lists.
    TFlags Flags;
    std::variant<TUnicode TImpl::*, TStringList TImpl::*, TDate TImpl::*, TDateList TImpl::*, TDateRange TImpl::*,
                 TDatePeriods TImpl::*>
        Member;
};

// The fields of each part in the order of the XML form. A list field names
// its item element.
const TFieldRule<DravonoImpl::TTitlesImpl> TitlesFields[] = {
    {"Title", FOLDED, &DravonoImpl::TTitlesImpl::Title},
    {"AlternativeTitle", FOLDED, &DravonoImpl::TTitlesImpl::AlternativeTitles},
};

// Subject entries keep their line breaks while the other subject lists fold them.
const TFieldRule<DravonoImpl::TSubjectsImpl> SubjectsFields[] = {
    {"Subject", KEPT, &DravonoImpl::TSubjectsImpl::Subjects},
    {"Category", FOLDED, &DravonoImpl::TSubjectsImpl::Categories},
    {"Keyword", FOLDED, &DravonoImpl::TSubjectsImpl::Keywords},
    {"Person", FOLDED, &DravonoImpl::TSubjectsImpl::Persons},
    {"ProcessIdentifier", FOLDED, &DravonoImpl::TSubjectsImpl::ProcessIdentifiers},
    {"Programme", FOLDED, &DravonoImpl::TSubjectsImpl::Programmes},
    {"Project", FOLDED, &DravonoImpl::TSubjectsImpl::Projects},
};

const TFieldRule<DravonoImpl::TDescriptionImpl> DescriptionFields[] = {
    {"Text", KEPT, &DravonoImpl::TDescriptionImpl::Description},
    {"TableOfContents", KEPT, &DravonoImpl::TDescriptionImpl::TableOfContents},
    {"Abstract", KEPT, &DravonoImpl::TDescriptionImpl::Abstract},
};

// The BARE list puts its "Date" elements straight into the Dates part; each named date field below
// wraps its own "Date" child, so ReadDates, which looks only at direct children, does not pick
// those up.
const TFieldRule<DravonoImpl::TResDescDatesImpl> ResDescDatesFields[] = {
    {"Date", BARE, &DravonoImpl::TResDescDatesImpl::Dates},
    {"DateAcquired", KEPT, &DravonoImpl::TResDescDatesImpl::Acquired},
    {"DateAvailable", KEPT, &DravonoImpl::TResDescDatesImpl::Available},
    {"DateCreated", KEPT, &DravonoImpl::TResDescDatesImpl::Created},
    {"CutOffDate", KEPT, &DravonoImpl::TResDescDatesImpl::CutOffDate},
    {"DateClosed", KEPT, &DravonoImpl::TResDescDatesImpl::Closed},
    {"DateAccepted", KEPT, &DravonoImpl::TResDescDatesImpl::Accepted},
    {"DateCopyrighted", KEPT, &DravonoImpl::TResDescDatesImpl::Copyrighted},
    {"DateSubmitted", KEPT, &DravonoImpl::TResDescDatesImpl::Submitted},
    {"DateDeclared", KEPT, &DravonoImpl::TResDescDatesImpl::Declared},
    {"DateIssued", KEPT, &DravonoImpl::TResDescDatesImpl::Issued},
    {"DateModified", KEPT, &DravonoImpl::TResDescDatesImpl::Modified},
    {"NextVersionDue", KEPT, &DravonoImpl::TResDescDatesImpl::NextVersionDue},
    {"UpdatingFrequency", FOLDED, &DravonoImpl::TResDescDatesImpl::UpdatingFrequency},
    {"DateValid", KEPT, &DravonoImpl::TResDescDatesImpl::Valid},
};

const TFieldRule<DravonoImpl::TFormatImpl> FormatFields[] = {
    {"Text", FOLDED, &DravonoImpl::TFormatImpl::Format},
    {"FormatExtent", FOLDED, &DravonoImpl::TFormatImpl::FormatExtent},
    {"FormatMedium", FOLDED, &DravonoImpl::TFormatImpl::FormatMedium},
};

const TFieldRule<DravonoImpl::TIdentifiersImpl> IdentifiersFields[] = {
    {"Identifier", FOLDED, &DravonoImpl::TIdentifiersImpl::Identifiers},
    {"BibliographicCitation", KEPT, &DravonoImpl::TIdentifiersImpl::BibliographicCitation},
    {"CaseID", FOLDED, &DravonoImpl::TIdentifiersImpl::CaseID},
    {"FileplanID", FOLDED, &DravonoImpl::TIdentifiersImpl::FileplanID},
    {"SystemID", FOLDED, &DravonoImpl::TIdentifiersImpl::SystemID},
};

const TFieldRule<DravonoImpl::TRelationsImpl> RelationsFields[] = {
    {"Relation", FOLDED, &DravonoImpl::TRelationsImpl::Relations},
    {"ConformsTo", FOLDED, &DravonoImpl::TRelationsImpl::ConformsTo},
    {"HasFormat", FOLDED, &DravonoImpl::TRelationsImpl::HasFormat},
    {"HasVersion", FOLDED, &DravonoImpl::TRelationsImpl::HasVersion},
    {"HasPart", FOLDED, &DravonoImpl::TRelationsImpl::HasPart},
    {"IsDefinedBy", FOLDED, &DravonoImpl::TRelationsImpl::IsDefinedBy},
    {"IsFormatOf", FOLDED, &DravonoImpl::TRelationsImpl::IsFormatOf},
    {"IsPartOf", FOLDED, &DravonoImpl::TRelationsImpl::IsPartOf},
    {"IsReferencedBy", FOLDED, &DravonoImpl::TRelationsImpl::IsReferencedBy},
    {"IsReplacedBy", FOLDED, &DravonoImpl::TRelationsImpl::IsReplacedBy},
    {"IsRequiredBy", FOLDED, &DravonoImpl::TRelationsImpl::IsRequiredBy},
    {"IsVersionOf", FOLDED, &DravonoImpl::TRelationsImpl::IsVersionOf},
    {"ProvidesDefinitionOf", FOLDED, &DravonoImpl::TRelationsImpl::ProvidesDefinitionOf},
    {"ReasonForRedaction", KEPT, &DravonoImpl::TRelationsImpl::ReasonForRedaction},
    {"Redaction", FOLDED, &DravonoImpl::TRelationsImpl::Redaction},
    {"References", FOLDED, &DravonoImpl::TRelationsImpl::References},
    {"Requires", FOLDED, &DravonoImpl::TRelationsImpl::Requires},
    {"Replaces", FOLDED, &DravonoImpl::TRelationsImpl::Replaces},
};

const TFieldRule<DravonoImpl::TCoverageImpl> CoverageFields[] = {
    {"Text", KEPT, &DravonoImpl::TCoverageImpl::Coverage},
    {"SpatialCoverage", KEPT, &DravonoImpl::TCoverageImpl::SpatialCoverage},
    {"SpatialPostcode", FOLDED, &DravonoImpl::TCoverageImpl::SpatialPostcode},
    {"SpatialLocation", KEPT, &DravonoImpl::TCoverageImpl::SpatialLocation},
    {"TemporalCoverage", KEPT, &DravonoImpl::TCoverageImpl::TemporalCoverage},
    {"TemporalBeginningDate", KEPT, &DravonoImpl::TCoverageImpl::TemporalBeginningDate},
    {"TemporalEndDate", KEPT, &DravonoImpl::TCoverageImpl::TemporalEndDate},
    {"TemporalDateCapturePeriods", KEPT, &DravonoImpl::TCoverageImpl::TemporalDateCapturePeriods},
    {"TemporalStatusOfStartDateOfCapture", FOLDED, &DravonoImpl::TCoverageImpl::TemporalStatusOfStartDateOfCapture},
    {"TemporalStartDateOfCapture", KEPT, &DravonoImpl::TCoverageImpl::TemporalStartDateOfCapture},
    {"TemporalEndDateOfCapture", KEPT, &DravonoImpl::TCoverageImpl::TemporalEndDateOfCapture},
};

const TFieldRule<DravonoImpl::TRightsImpl> RightsFields[] = {
    {"Text", KEPT, &DravonoImpl::TRightsImpl::Rights},
    {"Copyright", KEPT, &DravonoImpl::TRightsImpl::Copyright},
    {"Custodian", KEPT, &DravonoImpl::TRightsImpl::Custodian},
    {"Descriptor", FOLDED, &DravonoImpl::TRightsImpl::Descriptor},
    {"EIRDisclosabilityIndicator", FOLDED, &DravonoImpl::TRightsImpl::EIRDisclosabilityIndicator},
    {"EIRExemption", FOLDED, &DravonoImpl::TRightsImpl::EIRExemption},
    {"FOIADisclosabilityIndicator", FOLDED, &DravonoImpl::TRightsImpl::FOIADisclosabilityIndicator},
    {"FOIAExemption", FOLDED, &DravonoImpl::TRightsImpl::FOIAExemption},
    {"FOIAReleaseDetails", KEPT, &DravonoImpl::TRightsImpl::FOIAReleaseDetails},
    {"FOIAReleaseDate", KEPT, &DravonoImpl::TRightsImpl::FOIAReleaseDate},
    {"GroupAccess", FOLDED, &DravonoImpl::TRightsImpl::GroupAccess},
    {"IndividualUserAccess", KEPT, &DravonoImpl::TRightsImpl::IndividualUserAccessList},
    {"LastFOIADisclosabilityReview", KEPT, &DravonoImpl::TRightsImpl::LastFOIADisclosabilityReview},
    {"PreviousProtectiveMarking", KEPT, &DravonoImpl::TRightsImpl::PreviousProtectiveMarking},
    {"ProtectiveMarking", KEPT, &DravonoImpl::TRightsImpl::ProtectiveMarking},
    {"ProtectiveMarkingChangeDate", KEPT, &DravonoImpl::TRightsImpl::ProtectiveMarkingChangeDate},
    {"ProtectiveMarkingExpiryDate", KEPT, &DravonoImpl::TRightsImpl::ProtectiveMarkingExpiryDate},
};

const TFieldRule<DravonoImpl::TAddresseesImpl> AddresseesFields[] = {
    {"Addressee", KEPT, &DravonoImpl::TAddresseesImpl::Addressees},
    {"AddresseeCopy", KEPT, &DravonoImpl::TAddresseesImpl::AddresseeCopies},
};

const TFieldRule<DravonoImpl::TAudienceImpl> AudienceFields[] = {
    {"Text", KEPT, &DravonoImpl::TAudienceImpl::Audience},
    {"EducationLevel", KEPT, &DravonoImpl::TAudienceImpl::EducationLevel},
    {"Mediator", KEPT, &DravonoImpl::TAudienceImpl::Mediator},
};

const TFieldRule<DravonoImpl::TLocationsImpl> LocationsFields[] = {
    {"Location", KEPT, &DravonoImpl::TLocationsImpl::Location},
    {"CurrentLocation", KEPT, &DravonoImpl::TLocationsImpl::CurrentLocation},
    {"HomeLocation", KEPT, &DravonoImpl::TLocationsImpl::HomeLocation},
};

const TFieldRule<DravonoImpl::TPreservationImpl> PreservationFields[] = {
    {"Text", KEPT, &DravonoImpl::TPreservationImpl::Preservation},
    {"OriginalFormat", FOLDED, &DravonoImpl::TPreservationImpl::OriginalFormat},
};

const TFieldRule<DravonoImpl::TMandatesImpl> MandatesFields[] = {
    {"Mandate", KEPT, &DravonoImpl::TMandatesImpl::Mandates},
    {"AuthorisingStatute", KEPT, &DravonoImpl::TMandatesImpl::AuthorisingStatute},
    {"DataProtectionExemptCategory", KEPT, &DravonoImpl::TMandatesImpl::DataProtectionExemptCategory},
    {"PersonalDataAcquisitionPurpose", KEPT, &DravonoImpl::TMandatesImpl::PersonalDataAcquisitionPurpose},
};

// Like Dates, the disposal "Date" field sits directly in the part, beside the named date fields.
const TFieldRule<DravonoImpl::TDisposalImpl> DisposalFields[] = {
    {"Text", KEPT, &DravonoImpl::TDisposalImpl::Disposal},
    {"AutoRemoveDate", KEPT, &DravonoImpl::TDisposalImpl::AutoRemoveDate},
    {"Action", KEPT, &DravonoImpl::TDisposalImpl::Action},
    {"AuthorisedBy", KEPT, &DravonoImpl::TDisposalImpl::AuthorisedBy},
    {"Comment", KEPT, &DravonoImpl::TDisposalImpl::Comment},
    {"Conditions", KEPT, &DravonoImpl::TDisposalImpl::Conditions},
    {"Date", BARE, &DravonoImpl::TDisposalImpl::Date},
    {"DateOfLastReview", KEPT, &DravonoImpl::TDisposalImpl::DateOfLastReview},
    {"ExportDestination", KEPT, &DravonoImpl::TDisposalImpl::ExportDestination},
    {"ExportStatus", FOLDED, &DravonoImpl::TDisposalImpl::ExportStatus},
    {"ReviewDate", KEPT, &DravonoImpl::TDisposalImpl::ReviewDate},
    {"ReviewDetails", KEPT, &DravonoImpl::TDisposalImpl::ReviewDetails},
    {"ReviewerDetails", KEPT, &DravonoImpl::TDisposalImpl::ReviewerDetails},
    {"ScheduleID", FOLDED, &DravonoImpl::TDisposalImpl::ScheduleID},
    {"TimePeriod", FOLDED, &DravonoImpl::TDisposalImpl::TimePeriod},
};

// The list containers held directly by the description, with their items.
struct TRootList {
    // Element name of the wrapper held directly by the root.
    const char* Container;
    // Name of each entry inside the wrapper; other children of the wrapper are not read.
    const char* Item;
    // Only Languages and Types fold line breaks in their entries.
    TFlags Flags;
};
const TRootList CreatorsList{"Creators", "Creator", KEPT};
const TRootList PublishersList{"Publishers", "Publisher", KEPT};
const TRootList ContributorsList{"Contributors", "Contributor", KEPT};
const TRootList SourcesList{"Sources", "Source", KEPT};
const TRootList LanguagesList{"Languages", "Language", FOLDED};
const TRootList TypesList{"Types", "Type", FOLDED};

// The texts held directly by the description.
const char* const RootTexts[] = {"Accessibility", "Aggregation", "Status"};

// The root attributes this version knows.
const char* const RootAttributes[] = {"Version", "ID", "ResourceType", "File", "URI"};

// A name that appears in several rules of one table is stored once.
template <class TImpl, std::size_t N>
std::set<std::string> ElementNames(const TFieldRule<TImpl> (&rules)[N]) {
    std::set<std::string> names;
    for (const TFieldRule<TImpl>& rule : rules)
        names.insert(rule.Element);
    return names;
}

// The elements of the root that hold fields, each with the names of the
// children this version reads from it.
const std::map<std::string, std::set<std::string>>& Containers() {
    // Built once on first use. The keys are the root children that hold fields; UnknownContentOf
    // strips the listed child names from the first element of each key, and TRootWriter takes out
    // and reuses the element of each key.
    static const std::map<std::string, std::set<std::string>> containers = {
        {"Titles", ElementNames(TitlesFields)},
        {"Creators", {CreatorsList.Item}},
        {"Subjects", ElementNames(SubjectsFields)},
        {"Description", ElementNames(DescriptionFields)},
        {"Publishers", {PublishersList.Item}},
        {"Contributors", {ContributorsList.Item}},
        {"Dates", ElementNames(ResDescDatesFields)},
        {"Format", ElementNames(FormatFields)},
        {"Identifiers", ElementNames(IdentifiersFields)},
        {"Sources", {SourcesList.Item}},
        {"Languages", {LanguagesList.Item}},
        {"Relations", ElementNames(RelationsFields)},
        {"Coverage", ElementNames(CoverageFields)},
        {"Rights", ElementNames(RightsFields)},
        {"Addressees", ElementNames(AddresseesFields)},
        {"Audience", ElementNames(AudienceFields)},
        {"Types", {TypesList.Item}},
        {"Locations", ElementNames(LocationsFields)},
        {"Preservation", ElementNames(PreservationFields)},
        {"Mandates", ElementNames(MandatesFields)},
        {"Disposal", ElementNames(DisposalFields)},
    };
    // Returned by reference; the map is static, so the reference stays valid for the whole run.
    return containers;
}

// True exactly for Accessibility, Aggregation and Status.
bool IsRootText(const std::string& name) {
    for (const char* text : RootTexts) {
        if (name == text)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- reading

TUnicode Fold(const TUnicode& text, TFlags flags) {
    // Only the FOLDED bit is tested; KEPT and BARE return the text unchanged.
    return (flags & FOLDED) ? TUnicode(ReplaceNewlines(text.GetValue())) : text;
}

// The first child of exactly that name, or null.
const XML::TElement* FindChild(const XML::TElement& parent, const char* name) {
    // HasElement guards the lookup by name, so a missing child gives null instead of reaching
    // GetElement.
    return parent.HasElement(name) ? parent.GetElement(TName(name)) : nullptr;
}

// A missing element reads as an empty TUnicode, which the writer in turn never writes.
TUnicode ReadText(const XML::TElement& parent, const char* name, TFlags flags) {
    const XML::TElement* child = FindChild(parent, name);
    return child ? Fold(child->GetText(), flags) : TUnicode();
}

// Every child of the item name, in order; entries of blanks only are dropped,
// the others kept untrimmed.
TStringList ReadItems(const XML::TElement& parent, const char* item, TFlags flags) {
    // Children of other names are skipped, not errors. Trim only serves the test: " a " is stored
    // with its spaces, "  " is dropped. An empty entry added in memory is written by WriteItems
    // but not read back.
    TStringList list;
    for (unsigned i = 0; i < parent.GetElementCount(); ++i) {
        const XML::TElement* child = parent.GetElement(i);
        if (!IsNamed(*child, item))
            continue;
        TUnicode entry = Fold(child->GetText(), flags);
        if (!Trim(entry.GetValue()).empty())
            list.Add(entry);
    }
    return list;
}

// A "Date" element. Parts that are out of range or no integers make the whole
// date empty; a faulty time only drops the time.
TDate ReadDateElement(const XML::TElement& element) {
    // The time is only considered under a day, matching WriteDateElement, which writes Hours and
    // Minutes only under a day.
    Utils::TDate date = DravonoImpl::DateFromAttributes(element, "Year", "Month", "Day");
    TDate result;
    result.SetDate(date);
    // Both attributes must be present; with only one of them no time is set.
    if (date.HasDay() && element.HasAttribute("Hours") && element.HasAttribute("Minutes")) {
        int hours = -1;
        int minutes = -1;
        // Example: Hours="24" converts but fails the range test, so the date keeps its day and
        // gets no time; Hours="7" Minutes="5" sets 7:05.
        if (TypeConversion::TryFromString(AttributeText(element, "Hours"), hours) &&
            TypeConversion::TryFromString(AttributeText(element, "Minutes"), minutes) && hours >= 0 &&
            hours <= 23 && minutes >= 0 && minutes <= 59)
            result.SetTime(hours, minutes);
    }
    return result;
}

// The first "Date" child of the first child of that name.
TDate ReadDateField(const XML::TElement& parent, const char* name) {
    // Only the first element of that name and its first "Date" are read; later ones are ignored.
    const XML::TElement* field = FindChild(parent, name);
    const XML::TElement* date = field ? FindChild(*field, "Date") : nullptr;
    return date ? ReadDateElement(*date) : TDate();
}

// Every "Date" child with a year.
TDateList ReadDates(const XML::TElement& element) {
    // Dates without a year are dropped; WriteDateElement writes none for them either.
    TDateList list;
    for (unsigned i = 0; i < element.GetElementCount(); ++i) {
        const XML::TElement* child = element.GetElement(i);
        if (!IsNamed(*child, "Date"))
            continue;
        TDate date = ReadDateElement(*child);
        if (date.HasContent())
            list.Add(date);
    }
    return list;
}

// A "DateRange" element. A range field reads its end only beside a start; the
// ranges of a periods field read both.
TDateRange ReadDateRangeElement(const XML::TElement& element, bool endNeedsStart) {
    // Example: in a range field holding only an EndDate, the start reads empty, so the end is not
    // read and the range comes back with neither date.
    TDateRange range;
    TDate start = ReadDateField(element, "StartDate");
    range.SetStart(start);
    if (!endNeedsStart || start.HasContent())
        range.SetEnd(ReadDateField(element, "EndDate"));
    return range;
}

template <class TImpl>
void ReadField(const XML::TElement& part, const TFieldRule<TImpl>& rule, TUnicode& field) {
    // Each overload here is picked at compile time by the member's type through the visit in
    // ReadPart, and each replaces the whole field.
    field = ReadText(part, rule.Element, rule.Flags);
}

template <class TImpl>
void ReadField(const XML::TElement& part, const TFieldRule<TImpl>& rule, TStringList& field) {
    field = ReadItems(part, rule.Element, rule.Flags);
}

template <class TImpl>
void ReadField(const XML::TElement& part, const TFieldRule<TImpl>& rule, TDate& field) {
    // BARE reads the part's own first "Date" child; otherwise the first "Date" inside the named
    // element.
    if (rule.Flags & BARE) {
        const XML::TElement* date = FindChild(part, "Date");
        field = date ? ReadDateElement(*date) : TDate();
    } else {
        field = ReadDateField(part, rule.Element);
    }
}

template <class TImpl>
void ReadField(const XML::TElement& part, const TFieldRule<TImpl>& rule, TDateList& field) {
    if (rule.Flags & BARE) {
        // BARE takes every "Date" child of the part itself, none when there are none.
        field = ReadDates(part);
    } else {
        const XML::TElement* element = FindChild(part, rule.Element);
        // A missing wrapper gives an empty list.
        field = element ? ReadDates(*element) : TDateList();
    }
}

template <class TImpl>
void ReadField(const XML::TElement& part, const TFieldRule<TImpl>& rule, TDateRange& field) {
    // Only the first DateRange inside the named element is read, and its end needs a start.
    const XML::TElement* element = FindChild(part, rule.Element);
    const XML::TElement* range = element ? FindChild(*element, "DateRange") : nullptr;
    field = range ? ReadDateRangeElement(*range, true) : TDateRange();
}

template <class TImpl>
void ReadField(const XML::TElement& part, const TFieldRule<TImpl>& rule, TDatePeriods& field) {
    // Collected locally and assigned once; a range whose start and end both lack a year is
    // dropped.
    TDatePeriods periods;
    if (const XML::TElement* element = FindChild(part, rule.Element)) {
        for (unsigned i = 0; i < element->GetElementCount(); ++i) {
            const XML::TElement* child = element->GetElement(i);
            if (!IsNamed(*child, "DateRange"))
                continue;
            TDateRange range = ReadDateRangeElement(*child, false);
            if (range.HasContent())
                periods.Add(range);
        }
    }
    field = periods;
}

template <class TPart, class TImpl, std::size_t N>
TPart ReadPart(const XML::TElement& root, const char* name, const TFieldRule<TImpl> (&rules)[N]) {
    // A missing part element returns a default-constructed part; GetImpl must give a usable
    // implementation for a newly constructed part.
    TPart part;
    const XML::TElement* element = FindChild(root, name);
    if (!element)
        return part;
    TImpl& impl = *part.GetImpl();
    for (const TFieldRule<TImpl>& rule : rules)
        std::visit([&](auto member) { ReadField(*element, rule, impl.*member); }, rule.Member);
    return part;
}

// A missing wrapper gives an empty list; only the first wrapper of that name is read.
TStringList ReadRootList(const XML::TElement& root, const TRootList& list) {
    const XML::TElement* container = FindChild(root, list.Container);
    return container ? ReadItems(*container, list.Item, list.Flags) : TStringList();
}

// A copy of the root without everything this version reads: the known root
// attributes, character data, the root texts, the children of the first
// element of each container name that this version reads, and the later
// elements of known names, which the reader passes over and which would
// otherwise come first on the next read. Null when nothing is left.
std::unique_ptr<XML::TElement> UnknownContentOf(const XML::TElement& root) {
    // Works on a clone, so the caller's root is not changed.
    std::unique_ptr<XML::TElement> rest(XML::CloneElement(root));
    for (const char* attribute : RootAttributes) {
        if (rest->HasAttribute(attribute))
            rest->RemoveAttribute(attribute);
    }
    // Any character data directly in the root is dropped.
    rest->SetText(TUnicode());
    // Container names already handled; the first element of each name is stripped and later ones
    // are removed.
    std::set<std::string> seen;
    for (unsigned i = 0; i < rest->GetElementCount();) {
        XML::TElement* child = rest->GetElement(i);
        std::string name = child->GetName().GetValue();
        auto container = Containers().find(name);
        bool keep;
        if (container != Containers().end()) {
            // Example: with two Titles elements, the first loses its Title and AlternativeTitle
            // children and stays only if something else remains; the second is removed whole.
            keep = seen.insert(name).second;
            if (keep) {
                // Character data of the kept container is dropped as well.
                child->SetText(TUnicode());
                // The index only moves on when nothing was removed, since RemoveElement shifts
                // later children down.
                for (unsigned j = 0; j < child->GetElementCount();) {
                    if (container->second.count(child->GetElement(j)->GetName().GetValue()))
                        child->RemoveElement(j);
                    else
                        ++j;
                }
                // A container emptied by stripping is removed, so the writer does not reopen an
                // empty element.
                keep = child->GetAttributeCount() > 0 || child->GetContentCount() > 0;
            }
        } else {
            // Elements of unknown names are kept whole, repeats included; every root text element
            // is dropped, since the writer writes them fresh.
            keep = !IsRootText(name);
        }
        if (keep)
            ++i;
        else
            rest->RemoveElement(i);
    }
    // Null tells the writer to start from a new root element.
    if (rest->GetAttributeCount() == 0 && rest->GetContentCount() == 0)
        return nullptr;
    return rest;
}

// ---------------------------------------------------------------- writing

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An element holding the text exactly. Plain character data would lose
// leading, trailing and repeated blanks, so such a text goes into a CDATA
// section, which is read back unchanged; a text with a carriage return goes
// into exact character data, which writes it as "&#13;", since a reader
// takes one in a CDATA section as a line feed.
void AddTextElement(XML::TElement& parent, const char* name, const TUnicode& text) {
    const std::string& value = text.GetValue();
    // Plain means empty, or no blank at either end and, inside, no blank but single spaces.
    // Example: "a b" is plain; "a  b" (two spaces) and "a\tb" are not, and take the AddExactText
    // path.
    bool plain = value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
    for (std::size_t i = 1; plain && i < value.size(); ++i)
        plain = !(IsBlank(value[i]) && (value[i] != ' ' || IsBlank(value[i - 1])));
    if (plain) {
        parent.AddElement(name, text);
        return;
    }
    parent.AddElement(name)->AddExactText(text);
}

void WriteText(XML::TElement& parent, const char* name, const TUnicode& text) {
    // An empty text writes no element, so it reads back as the empty text that ReadText gives for
    // a missing element.
    if (!text.IsEmpty())
        AddTextElement(parent, name, text);
}

void WriteItems(XML::TElement& parent, const char* item, const TStringList& list) {
    // Every entry is written, including empty ones, which the reader will drop.
    for (int i = 0; i < list.Count(); ++i)
        AddTextElement(parent, item, list.Get(i));
}

void WriteDateElement(XML::TElement& parent, const TDate& date) {
    Utils::TDate day = date.GetDate();
    // A date without a year writes nothing, any time included.
    if (!day.HasYear())
        return;
    XML::TElement* element = parent.AddElement("Date");
    element->AddAttribute("Year", TAttributeValue(std::to_string(day.GetYear())));
    if (day.HasMonth()) {
        element->AddAttribute("Month", TAttributeValue(std::to_string(day.GetMonth())));
        if (day.HasDay()) {
            element->AddAttribute("Day", TAttributeValue(std::to_string(day.GetDay())));
            // Hours and minutes are written only under a day and only when hours are not -1; by
            // TDate's rule the minutes are then set as well.
            if (date.GetHours() != -1) {
                element->AddAttribute("Hours", TAttributeValue(std::to_string(date.GetHours())));
                element->AddAttribute("Minutes", TAttributeValue(std::to_string(date.GetMinutes())));
            }
        }
    }
}

void WriteDateField(XML::TElement& parent, const char* name, const TDate& date) {
    // The wrapper is added only when the date has a year, so no empty field element appears.
    if (date.HasContent())
        WriteDateElement(*parent.AddElement(name), date);
}

void WriteDates(XML::TElement& parent, const TDateList& list) {
    for (int i = 0; i < list.Count(); ++i)
        WriteDateElement(parent, list.Get(i));
}

void WriteDateRangeElement(XML::TElement& parent, const TDateRange& range) {
    // An empty range writes no DateRange; inside one that has content, either date may be missing.
    if (!range.HasContent())
        return;
    XML::TElement* element = parent.AddElement("DateRange");
    WriteDateField(*element, "StartDate", range.GetStart());
    WriteDateField(*element, "EndDate", range.GetEnd());
}

template <class TImpl>
void WriteField(XML::TElement& part, const TFieldRule<TImpl>& rule, const TUnicode& field) {
    WriteText(part, rule.Element, field);
}

template <class TImpl>
void WriteField(XML::TElement& part, const TFieldRule<TImpl>& rule, const TStringList& field) {
    WriteItems(part, rule.Element, field);
}

template <class TImpl>
void WriteField(XML::TElement& part, const TFieldRule<TImpl>& rule, const TDate& field) {
    // BARE writes the "Date" straight into the part, matching ReadField's BARE branch.
    if (rule.Flags & BARE)
        WriteDateElement(part, field);
    else
        WriteDateField(part, rule.Element, field);
}

template <class TImpl>
void WriteField(XML::TElement& part, const TFieldRule<TImpl>& rule, const TDateList& field) {
    // A BARE list writes its dates into the part with no wrapper; otherwise the wrapper appears
    // only when some date has a year.
    if (rule.Flags & BARE)
        WriteDates(part, field);
    else if (field.HasContent())
        WriteDates(*part.AddElement(rule.Element), field);
}

template <class TImpl>
void WriteField(XML::TElement& part, const TFieldRule<TImpl>& rule, const TDateRange& field) {
    // No wrapper is written for a range with neither date set.
    if (field.HasContent())
        WriteDateRangeElement(*part.AddElement(rule.Element), field);
}

template <class TImpl>
void WriteField(XML::TElement& part, const TFieldRule<TImpl>& rule, const TDatePeriods& field) {
    // The wrapper is added only when at least one range has content.
    if (!field.HasContent())
        return;
    XML::TElement* element = part.AddElement(rule.Element);
    // Ranges without content are skipped by WriteDateRangeElement, so a written list can be
    // shorter than Count.
    for (int i = 0; i < field.Count(); ++i)
        WriteDateRangeElement(*element, field.Get(i));
}

// Builds the root's children: a container element is the kept unknown content
// of that name, if any, followed by the known fields.
class TRootWriter {
public:
    // Takes out of the root the element of each container name that UnknownContentOf left, so it
    // can be appended again in the writer's order with the known fields after its kept children.
    explicit TRootWriter(XML::TElement& root) : MRoot(root) {
        for (const auto& container : Containers()) {
            if (root.HasElement(container.first))
                MKept[container.first].reset(root.ExtractElement(container.first));
        }
    }

    template <class TPart, class TImpl, std::size_t N>
    void Part(const char* name, const TPart& part, const TFieldRule<TImpl> (&rules)[N]) {
        // Open returns the kept element of that name or a new empty one; the known fields are
        // added after any kept children.
        std::unique_ptr<XML::TElement> element = Open(name);
        // A part without content writes no fields, but a kept element is still appended by Close.
        if (part.HasContent()) {
            const TImpl& impl = *part.GetImpl();
            for (const TFieldRule<TImpl>& rule : rules)
                std::visit([&](auto member) { WriteField(*element, rule, impl.*member); }, rule.Member);
        }
        Close(std::move(element));
    }

    // Same as Part: kept children first, then the entries, but only when some entry is not empty.
    void List(const TRootList& list, const TStringList& value) {
        std::unique_ptr<XML::TElement> element = Open(list.Container);
        if (value.HasContent())
            WriteItems(*element, list.Item, value);
        Close(std::move(element));
    }

    // Root texts never have kept content, since UnknownContentOf removes them all, so they go
    // straight into the root.
    void Text(const char* name, const TUnicode& text) { WriteText(MRoot, name, text); }

private:
    std::unique_ptr<XML::TElement> Open(const char* name) {
        auto kept = MKept.find(name);
        // Moving out leaves a null pointer in the map, so each name may be opened only once per
        // write; WriteResourceDescription opens each container name exactly once.
        if (kept != MKept.end())
            return std::move(kept->second);
        return std::make_unique<XML::TElement>(TName(name));
    }

    void Close(std::unique_ptr<XML::TElement> element) {
        // An empty element is destroyed here instead of being appended, so no empty container
        // reaches the output.
        if (element->GetAttributeCount() > 0 || element->GetContentCount() > 0)
            MRoot.AppendElement(element.release());
    }

    XML::TElement& MRoot;
    // Kept containers by name; each is moved out by Open during the fixed call sequence.
    std::map<std::string, std::unique_ptr<XML::TElement>> MKept;
};

} // namespace

std::unique_ptr<TResourceDescription> ReadResourceDescription(const XML::TElement* Element) {
    // Element must not be null; the assertion is the only check.
    DRV_ASSERT(Element!=NULL);
    const XML::TElement& root = *Element;
    // Each failed check throws EParseError through ParseError before any description is built.
    if (!IsNamed(root, RootElementName))
        ParseError("Root element!=\"ResourceDescription\".");
    if (!root.HasAttribute("Version"))
        ParseError("Root element is missing attribute \"Version\".");
    std::string version = AttributeText(root, "Version");
    bool accepted = false;
    // Exact string comparison: "1.0" or "1.00 " does not match.
    for (const char* candidate : AcceptedVersions)
        accepted = accepted || version == candidate;
    if (!accepted)
        ParseError("Wrong version (" + version + "), \"" + CurrentVersion + "\" expected.");

    auto description = std::make_unique<TResourceDescription>();
    TResourceDescription& record = *description;
    if (root.HasAttribute("ID"))
        record.SetID(TUnicode(ReplaceNewlines(AttributeText(root, "ID"))));
    // Any ResourceType other than exactly "FILE", or none at all, counts as URI; no value fails.
    bool isFile = root.HasAttribute("ResourceType") && AttributeText(root, "ResourceType") == "FILE";
    record.SetResourceType(isFile ? TResourceDescription::FILE : TResourceDescription::URI);
    // Only the attribute matching the type is read: a FILE record ignores URI and a URI record
    // ignores File; both are later stripped from the unknown content, so the unused one is not
    // written back.
    if (isFile) {
        if (root.HasAttribute("File")) {
            // File names are UTF-8 on this platform: the value is used as stored.
            std::string name = ReplaceNewlines(AttributeText(root, "File"));
            // Any exception from building the file name becomes a parse error that names the
            // value.
            try {
                record.SetFile(FileUtils::TFileName(name));
            } catch (...) {
                ParseError("'" + name + "' is not a valid file name.");
            }
        }
    } else if (root.HasAttribute("URI")) {
        record.SetURI(TUnicode(ReplaceNewlines(AttributeText(root, "URI"))));
    }

    // Each setter marks the new description modified; the mark is cleared at the end.
    record.SetTitles(ReadPart<TTitles>(root, "Titles", TitlesFields));
    record.SetCreators(ReadRootList(root, CreatorsList));
    record.SetSubjects(ReadPart<TSubjects>(root, "Subjects", SubjectsFields));
    record.SetDescription(ReadPart<TDescription>(root, "Description", DescriptionFields));
    record.SetPublishers(ReadRootList(root, PublishersList));
    record.SetContributors(ReadRootList(root, ContributorsList));
    record.SetDates(ReadPart<TResDescDates>(root, "Dates", ResDescDatesFields));
    record.SetFormat(ReadPart<TFormat>(root, "Format", FormatFields));
    record.SetIdentifiers(ReadPart<TIdentifiers>(root, "Identifiers", IdentifiersFields));
    record.SetSources(ReadRootList(root, SourcesList));
    record.SetLanguages(ReadRootList(root, LanguagesList));
    record.SetRelations(ReadPart<TRelations>(root, "Relations", RelationsFields));
    record.SetCoverage(ReadPart<TCoverage>(root, "Coverage", CoverageFields));
    record.SetRights(ReadPart<TRights>(root, "Rights", RightsFields));
    record.SetAccessibility(ReadText(root, "Accessibility", KEPT));
    record.SetAddressees(ReadPart<TAddressees>(root, "Addressees", AddresseesFields));
    record.SetAggregation(ReadText(root, "Aggregation", FOLDED));
    record.SetAudience(ReadPart<TAudience>(root, "Audience", AudienceFields));
    record.SetStatus(ReadText(root, "Status", KEPT));
    record.SetTypes(ReadRootList(root, TypesList));
    record.SetLocations(ReadPart<TLocations>(root, "Locations", LocationsFields));
    record.SetPreservation(ReadPart<TPreservation>(root, "Preservation", PreservationFields));
    record.SetMandates(ReadPart<TMandates>(root, "Mandates", MandatesFields));
    record.SetDisposal(ReadPart<TDisposal>(root, "Disposal", DisposalFields));
    // Taken after all fields and stored without marking a change.
    record.GetImpl()->SetUnknownContent(UnknownContentOf(root));

    // Undoes the marks set by every setter above, so a freshly read description counts as
    // unchanged; the new description has no owner, so nobody was notified.
    record.ClearModified();
    return description;
}

std::unique_ptr<XML::TElement> WriteResourceDescription(const TResourceDescription* Description) {
    // Description must not be null; the assertion is the only check.
    DRV_ASSERT(Description!=NULL);
    const TResourceDescription& record = *Description;
    const XML::TElement* unknown = record.GetImpl()->GetUnknownContent();
    // Starting from the leftover clone keeps unknown attributes and elements; the clone carries
    // the root's own name from reading.
    std::unique_ptr<XML::TElement> root(unknown ? XML::CloneElement(*unknown)
                                                : new XML::TElement(TName(RootElementName)));

    // Always the current version; the five known attributes were stripped from the leftover, so
    // each is added here at most once.
    root->AddAttribute("Version", TAttributeValue(CurrentVersion));
    if (!record.GetID().IsEmpty())
        root->AddAttribute("ID", TAttributeValue(record.GetID().GetValue()));
    // Only the attribute matching the resource type is written, mirroring the reader.
    if (record.GetResourceType() == TResourceDescription::FILE) {
        root->AddAttribute("ResourceType", TAttributeValue("FILE"));
        if (!record.GetFile().IsEmpty())
            root->AddAttribute("File", TAttributeValue(record.GetFile().GetFullName()));
    } else if (!record.GetURI().IsEmpty()) {
        root->AddAttribute("URI", TAttributeValue(record.GetURI().GetValue()));
    }

    // Construction pulls the kept containers out of root, so the parts below are appended after
    // the unknown elements in this fixed order.
    TRootWriter out(*root);
    out.Part("Titles", record.GetTitles(), TitlesFields);
    out.List(CreatorsList, record.GetCreators());
    out.Part("Subjects", record.GetSubjects(), SubjectsFields);
    out.Part("Description", record.GetDescription(), DescriptionFields);
    out.List(PublishersList, record.GetPublishers());
    out.List(ContributorsList, record.GetContributors());
    out.Part("Dates", record.GetDates(), ResDescDatesFields);
    out.Part("Format", record.GetFormat(), FormatFields);
    out.Part("Identifiers", record.GetIdentifiers(), IdentifiersFields);
    out.List(SourcesList, record.GetSources());
    out.List(LanguagesList, record.GetLanguages());
    out.Part("Relations", record.GetRelations(), RelationsFields);
    out.Part("Coverage", record.GetCoverage(), CoverageFields);
    out.Part("Rights", record.GetRights(), RightsFields);
    // Root texts are written between the parts, keeping the order of the XML form.
    out.Text("Accessibility", record.GetAccessibility());
    out.Part("Addressees", record.GetAddressees(), AddresseesFields);
    out.Text("Aggregation", record.GetAggregation());
    out.Part("Audience", record.GetAudience(), AudienceFields);
    out.Text("Status", record.GetStatus());
    out.List(TypesList, record.GetTypes());
    out.Part("Locations", record.GetLocations(), LocationsFields);
    out.Part("Preservation", record.GetPreservation(), PreservationFields);
    out.Part("Mandates", record.GetMandates(), MandatesFields);
    out.Part("Disposal", record.GetDisposal(), DisposalFields);
    return root;
}

} // namespace Dravono::ResourceDescriptionIO
