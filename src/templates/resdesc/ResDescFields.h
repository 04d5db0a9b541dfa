#pragma once

// The 119 resource-description fields, one line each, in the order of their
// registration:
//
//   PART(Prefix, Part, Field, Kind)  a field inside a part: ID "Prefix_Field",
//                                    read with GetPart().GetField(), written by
//                                    storing a changed copy with SetPart
//   WHOLE(Name, Kind)                a value that the description holds itself:
//                                    ID "Name", GetName / SetName
//
// Kind is the editor kind class of the field (ResDescTemplateEditItems.h).
// The Dates part is reached as GetDates / SetDates; its field IDs begin with
// "ResDescDates".

#define DRAVONO_RESDESC_FIELDS(PART, WHOLE)                                                                            \
    PART(Titles, Titles, Title, TSingleLineEdit)                                                                       \
    PART(Titles, Titles, AlternativeTitles, TSingleLineListEdit)                                                       \
    WHOLE(Creators, TMultiLineListEdit)                                                                                \
    PART(Subjects, Subjects, Subjects, TMultiLineListEdit)                                                             \
    PART(Subjects, Subjects, Categories, TSingleLineListEdit)                                                          \
    PART(Subjects, Subjects, Keywords, TSingleLineListEdit)                                                            \
    PART(Subjects, Subjects, Persons, TSingleLineListEdit)                                                             \
    PART(Subjects, Subjects, ProcessIdentifiers, TSingleLineListEdit)                                                  \
    PART(Subjects, Subjects, Programmes, TSingleLineListEdit)                                                          \
    PART(Subjects, Subjects, Projects, TSingleLineListEdit)                                                            \
    PART(Description, Description, Description, TMultiLineEdit)                                                        \
    PART(Description, Description, TableOfContents, TMultiLineEdit)                                                    \
    PART(Description, Description, Abstract, TMultiLineEdit)                                                           \
    WHOLE(Publishers, TMultiLineListEdit)                                                                              \
    WHOLE(Contributors, TMultiLineListEdit)                                                                            \
    PART(ResDescDates, Dates, Dates, TDateListEdit)                                                                    \
    PART(ResDescDates, Dates, Acquired, TDateEdit)                                                                     \
    PART(ResDescDates, Dates, Available, TDateRangeEdit)                                                               \
    PART(ResDescDates, Dates, Created, TDateEdit)                                                                      \
    PART(ResDescDates, Dates, CutOffDate, TDateEdit)                                                                   \
    PART(ResDescDates, Dates, Closed, TDateEdit)                                                                       \
    PART(ResDescDates, Dates, Accepted, TDateEdit)                                                                     \
    PART(ResDescDates, Dates, Copyrighted, TDateEdit)                                                                  \
    PART(ResDescDates, Dates, Submitted, TDateEdit)                                                                    \
    PART(ResDescDates, Dates, Declared, TDateEdit)                                                                     \
    PART(ResDescDates, Dates, Issued, TDateEdit)                                                                       \
    PART(ResDescDates, Dates, Modified, TDateListEdit)                                                                 \
    PART(ResDescDates, Dates, NextVersionDue, TDateEdit)                                                               \
    PART(ResDescDates, Dates, UpdatingFrequency, TSingleLineEdit)                                                      \
    PART(ResDescDates, Dates, Valid, TDateRangeEdit)                                                                   \
    PART(Format, Format, Format, TSingleLineEdit)                                                                      \
    PART(Format, Format, FormatExtent, TSingleLineEdit)                                                                \
    PART(Format, Format, FormatMedium, TSingleLineEdit)                                                                \
    PART(Identifiers, Identifiers, Identifiers, TSingleLineListEdit)                                                   \
    PART(Identifiers, Identifiers, BibliographicCitation, TMultiLineEdit)                                              \
    PART(Identifiers, Identifiers, CaseID, TSingleLineEdit)                                                            \
    PART(Identifiers, Identifiers, FileplanID, TSingleLineEdit)                                                        \
    PART(Identifiers, Identifiers, SystemID, TSingleLineEdit)                                                          \
    WHOLE(Sources, TMultiLineListEdit)                                                                                 \
    WHOLE(Languages, TSingleLineListEdit)                                                                              \
    PART(Relations, Relations, Relations, TSingleLineListEdit)                                                         \
    PART(Relations, Relations, ConformsTo, TSingleLineListEdit)                                                        \
    PART(Relations, Relations, HasFormat, TSingleLineListEdit)                                                         \
    PART(Relations, Relations, HasVersion, TSingleLineListEdit)                                                        \
    PART(Relations, Relations, HasPart, TSingleLineListEdit)                                                           \
    PART(Relations, Relations, IsDefinedBy, TSingleLineListEdit)                                                       \
    PART(Relations, Relations, IsFormatOf, TSingleLineListEdit)                                                        \
    PART(Relations, Relations, IsPartOf, TSingleLineListEdit)                                                          \
    PART(Relations, Relations, IsReferencedBy, TSingleLineListEdit)                                                    \
    PART(Relations, Relations, IsReplacedBy, TSingleLineListEdit)                                                      \
    PART(Relations, Relations, IsRequiredBy, TSingleLineListEdit)                                                      \
    PART(Relations, Relations, IsVersionOf, TSingleLineListEdit)                                                       \
    PART(Relations, Relations, ProvidesDefinitionOf, TSingleLineListEdit)                                              \
    PART(Relations, Relations, ReasonForRedaction, TMultiLineEdit)                                                     \
    PART(Relations, Relations, Redaction, TSingleLineEdit)                                                             \
    PART(Relations, Relations, References, TSingleLineListEdit)                                                        \
    PART(Relations, Relations, Requires, TSingleLineListEdit)                                                          \
    PART(Relations, Relations, Replaces, TSingleLineListEdit)                                                          \
    PART(Coverage, Coverage, Coverage, TMultiLineListEdit)                                                             \
    PART(Coverage, Coverage, SpatialCoverage, TMultiLineListEdit)                                                      \
    PART(Coverage, Coverage, SpatialPostcode, TSingleLineListEdit)                                                     \
    PART(Coverage, Coverage, SpatialLocation, TMultiLineListEdit)                                                      \
    PART(Coverage, Coverage, TemporalCoverage, TMultiLineListEdit)                                                     \
    PART(Coverage, Coverage, TemporalBeginningDate, TDateEdit)                                                         \
    PART(Coverage, Coverage, TemporalEndDate, TDateEdit)                                                               \
    PART(Coverage, Coverage, TemporalDateCapturePeriods, TDatePeriodsEdit)                                             \
    PART(Coverage, Coverage, TemporalStatusOfStartDateOfCapture, TSingleLineEdit)                                      \
    PART(Coverage, Coverage, TemporalStartDateOfCapture, TDateEdit)                                                    \
    PART(Coverage, Coverage, TemporalEndDateOfCapture, TDateEdit)                                                      \
    PART(Rights, Rights, Rights, TMultiLineListEdit)                                                                   \
    PART(Rights, Rights, Copyright, TMultiLineListEdit)                                                                \
    PART(Rights, Rights, Custodian, TMultiLineListEdit)                                                                \
    PART(Rights, Rights, Descriptor, TSingleLineEdit)                                                                  \
    PART(Rights, Rights, EIRDisclosabilityIndicator, TSingleLineEdit)                                                  \
    PART(Rights, Rights, EIRExemption, TSingleLineEdit)                                                                \
    PART(Rights, Rights, FOIADisclosabilityIndicator, TSingleLineEdit)                                                 \
    PART(Rights, Rights, FOIAExemption, TSingleLineEdit)                                                               \
    PART(Rights, Rights, FOIAReleaseDetails, TMultiLineListEdit)                                                       \
    PART(Rights, Rights, FOIAReleaseDate, TDateEdit)                                                                   \
    PART(Rights, Rights, GroupAccess, TSingleLineListEdit)                                                             \
    PART(Rights, Rights, IndividualUserAccessList, TMultiLineListEdit)                                                 \
    PART(Rights, Rights, LastFOIADisclosabilityReview, TDateEdit)                                                      \
    PART(Rights, Rights, PreviousProtectiveMarking, TMultiLineListEdit)                                                \
    PART(Rights, Rights, ProtectiveMarking, TMultiLineEdit)                                                            \
    PART(Rights, Rights, ProtectiveMarkingChangeDate, TDateEdit)                                                       \
    PART(Rights, Rights, ProtectiveMarkingExpiryDate, TDateEdit)                                                       \
    WHOLE(Accessibility, TMultiLineEdit)                                                                               \
    PART(Addressees, Addressees, Addressees, TMultiLineListEdit)                                                       \
    PART(Addressees, Addressees, AddresseeCopies, TMultiLineListEdit)                                                  \
    WHOLE(Aggregation, TSingleLineEdit)                                                                                \
    PART(Audience, Audience, Audience, TMultiLineEdit)                                                                 \
    PART(Audience, Audience, EducationLevel, TMultiLineEdit)                                                           \
    PART(Audience, Audience, Mediator, TMultiLineEdit)                                                                 \
    WHOLE(Status, TMultiLineEdit)                                                                                      \
    WHOLE(Types, TSingleLineListEdit)                                                                                  \
    PART(Locations, Locations, Location, TMultiLineEdit)                                                               \
    PART(Locations, Locations, CurrentLocation, TMultiLineEdit)                                                        \
    PART(Locations, Locations, HomeLocation, TMultiLineEdit)                                                           \
    PART(Preservation, Preservation, Preservation, TMultiLineEdit)                                                     \
    PART(Preservation, Preservation, OriginalFormat, TSingleLineEdit)                                                  \
    PART(Mandates, Mandates, Mandates, TMultiLineListEdit)                                                             \
    PART(Mandates, Mandates, AuthorisingStatute, TMultiLineListEdit)                                                   \
    PART(Mandates, Mandates, DataProtectionExemptCategory, TMultiLineListEdit)                                         \
    PART(Mandates, Mandates, PersonalDataAcquisitionPurpose, TMultiLineListEdit)                                       \
    PART(Disposal, Disposal, Disposal, TMultiLineEdit)                                                                 \
    PART(Disposal, Disposal, AutoRemoveDate, TDateEdit)                                                                \
    PART(Disposal, Disposal, Action, TMultiLineEdit)                                                                   \
    PART(Disposal, Disposal, AuthorisedBy, TMultiLineListEdit)                                                         \
    PART(Disposal, Disposal, Comment, TMultiLineEdit)                                                                  \
    PART(Disposal, Disposal, Conditions, TMultiLineEdit)                                                               \
    PART(Disposal, Disposal, Date, TDateEdit)                                                                          \
    PART(Disposal, Disposal, DateOfLastReview, TDateEdit)                                                              \
    PART(Disposal, Disposal, ExportDestination, TMultiLineEdit)                                                        \
    PART(Disposal, Disposal, ExportStatus, TSingleLineEdit)                                                            \
    PART(Disposal, Disposal, ReviewDate, TDateEdit)                                                                    \
    PART(Disposal, Disposal, ReviewDetails, TMultiLineEdit)                                                            \
    PART(Disposal, Disposal, ReviewerDetails, TMultiLineListEdit)                                                      \
    PART(Disposal, Disposal, ScheduleID, TSingleLineEdit)                                                              \
    PART(Disposal, Disposal, TimePeriod, TSingleLineEdit)
