/*
 * Translates a study's documentation into KVTstat documentation objects one field at a time,
 * walking both trees in parallel. A description copies its citation, which in turn copies its
 * title, production and distributor statements, down to flat lists of records such as producers,
 * authors or contacts. Each Copy function writes into sub-objects that the KVTstat side hands out
 * by reference: setters overwrite single fields, while lists are appended to. Dates and linked
 * texts, the two leaf types used throughout, pass through ConvertDate and ConvertLinkedText.
 * Target lists should start empty, since records are never replaced and CopyTimeSpans addresses
 * spans by position.
 */
#include "export/copy/DocumentationCopy.h"

#include "foundation/Date.h"
#include "kvtstat/Date.h"
#include "kvtstat/docs/AccessConditions.h"
#include "kvtstat/docs/Authors.h"
#include "kvtstat/docs/Availability.h"
#include "kvtstat/docs/Citation.h"
#include "kvtstat/docs/Contacts.h"
#include "kvtstat/docs/Countries.h"
#include "kvtstat/docs/DistributorStatement.h"
#include "kvtstat/docs/DocumentDescription.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/Holdings.h"
#include "kvtstat/docs/Keywords.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/Methodology.h"
#include "kvtstat/docs/OtherMaterials.h"
#include "kvtstat/docs/Producers.h"
#include "kvtstat/docs/ProductionStatement.h"
#include "kvtstat/docs/StudyDescription.h"
#include "kvtstat/docs/StudyScope.h"
#include "kvtstat/docs/SummaryDataDescription.h"
#include "kvtstat/docs/TimeSpans.h"
#include "kvtstat/docs/TitleStatement.h"
#include "kvtstat/docs/Version.h"
#include "kvtstat/variables/Universe.h"
#include "study/docs/AccessConditions.h"
#include "study/docs/AccessPermissions.h"
#include "study/docs/Availability.h"
#include "study/docs/Citation.h"
#include "study/docs/DistributorStatement.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/FileDescription.h"
#include "study/docs/Holdings.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/Methodology.h"
#include "study/docs/OtherMaterial.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/ProductionStatement.h"
#include "study/docs/StudyDescription.h"
#include "study/docs/StudyScope.h"
#include "study/docs/SummaryDataDescription.h"
#include "study/docs/TimeSpans.h"
#include "study/docs/TitleStatement.h"
#include "study/docs/UseStatement.h"
#include "study/docs/Version.h"
#include "study/variables/Universe.h"

