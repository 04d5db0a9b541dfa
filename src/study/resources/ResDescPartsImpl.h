/*
 * Lays out the fields that each part in ResDescParts.h keeps behind its pointer, one plain struct
 * per part with one public member for each getter and setter pair. Code that holds a part reaches
 * these members through GetImpl and can read or write them without the setters.
 */
#pragma once

// The fields of the resource-description parts, in the order in which the
// XML form reads and writes them.

#include "study/resources/ResDescParts.h"

namespace DravonoImpl {

// The implicit copy of any struct here copies each list, date, range and periods member through
// its own copy constructor, which builds fresh storage, so a copied struct shares none of that
// storage with its source.
struct TTitlesImpl {
    TUnicode Title;
    Dravono::TStringList AlternativeTitles;
};

struct TSubjectsImpl {
    Dravono::TStringList Subjects;
    Dravono::TStringList Categories;
    Dravono::TStringList Keywords;
    Dravono::TStringList Persons;
    Dravono::TStringList ProcessIdentifiers;
    Dravono::TStringList Programmes;
    Dravono::TStringList Projects;
};

struct TDescriptionImpl {
    TUnicode Description;
    TUnicode TableOfContents;
    TUnicode Abstract;
};

// Modified and Dates are lists while the other dates are single, and Available and Valid are
// ranges that count as set when either end has a year.
struct TResDescDatesImpl {
    Dravono::TDateList Dates;
    Dravono::TDate Acquired;
    Dravono::TDateRange Available;
    Dravono::TDate Created;
    Dravono::TDate CutOffDate;
    Dravono::TDate Closed;
    Dravono::TDate Accepted;
    Dravono::TDate Copyrighted;
    Dravono::TDate Submitted;
    Dravono::TDate Declared;
    Dravono::TDate Issued;
    Dravono::TDateList Modified;
    Dravono::TDate NextVersionDue;
    TUnicode UpdatingFrequency;
    Dravono::TDateRange Valid;
};

struct TFormatImpl {
    TUnicode Format;
    TUnicode FormatExtent;
    TUnicode FormatMedium;
};

struct TIdentifiersImpl {
    Dravono::TStringList Identifiers;
    TUnicode BibliographicCitation;
    TUnicode CaseID;
    TUnicode FileplanID;
    TUnicode SystemID;
};

// Sixteen lists and two texts; the texts sit between ProvidesDefinitionOf and References, in the
// same order as the getters are declared.
struct TRelationsImpl {
    Dravono::TStringList Relations;
    Dravono::TStringList ConformsTo;
    Dravono::TStringList HasFormat;
    Dravono::TStringList HasVersion;
    Dravono::TStringList HasPart;
    Dravono::TStringList IsDefinedBy;
    Dravono::TStringList IsFormatOf;
    Dravono::TStringList IsPartOf;
    Dravono::TStringList IsReferencedBy;
    Dravono::TStringList IsReplacedBy;
    Dravono::TStringList IsRequiredBy;
    Dravono::TStringList IsVersionOf;
    Dravono::TStringList ProvidesDefinitionOf;
    TUnicode ReasonForRedaction;
    TUnicode Redaction;
    Dravono::TStringList References;
    Dravono::TStringList Requires;
    Dravono::TStringList Replaces;
};

struct TCoverageImpl {
    Dravono::TStringList Coverage;
    Dravono::TStringList SpatialCoverage;
    Dravono::TStringList SpatialPostcode;
    Dravono::TStringList SpatialLocation;
    Dravono::TStringList TemporalCoverage;
    Dravono::TDate TemporalBeginningDate;
    Dravono::TDate TemporalEndDate;
    Dravono::TDatePeriods TemporalDateCapturePeriods;
    TUnicode TemporalStatusOfStartDateOfCapture;
    Dravono::TDate TemporalStartDateOfCapture;
    Dravono::TDate TemporalEndDateOfCapture;
};

// Seventeen members; PreviousProtectiveMarking is a list kept apart from the single
// ProtectiveMarking text, and nothing in this struct links the two.
struct TRightsImpl {
    Dravono::TStringList Rights;
    Dravono::TStringList Copyright;
    Dravono::TStringList Custodian;
    TUnicode Descriptor;
    TUnicode EIRDisclosabilityIndicator;
    TUnicode EIRExemption;
    TUnicode FOIADisclosabilityIndicator;
    TUnicode FOIAExemption;
    Dravono::TStringList FOIAReleaseDetails;
    Dravono::TDate FOIAReleaseDate;
    Dravono::TStringList GroupAccess;
    Dravono::TStringList IndividualUserAccessList;
    Dravono::TDate LastFOIADisclosabilityReview;
    Dravono::TStringList PreviousProtectiveMarking;
    TUnicode ProtectiveMarking;
    Dravono::TDate ProtectiveMarkingChangeDate;
    Dravono::TDate ProtectiveMarkingExpiryDate;
};

struct TAddresseesImpl {
    Dravono::TStringList Addressees;
    Dravono::TStringList AddresseeCopies;
};

struct TAudienceImpl {
    TUnicode Audience;
    TUnicode EducationLevel;
    TUnicode Mediator;
};

struct TLocationsImpl {
    TUnicode Location;
    TUnicode CurrentLocation;
    TUnicode HomeLocation;
};

struct TPreservationImpl {
    TUnicode Preservation;
    TUnicode OriginalFormat;
};

struct TMandatesImpl {
    Dravono::TStringList Mandates;
    Dravono::TStringList AuthorisingStatute;
    Dravono::TStringList DataProtectionExemptCategory;
    Dravono::TStringList PersonalDataAcquisitionPurpose;
};

// Four dates, nine texts and two lists; TimePeriod is held as text, so no date rules apply to it.
struct TDisposalImpl {
    TUnicode Disposal;
    Dravono::TDate AutoRemoveDate;
    TUnicode Action;
    Dravono::TStringList AuthorisedBy;
    TUnicode Comment;
    TUnicode Conditions;
    Dravono::TDate Date;
    Dravono::TDate DateOfLastReview;
    TUnicode ExportDestination;
    TUnicode ExportStatus;
    Dravono::TDate ReviewDate;
    TUnicode ReviewDetails;
    Dravono::TStringList ReviewerDetails;
    TUnicode ScheduleID;
    TUnicode TimePeriod;
};

} // namespace DravonoImpl