namespace DravonoConvert {

namespace {

// Appends every record of a study list, in order, to its KVTstat twin; a
// record whose fields are all empty is appended too.
template <class TFrom, class TTo, class TConvert>
void CopyRecords(const TFrom& from, TTo& to, TConvert convert) {
    // Count() bounds the index, so an empty source appends nothing. Each record goes through
    // convert once, and Add keeps the source order, so a second call on the same target doubles
    // the records.
    for (int i = 0; i < from.Count(); ++i)
        to.Add(convert(from.Get(i)));
}

// Returns a new list rather than appending into a target, so callers hand it to a setter. Each
// element keeps its position, and an empty input gives an empty list.
KVTstat::TLinkedTextList ConvertLinkedTextList(const Dravono::TLinkedTextList& list) {
    KVTstat::TLinkedTextList result;
    for (int i = 0; i < list.Count(); ++i)
        result.Add(ConvertLinkedText(list.Get(i)));
    return result;
}

void CopyProducers(const Dravono::TProducers& from, KVTstat::TProducers& to) {
    CopyRecords(from, to, [](const Dravono::TProducer& r) {
        // Members are filled by position, so the order in these braces must follow the KVTstat
        // record's members, here and in the other record copies below. Swapping two string fields
        // would still compile but would put values in the wrong place.
        return KVTstat::TProducer{r.Name, r.Abbreviation, r.Affiliation, r.Role};
    });
}

void CopyFundings(const Dravono::TFundings& from, KVTstat::TFundings& to) {
    CopyRecords(from, to, [](const Dravono::TFunding& r) {
        return KVTstat::TFunding{r.Agency, r.Abbreviation, r.Role, r.GrantNumber};
    });
}

void CopyAuthors(const Dravono::TAuthors& from, KVTstat::TAuthors& to) {
    CopyRecords(from, to, [](const Dravono::TAuthor& r) { return KVTstat::TAuthor{r.Name, r.Affiliation}; });
}

void CopyAcknowledgments(const Dravono::TAcknowledgments& from, KVTstat::TAcknowledgments& to) {
    CopyRecords(from, to, [](const Dravono::TAcknowledgment& r) {
        return KVTstat::TAcknowledgment{r.Name, r.Affiliation, r.Role};
    });
}

void CopyDistributors(const Dravono::TDistributors& from, KVTstat::TDistributors& to) {
    CopyRecords(from, to, [](const Dravono::TDistributor& r) {
        return KVTstat::TDistributor{r.Name, r.Abbreviation, r.Affiliation, r.URI};
    });
}

void CopyContacts(const Dravono::TContacts& from, KVTstat::TContacts& to) {
    CopyRecords(from, to, [](const Dravono::TContact& r) {
        return KVTstat::TContact{r.Name, r.Affiliation, r.EMail, r.URI};
    });
}

void CopyCountries(const Dravono::TCountries& from, KVTstat::TCountries& to) {
    CopyRecords(from, to, [](const Dravono::TCountry& r) { return KVTstat::TCountry{r.Name, r.Abbreviation}; });
}

void CopyDataCollectors(const Dravono::TDataCollectors& from, KVTstat::TDataCollectors& to) {
    CopyRecords(from, to, [](const Dravono::TDataCollector& r) {
        return KVTstat::TDataCollector{r.Name, r.Abbreviation, r.Affiliation};
    });
}

void CopyStorageLocations(const Dravono::TStorageLocations& from, KVTstat::TStorageLocations& to) {
    CopyRecords(from, to, [](const Dravono::TStorageLocation& r) { return KVTstat::TStorageLocation{r.Name, r.URI}; });
}

// The KVTstat list is empty when the copy starts, so span i is the one just added.
void CopyTimeSpans(const Dravono::TTimeSpans& from, KVTstat::TTimeSpans& to) {
    for (int i = 0; i < from.Count(); ++i) {
        // Add() takes no record here. The span is created empty and then filled through indexed
        // setters.
        to.Add();
        to.SetStart(i, ConvertDate(from.GetStart(i)));
        to.SetEnd(i, ConvertDate(from.GetEnd(i)));
        // The cycle is copied as it stands, while both ends go through ConvertDate and keep only
        // the date parts the study set.
        to.SetCycle(i, from.GetCycle(i));
    }
}

void CopyTitleStatement(const Dravono::TTitleStatement& from, KVTstat::TTitleStatement& to) {
    to.SetTitle(from.GetTitle());
    to.SetSubTitle(from.GetSubTitle());
    to.SetAlternativeTitle(from.GetAlternativeTitle());
    to.SetParallelTitle(from.GetParallelTitle());
    to.SetIDNumber(from.GetIDNumber());
}

void CopyProductionStatement(const Dravono::TProductionStatement& from, KVTstat::TProductionStatement& to) {
    CopyProducers(from.GetProducers(), to.GetProducers());
    to.SetCopyright(from.GetCopyright());
    to.SetProductionDate(ConvertDate(from.GetProductionDate()));
    to.SetProductionPlace(ConvertLinkedText(from.GetProductionPlace()));
    CopyFundings(from.GetFundings(), to.GetFundings());
}

void CopyDistributorStatement(const Dravono::TDistributorStatement& from, KVTstat::TDistributorStatement& to) {
    CopyDistributors(from.GetDistributors(), to.GetDistributors());
    CopyContacts(from.GetContacts(), to.GetContacts());
    to.SetDepositorName(from.GetDepositorName());
    to.SetDepositorAbbreviation(from.GetDepositorAbbreviation());
    to.SetDepositorAffiliation(from.GetDepositorAffiliation());
    to.SetDepositDate(ConvertDate(from.GetDepositDate()));
    to.SetDistributionDate(ConvertDate(from.GetDistributionDate()));
}

void CopyHoldings(const Dravono::THoldings& from, KVTstat::THoldings& to) {
    to.SetText(from.GetText());
    to.SetLocation(from.GetLocation());
    to.SetCallNumber(from.GetCallNumber());
    to.SetURI(from.GetURI());
}

// Serves both the document citation and its source, each into its own target, so neither copy sees
// the other's lists. Version goes through CopyVersion, which the file description uses too.
void CopyCitation(const Dravono::TCitation& from, KVTstat::TCitation& to) {
    CopyTitleStatement(from.GetTitleStatement(), to.GetTitleStatement());
    CopyProductionStatement(from.GetProductionStatement(), to.GetProductionStatement());
    CopyAuthors(from.GetAuthors(), to.GetAuthors());
    CopyAcknowledgments(from.GetAcknowledgments(), to.GetAcknowledgments());
    CopyDistributorStatement(from.GetDistributorStatement(), to.GetDistributorStatement());
    to.SetSeriesURI(from.GetSeriesURI());
    to.SetSeriesName(from.GetSeriesName());
    to.SetSeriesInformation(ConvertLinkedText(from.GetSeriesInformation()));
    CopyVersion(from.GetVersion(), to.GetVersion());
    to.SetBiblCitation(ConvertLinkedText(from.GetBiblCitation()));
    CopyHoldings(from.GetHoldings(), to.GetHoldings());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

void CopySummaryDataDescription(const Dravono::TSummaryDataDescription& from,
                                KVTstat::TSummaryDataDescription& to) {
    // Time periods and collection dates go into separate target lists, and each must start empty
    // because CopyTimeSpans fills spans by index.
    CopyTimeSpans(from.GetTimePeriods(), to.GetTimePeriods());
    CopyTimeSpans(from.GetCollectionDates(), to.GetCollectionDates());
    CopyCountries(from.GetCountries(), to.GetCountries());
    // Coverage, unit and universe are lists of linked texts, built whole and set in one call. The
    // universe here is such a list, not the TUniverse that ConvertUniverse handles.
    to.SetGeographicCoverage(ConvertLinkedTextList(from.GetGeographicCoverage()));
    to.SetGeographicUnit(ConvertLinkedTextList(from.GetGeographicUnit()));
    to.SetAnalysisUnit(ConvertLinkedText(from.GetAnalysisUnit()));
    to.SetUniverse(ConvertLinkedTextList(from.GetUniverse()));
    to.SetDataKind(ConvertLinkedText(from.GetDataKind()));
}

void CopyStudyScope(const Dravono::TStudyScope& from, KVTstat::TStudyScope& to) {
    // Keywords and topic classifications share the keyword record shape, so both go through
    // CopyKeywords, each into its own target list.
    CopyKeywords(from.GetKeywords(), to.GetKeywords());
    CopyKeywords(from.GetTopicClassifications(), to.GetTopicClassifications());
    to.SetAbstract(ConvertLinkedText(from.GetAbstract()));
    CopySummaryDataDescription(from.GetSummaryDataDescription(), to.GetSummaryDataDescription());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

void CopyMethodology(const Dravono::TMethodology& from, KVTstat::TMethodology& to) {
    to.SetTimeMethod(ConvertLinkedText(from.GetTimeMethod()));
    CopyDataCollectors(from.GetDataCollectors(), to.GetDataCollectors());
    to.SetFrequency(ConvertLinkedText(from.GetFrequency()));
    // Sampling is the one field of the methodology held as a list of linked texts. The rest are
    // single linked texts plus the data collector records.
    to.SetSampling(ConvertLinkedTextList(from.GetSampling()));
    to.SetDeviations(ConvertLinkedText(from.GetDeviations()));
    to.SetCollectionMethod(ConvertLinkedText(from.GetCollectionMethod()));
    to.SetResearchInstrument(ConvertLinkedText(from.GetResearchInstrument()));
    to.SetSources(ConvertLinkedText(from.GetSources()));
    to.SetCollectionSituation(ConvertLinkedText(from.GetCollectionSituation()));
    to.SetMinimizeLossActions(ConvertLinkedText(from.GetMinimizeLossActions()));
    to.SetControlOperations(ConvertLinkedText(from.GetControlOperations()));
    to.SetWeighting(ConvertLinkedText(from.GetWeighting()));
    to.SetCleaningOperations(ConvertLinkedText(from.GetCleaningOperations()));
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
    to.SetResponseRate(ConvertLinkedText(from.GetResponseRate()));
    to.SetSamplingErrorEstimates(ConvertLinkedText(from.GetSamplingErrorEstimates()));
    to.SetDataAppraisal(ConvertLinkedText(from.GetDataAppraisal()));
    to.SetStudyClass(ConvertLinkedText(from.GetStudyClass()));
}

void CopyAvailability(const Dravono::TAvailability& from, KVTstat::TAvailability& to) {
    to.SetMedia(from.GetMedia());
    CopyStorageLocations(from.GetStorageLocations(), to.GetStorageLocations());
    to.SetOriginatingArchive(ConvertLinkedText(from.GetOriginatingArchive()));
    to.SetStatus(ConvertLinkedText(from.GetStatus()));
    to.SetExtent(ConvertLinkedText(from.GetExtent()));
    to.SetCompleteness(ConvertLinkedText(from.GetCompleteness()));
    to.SetFileCount(ConvertLinkedText(from.GetFileCount()));
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

// Shared by the use statement's confidentiality declaration and special permissions. The Required
// value and form number pass through unchanged.
void CopyAccessPermissions(const Dravono::TAccessPermissions& from, KVTstat::TAccessPermissions& to) {
    to.SetText(from.GetText());
    to.SetRequired(from.GetRequired());
    to.SetFormNumber(from.GetFormNumber());
    to.SetURI(from.GetURI());
}

void CopyUseStatement(const Dravono::TUseStatement& from, KVTstat::TUseStatement& to) {
    CopyAccessPermissions(from.GetConfidentialityDeclaration(), to.GetConfidentialityDeclaration());
    CopyAccessPermissions(from.GetSpecialPermissions(), to.GetSpecialPermissions());
    to.SetRestrictions(ConvertLinkedText(from.GetRestrictions()));
    // These contacts use the same record copy as the distributor statement's contacts, but land in
    // the use statement's own list.
    CopyContacts(from.GetContacts(), to.GetContacts());
    to.SetCitationRequirement(ConvertLinkedText(from.GetCitationRequirement()));
    to.SetDepositRequirement(ConvertLinkedText(from.GetDepositRequirement()));
    to.SetConditions(ConvertLinkedText(from.GetConditions()));
    to.SetDisclaimer(ConvertLinkedText(from.GetDisclaimer()));
}

void CopyAccessConditions(const Dravono::TAccessConditions& from, KVTstat::TAccessConditions& to) {
    CopyAvailability(from.GetAvailability(), to.GetAvailability());
    CopyUseStatement(from.GetUseStatement(), to.GetUseStatement());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

// All four related-material lists hold the same material type, and each is appended through
// CopyOtherMaterials into its matching target.
void CopyOtherStudyMaterials(const Dravono::TOtherStudyMaterials& from, KVTstat::TOtherStudyMaterials& to) {
    CopyOtherMaterials(from.GetRelatedMaterials(), to.GetRelatedMaterials());
    CopyOtherMaterials(from.GetRelatedStudies(), to.GetRelatedStudies());
    CopyOtherMaterials(from.GetRelatedPublications(), to.GetRelatedPublications());
    CopyOtherMaterials(from.GetReferences(), to.GetReferences());
}

// Built through setters on a default object rather than by braced initialization. All four fields
// are copied as plain values, with no linked-text conversion, not even for the notes.
KVTstat::TOtherMaterial ConvertOtherMaterial(const Dravono::TOtherMaterial& from) {
    KVTstat::TOtherMaterial to;
    to.SetURI(from.GetURI());
    to.SetTitle(from.GetTitle());
    to.SetDescription(from.GetDescription());
    to.SetNotes(from.GetNotes());
    return to;
}

} // namespace

// Only the parts the source marks as present are set. A date with a year and month but no day
// yields a KVTstat date whose day stays at its default, and a date with no parts yields a default
// TDate.
KVTstat::TDate ConvertDate(const Utils::TDate& date) {
    KVTstat::TDate result;
    if (date.HasYear())
        result.SetYear(date.GetYear());
    if (date.HasMonth())
        result.SetMonth(date.GetMonth());
    if (date.HasDay())
        result.SetDay(date.GetDay());
    return result;
}

// The text and the link's title, role and URI are copied whatever they hold. No check skips an
// empty text or an empty link.
KVTstat::TLinkedText ConvertLinkedText(const Dravono::TLinkedText& text) {
    KVTstat::TLinkedText result;
    result.SetText(text.GetText());
    const Dravono::TLink& link = text.GetLink();
    result.GetLink().SetTitle(link.GetTitle());
    result.GetLink().SetRole(link.GetRole());
    result.GetLink().SetURI(link.GetURI());
    return result;
}

// The universe's text is converted as a linked text and the inclusion flag is copied as is.
// Neither value depends on the other.
KVTstat::TUniverse ConvertUniverse(const Dravono::TUniverse& universe) {
    KVTstat::TUniverse result;
    result.SetText(ConvertLinkedText(universe.GetText()));
    result.SetIncludedInUniverse(universe.IsIncludedInUniverse());
    return result;
}

// Shared by citations and file descriptions. Type and affiliation are plain values; text,
// responsibility and notes are linked texts, and the date keeps only its present parts.
void CopyVersion(const Dravono::TVersion& from, KVTstat::TVersion& to) {
    to.SetText(ConvertLinkedText(from.GetText()));
    to.SetType(from.GetType());
    to.SetDate(ConvertDate(from.GetDate()));
    to.SetResponsibility(ConvertLinkedText(from.GetResponsibility()));
    to.SetAffiliation(from.GetAffiliation());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

// Each keyword keeps its text, vocabulary and vocabulary URI by position. Records are appended, so
// keywords already in the target stay ahead of the copied ones.
void CopyKeywords(const Dravono::TKeywords& from, KVTstat::TKeywords& to) {
    CopyRecords(from, to, [](const Dravono::TKeyword& r) { return KVTstat::TKeyword{r.Text, r.Vocab, r.VocabURI}; });
}

// The citation and the doc source go through the same CopyCitation, but into different targets.
// Guide, status and notes are single linked texts.
void CopyDocumentDescription(const Dravono::TDocumentDescription& from, KVTstat::TDocumentDescription& to) {
    CopyCitation(from.GetCitation(), to.GetCitation());
    to.SetGuide(ConvertLinkedText(from.GetGuide()));
    to.SetStatus(ConvertLinkedText(from.GetStatus()));
    CopyCitation(from.GetDocSource(), to.GetDocSource());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

// Each of the five parts is read only from the study side and written into its matching KVTstat
// part. No step reads what an earlier step wrote.
void CopyStudyDescription(const Dravono::TStudyDescription& from, KVTstat::TStudyDescription& to) {
    CopyCitation(from.GetCitation(), to.GetCitation());
    CopyStudyScope(from.GetScope(), to.GetScope());
    CopyMethodology(from.GetMethodology(), to.GetMethodology());
    CopyAccessConditions(from.GetAccessConditions(), to.GetAccessConditions());
    CopyOtherStudyMaterials(from.GetOtherStudyMaterials(), to.GetOtherStudyMaterials());
}

// The study's file name of the description has no KVTstat field and stays behind.
void CopyFileDescription(const Dravono::TFileDescription& from, KVTstat::TFileDescription& to) {
    to.SetFileContents(ConvertLinkedText(from.GetFileContents()));
    to.SetProductionPlace(ConvertLinkedText(from.GetProductionPlace()));
    to.SetProcessingChecks(ConvertLinkedText(from.GetProcessingChecks()));
    to.SetProcessingStatus(ConvertLinkedText(from.GetProcessingStatus()));
    to.SetMissingData(ConvertLinkedText(from.GetMissingData()));
    CopyVersion(from.GetVersion(), to.GetVersion());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

// Appends in source order, so an empty source leaves the target untouched and materials already
// there stay ahead of the new ones.
void CopyOtherMaterials(const Dravono::TOtherMaterials& from, KVTstat::TOtherMaterials& to) {
    for (int i = 0; i < from.Count(); ++i)
        to.Add(ConvertOtherMaterial(from.Get(i)));
}

} // namespace DravonoConvert
