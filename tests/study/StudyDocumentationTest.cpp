// The documentation of written studies read back through the study: every
// field of the full documentation set, the loading rules and the notices.

#include "StudyFixture.h"
#include "foundation/File.h"

#include "study/Dataset.h"
#include "study/docs/DocumentDescriptionImpl.h"
#include "study/docs/FileDescriptionImpl.h"
#include "study/docs/OtherMaterialsImpl.h"
#include "study/docs/StudyDescriptionImpl.h"
#include "study/StudyImpl.h"
#include "studywriter/Documentation.h"

namespace {

using namespace Dravono;

// Flatten texts to plain strings for comparison; for a linked text only its text counts, and its
// link is checked separately where a test needs it.
std::string S(const TUnicode& text) { return text.GetValue(); }
std::string S(const TLinkedText& text) { return text.GetText().GetValue(); }
// A date as text: a partial date prints only its set parts and an absent one prints empty, as the
// checks below show.
std::string D(const Utils::TDate& date) { return date.ToString(); }

// Adds one step to the study fixture: writing a study with the complete documentation set and
// opening it again.
class StudyDocumentationTest : public StudyTest {
public:
    // The file is written before Open, so each call gives a study read from disk with two datasets
    // and every documentation part filled.
    std::unique_ptr<TStudy> WriteFullStudy() {
        TWriterStudy study = TwoDatasets();
        StudyWriter::AddFullDocumentation(study);
        Write(study);
        return Open();
    }
};

TEST_F(StudyDocumentationTest, TheDocumentDescriptionReadsBackFieldByField) {
    // Every field of the document description is compared with the value the full documentation
    // set writes for it.
    auto study = WriteFullStudy();
    const TDocumentDescription& description = study->GetDocumentDescription();
    const TCitation& citation = description.GetCitation();
    const TTitleStatement& title = citation.GetTitleStatement();
    EXPECT_EQ(S(title.GetTitle()), "Codebook: Regional Living Conditions Survey 2004");
    EXPECT_EQ(S(title.GetSubTitle()), "Documentation of the data files");
    EXPECT_EQ(S(title.GetAlternativeTitle()), "RLCS 2004 codebook");
    EXPECT_EQ(S(title.GetParallelTitle()), "Levekår i regionene 2004: kodebok");
    EXPECT_EQ(S(title.GetIDNumber()), "NDA-DOC-117");
    const TProductionStatement& production = citation.GetProductionStatement();
    // Counts are checked with ASSERT so that a shorter list stops the test before Get(0) reads
    // past its end.
    ASSERT_EQ(production.GetProducers().Count(), 1);
    TProducer producer = production.GetProducers().Get(0);
    EXPECT_EQ(S(producer.Name), "Northern Data Archive");
    EXPECT_EQ(S(producer.Abbreviation), "NDA");
    EXPECT_EQ(S(producer.Affiliation), "University of the North");
    EXPECT_EQ(S(producer.Role), "documentation");
    EXPECT_EQ(S(production.GetCopyright()), "Copyright 2005 Northern Data Archive");
    EXPECT_EQ(D(production.GetProductionDate()), "2005-03-14");
    EXPECT_EQ(S(production.GetProductionPlace()), "Tromsø, Norway");
    ASSERT_EQ(production.GetFundings().Count(), 1);
    TFunding funding = production.GetFundings().Get(0);
    EXPECT_EQ(S(funding.Agency), "Research Council");
    EXPECT_EQ(S(funding.Abbreviation), "RC");
    EXPECT_EQ(S(funding.Role), "archiving");
    EXPECT_EQ(S(funding.GrantNumber), "RC-44/2004");
    ASSERT_EQ(citation.GetAuthors().Count(), 1);
    EXPECT_EQ(S(citation.GetAuthors().Get(0).Name), "Ingrid Dahl");
    EXPECT_EQ(S(citation.GetAuthors().Get(0).Affiliation), "Northern Data Archive");
    ASSERT_EQ(citation.GetAcknowledgments().Count(), 1);
    TAcknowledgment acknowledgment = citation.GetAcknowledgments().Get(0);
    EXPECT_EQ(S(acknowledgment.Name), "Per Olsen");
    EXPECT_EQ(S(acknowledgment.Affiliation), "Regional Statistics Office");
    EXPECT_EQ(S(acknowledgment.Role), "review of the codebook");
    // The distributor statement holds distributors and contacts as lists, followed by the
    // depositor fields and two dates.
    const TDistributorStatement& distribution = citation.GetDistributorStatement();
    ASSERT_EQ(distribution.GetDistributors().Count(), 1);
    TDistributor distributor = distribution.GetDistributors().Get(0);
    EXPECT_EQ(S(distributor.Name), "Northern Data Archive");
    EXPECT_EQ(S(distributor.Abbreviation), "NDA");
    EXPECT_EQ(S(distributor.Affiliation), "University of the North");
    EXPECT_EQ(S(distributor.URI), "http://nda.example.org");
    ASSERT_EQ(distribution.GetContacts().Count(), 1);
    TContact contact = distribution.GetContacts().Get(0);
    EXPECT_EQ(S(contact.Name), "User services");
    EXPECT_EQ(S(contact.Affiliation), "Northern Data Archive");
    EXPECT_EQ(S(contact.EMail), "help@nda.example.org");
    EXPECT_EQ(S(contact.URI), "http://nda.example.org/help");
    EXPECT_EQ(S(distribution.GetDepositorName()), "Ingrid Dahl");
    EXPECT_EQ(S(distribution.GetDepositorAbbreviation()), "ID");
    EXPECT_EQ(S(distribution.GetDepositorAffiliation()), "Northern Data Archive");
    // The deposit date holds only a year and month and prints in that shorter form.
    EXPECT_EQ(D(distribution.GetDepositDate()), "2005-04");
    EXPECT_EQ(D(distribution.GetDistributionDate()), "2005-06-01");
    EXPECT_EQ(S(citation.GetSeriesURI()), "http://nda.example.org/series/rlcs");
    EXPECT_EQ(S(citation.GetSeriesName()), "Regional Living Conditions Surveys");
    EXPECT_EQ(S(citation.GetSeriesInformation()),
              "Living conditions surveys carried out every fourth year since 1992.");
    const TVersion& version = citation.GetVersion();
    EXPECT_EQ(S(version.GetText()), "Second edition");
    EXPECT_EQ(S(version.GetType()), "edition");
    EXPECT_EQ(D(version.GetDate()), "2005-06");
    EXPECT_EQ(S(version.GetResponsibility()), "Ingrid Dahl");
    EXPECT_EQ(S(version.GetAffiliation()), "Northern Data Archive");
    EXPECT_EQ(S(version.GetNotes()), "Corrected variable labels of the income section.");
    // The bibliographic citation is a linked text: its text plus a link with URI, title and role,
    // each read on its own.
    TLinkedText bibliographic = citation.GetBiblCitation();
    EXPECT_EQ(S(bibliographic),
              "Dahl, I. (2005): Codebook of the Regional Living Conditions Survey 2004. Tromsø: NDA.");
    EXPECT_EQ(S(bibliographic.GetLink().GetURI()), "http://nda.example.org/cite/117");
    EXPECT_EQ(S(bibliographic.GetLink().GetTitle()), "How to cite");
    EXPECT_EQ(S(bibliographic.GetLink().GetRole()), "citation");
    const THoldings& holdings = citation.GetHoldings();
    EXPECT_EQ(S(holdings.GetText()), "Printed and electronic copies");
    EXPECT_EQ(S(holdings.GetLocation()), "Northern Data Archive");
    EXPECT_EQ(S(holdings.GetCallNumber()), "NDA-117");
    EXPECT_EQ(S(holdings.GetURI()), "http://nda.example.org/117");
    EXPECT_EQ(S(citation.GetNotes()), "The codebook follows the archive's documentation standard.");

    // The guide is a linked text as well, checked here by URI and title only.
    TLinkedText guide = description.GetGuide();
    EXPECT_EQ(S(guide), "Variables are listed in the order of the questionnaire.");
    EXPECT_EQ(S(guide.GetLink().GetURI()), "http://nda.example.org/guide");
    EXPECT_EQ(S(guide.GetLink().GetTitle()), "Reading guide");
    EXPECT_EQ(S(description.GetStatus()), "Complete documentation of both data files.");
    // The documentation source is a full citation of its own, read through the same accessors as
    // the main citation.
    const TCitation& source = description.GetDocSource();
    EXPECT_EQ(S(source.GetTitleStatement().GetTitle()), "Field report of the Regional Living Conditions Survey 2004");
    EXPECT_EQ(S(source.GetTitleStatement().GetIDNumber()), "RSO-FR-2004-9");
    EXPECT_EQ(S(source.GetAuthors().Get(0).Name), "Regional Statistics Office");
    EXPECT_EQ(S(description.GetNotes()), "Prepared with the archive's documentation tools.");
    // Reading every field leaves the documentation unmodified.
    EXPECT_FALSE(study->GetImpl().IsDocumentationModified());
}

TEST_F(StudyDocumentationTest, TheStudyDescriptionReadsBackFieldByField) {
    auto study = WriteFullStudy();
    const TStudyDescription& description = study->GetStudyDescription();
    const TCitation& citation = description.GetCitation();
    EXPECT_EQ(S(citation.GetTitleStatement().GetTitle()), "Regional Living Conditions Survey 2004");
    EXPECT_EQ(S(citation.GetTitleStatement().GetIDNumber()), "RLCS-2004");
    // The producer role differs from the one in the document description, so each citation is read
    // from its own element.
    EXPECT_EQ(S(citation.GetProductionStatement().GetProducers().Get(0).Role), "data collection");
    // The study's production date holds only its year.
    EXPECT_EQ(D(citation.GetProductionStatement().GetProductionDate()), "2004");
    ASSERT_EQ(citation.GetAuthors().Count(), 2);
    EXPECT_EQ(S(citation.GetAuthors().Get(1).Name), "Jonas Berg");
    EXPECT_EQ(S(citation.GetBiblCitation()),
              "Nilsen, K. and Berg, J. (2004): Regional Living Conditions Survey 2004 [data file].");

    const TStudyScope& scope = description.GetScope();
    // Three keywords: the first is checked in full, the others by one field each.
    ASSERT_EQ(scope.GetKeywords().Count(), 3);
    TKeyword keyword = scope.GetKeywords().Get(0);
    EXPECT_EQ(S(keyword.Text), "living conditions");
    EXPECT_EQ(S(keyword.Vocab), "ELSST");
    EXPECT_EQ(S(keyword.VocabURI), "http://vocab.example.org/elsst");
    EXPECT_EQ(S(scope.GetKeywords().Get(1).Text), "housing");
    EXPECT_EQ(S(scope.GetKeywords().Get(2).Vocab), "ELSST");
    ASSERT_EQ(scope.GetTopicClassifications().Count(), 1);
    EXPECT_EQ(S(scope.GetTopicClassifications().Get(0).Text), "Social conditions and indicators");
    EXPECT_EQ(S(scope.GetTopicClassifications().Get(0).Vocab), "CESSDA");
    EXPECT_EQ(S(scope.GetAbstract()), "The survey describes housing, health, work and income of adults in the "
                                      "northern regions. It repeats the questions of the earlier waves.");
    EXPECT_EQ(S(scope.GetNotes()), "Topics follow the classification of the archive.");
    const TSummaryDataDescription& summary = scope.GetSummaryDataDescription();
    // Time periods and collection dates are indexed lists whose start, end and cycle are read with
    // the same index.
    ASSERT_EQ(summary.GetTimePeriods().Count(), 1);
    EXPECT_EQ(D(summary.GetTimePeriods().GetStart(0)), "2004-01-01");
    EXPECT_EQ(D(summary.GetTimePeriods().GetEnd(0)), "2004-12-31");
    EXPECT_EQ(S(summary.GetTimePeriods().GetCycle(0)), "wave 4");
    ASSERT_EQ(summary.GetCollectionDates().Count(), 2);
    EXPECT_EQ(D(summary.GetCollectionDates().GetStart(0)), "2004-03-15");
    EXPECT_EQ(D(summary.GetCollectionDates().GetEnd(0)), "2004-06");
    EXPECT_EQ(S(summary.GetCollectionDates().GetCycle(0)), "main field period");
    EXPECT_EQ(D(summary.GetCollectionDates().GetStart(1)), "2004-09");
    // The second collection period has no end date, and the absent date prints as an empty string.
    EXPECT_EQ(D(summary.GetCollectionDates().GetEnd(1)), "");
    ASSERT_EQ(summary.GetCountries().Count(), 2);
    EXPECT_EQ(S(summary.GetCountries().Get(1).Name), "Sweden");
    EXPECT_EQ(S(summary.GetCountries().Get(1).Abbreviation), "SE");
    // Only the second coverage entry is checked for a link, through its URI.
    ASSERT_EQ(summary.GetGeographicCoverage().Count(), 2);
    EXPECT_EQ(S(summary.GetGeographicCoverage().Get(0)), "Northern Norway");
    EXPECT_EQ(S(summary.GetGeographicCoverage().Get(1)), "Norrbotten county");
    EXPECT_EQ(S(summary.GetGeographicCoverage().Get(1).GetLink().GetURI()), "http://maps.example.org/norrbotten");
    ASSERT_EQ(summary.GetGeographicUnit().Count(), 1);
    EXPECT_EQ(S(summary.GetGeographicUnit().Get(0)), "Municipality");
    EXPECT_EQ(S(summary.GetAnalysisUnit()), "Individual");
    ASSERT_EQ(summary.GetUniverse().Count(), 2);
    EXPECT_EQ(S(summary.GetUniverse().Get(0)), "Residents aged 16 to 79");
    EXPECT_EQ(S(summary.GetUniverse().Get(1)), "Living in private households");
    EXPECT_EQ(S(summary.GetDataKind()), "Survey data");

    // Methodology: each text field is compared in turn.
    const TMethodology& methodology = description.GetMethodology();
    EXPECT_EQ(S(methodology.GetTimeMethod()), "Repeated cross-section");
    ASSERT_EQ(methodology.GetDataCollectors().Count(), 1);
    TDataCollector collector = methodology.GetDataCollectors().Get(0);
    EXPECT_EQ(S(collector.Name), "Regional Statistics Office");
    EXPECT_EQ(S(collector.Abbreviation), "RSO");
    EXPECT_EQ(S(collector.Affiliation), "Ministry of Regions");
    EXPECT_EQ(S(methodology.GetFrequency()), "Every fourth year");
    ASSERT_EQ(methodology.GetSampling().Count(), 2);
    EXPECT_EQ(S(methodology.GetSampling().Get(0)), "Stratified random sample from the population register");
    EXPECT_EQ(S(methodology.GetSampling().Get(1)), "Strata by municipality size");
    // The second sampling entry is a linked text; its link title is read apart from its text.
    EXPECT_EQ(S(methodology.GetSampling().Get(1).GetLink().GetTitle()), "Sampling report");
    EXPECT_EQ(S(methodology.GetDeviations()), "No deviations from the sample design");
    EXPECT_EQ(S(methodology.GetCollectionMethod()), "Computer-assisted personal interview");
    EXPECT_EQ(S(methodology.GetResearchInstrument()), "Structured questionnaire");
    EXPECT_EQ(S(methodology.GetSources()), "Population register for the sample frame");
    EXPECT_EQ(S(methodology.GetCollectionSituation()), "Interviews in the respondents' homes");
    EXPECT_EQ(S(methodology.GetMinimizeLossActions()), "Up to five contact attempts");
    EXPECT_EQ(S(methodology.GetControlOperations()), "Back-checks of ten percent of the interviews");
    EXPECT_EQ(S(methodology.GetWeighting()), "Design weights and post-stratification by age and sex");
    EXPECT_EQ(S(methodology.GetCleaningOperations()), "Range and consistency checks");
    EXPECT_EQ(S(methodology.GetNotes()), "Interviewers were trained for two days.");
    EXPECT_EQ(S(methodology.GetResponseRate()), "62 percent");
    EXPECT_EQ(S(methodology.GetSamplingErrorEstimates()), "About two percentage points for proportions");
    EXPECT_EQ(S(methodology.GetDataAppraisal()), "Income questions have a higher item non-response");
    EXPECT_EQ(S(methodology.GetStudyClass()), "Public use");

    const TAccessConditions& access = description.GetAccessConditions();
    const TAvailability& availability = access.GetAvailability();
    EXPECT_EQ(S(availability.GetMedia()), "Download");
    ASSERT_EQ(availability.GetStorageLocations().Count(), 1);
    EXPECT_EQ(S(availability.GetStorageLocations().Get(0).Name), "Northern Data Archive");
    EXPECT_EQ(S(availability.GetStorageLocations().Get(0).URI), "http://nda.example.org/117");
    EXPECT_EQ(S(availability.GetOriginatingArchive()), "Northern Data Archive");
    EXPECT_EQ(S(availability.GetStatus()), "Available");
    EXPECT_EQ(S(availability.GetExtent()), "2 data files, 1 codebook");
    EXPECT_EQ(S(availability.GetCompleteness()), "All variables of the questionnaire");
    // The file count comes back as text, not as a number.
    EXPECT_EQ(S(availability.GetFileCount()), "2");
    EXPECT_EQ(S(availability.GetNotes()), "Older waves on request.");
    const TUseStatement& use = access.GetUseStatement();
    const TAccessPermissions& declaration = use.GetConfidentialityDeclaration();
    EXPECT_EQ(S(declaration.GetText()), "Users sign a confidentiality declaration.");
    // The declaration is required while the special permissions are not; both flags read back as
    // written.
    EXPECT_TRUE(declaration.GetRequired());
    EXPECT_EQ(S(declaration.GetFormNumber()), "NDA-C1");
    EXPECT_EQ(S(declaration.GetURI()), "http://nda.example.org/forms/c1");
    EXPECT_EQ(S(use.GetSpecialPermissions().GetText()), "No special permission is needed.");
    EXPECT_FALSE(use.GetSpecialPermissions().GetRequired());
    EXPECT_EQ(S(use.GetRestrictions()), "Data may not be linked to other registers.");
    ASSERT_EQ(use.GetContacts().Count(), 1);
    EXPECT_EQ(S(use.GetContacts().Get(0).EMail), "access@nda.example.org");
    EXPECT_EQ(S(use.GetCitationRequirement()), "Publications cite the study and the archive.");
    EXPECT_EQ(S(use.GetDepositRequirement()), "Send two copies of publications to the archive.");
    EXPECT_EQ(S(use.GetConditions()), "For research and teaching only.");
    EXPECT_EQ(S(use.GetDisclaimer()), "The archive bears no responsibility for analyses of the data.");
    EXPECT_EQ(S(access.GetNotes()), "Access conditions of 2005.");

    // Each list of related material holds one entry of the same material type, read through URI,
    // title, description and notes.
    const TOtherStudyMaterials& materials = description.GetOtherStudyMaterials();
    ASSERT_EQ(materials.GetRelatedMaterials().Count(), 1);
    const TOtherMaterial& questionnaire = materials.GetRelatedMaterials().Get(0);
    EXPECT_EQ(S(questionnaire.GetURI()), "http://nda.example.org/117/questionnaire.pdf");
    EXPECT_EQ(S(questionnaire.GetTitle()), "Questionnaire");
    EXPECT_EQ(S(questionnaire.GetDescription()), "The questionnaire in Norwegian and English.");
    EXPECT_EQ(S(questionnaire.GetNotes()), "PDF");
    ASSERT_EQ(materials.GetRelatedStudies().Count(), 1);
    EXPECT_EQ(S(materials.GetRelatedStudies().Get(0).GetTitle()), "Regional Living Conditions Survey 2000");
    ASSERT_EQ(materials.GetRelatedPublications().Count(), 1);
    EXPECT_EQ(S(materials.GetRelatedPublications().Get(0).GetURI()), "http://press.example.org/north");
    EXPECT_EQ(S(materials.GetRelatedPublications().Get(0).GetNotes()), "Book, 2006");
    ASSERT_EQ(materials.GetReferences().Count(), 1);
    EXPECT_EQ(S(materials.GetReferences().Get(0).GetDescription()), "Method report of the statistics office.");
}

TEST_F(StudyDocumentationTest, OtherMaterialsAndFileDescriptionsReadBackFieldByField) {
    auto study = WriteFullStudy();
    const TOtherMaterials& materials = study->GetOtherMaterials();
    // The study-level other materials hold two entries, apart from the related materials of the
    // study description.
    ASSERT_EQ(materials.Count(), 2);
    EXPECT_EQ(S(materials.Get(0).GetURI()), "http://nda.example.org/117/codebook.pdf");
    EXPECT_EQ(S(materials.Get(0).GetTitle()), "Printed codebook");
    EXPECT_EQ(S(materials.Get(0).GetDescription()), "The codebook as a printable file.");
    EXPECT_EQ(S(materials.Get(0).GetNotes()), "112 pages");
    EXPECT_EQ(S(materials.Get(1).GetTitle()), "Interviewer instructions");

    // Every dataset carries the same file description, except for a file name built from its ID.
    for (int index = 0; index < study->DatasetCount(); ++index) {
        const TDataset& dataset = study->GetDatasetAtIndex(index);
        const TFileDescription& description = dataset.GetFileDescription();
        // The name uses the dataset's ID, not its index; dataset 1 has ID 3, as the damaged-block
        // test shows.
        EXPECT_EQ(S(description.GetFileName()), "dataset" + std::to_string(dataset.GetID()) + ".dat");
        TLinkedText contents = description.GetFileContents();
        EXPECT_EQ(S(contents), "Interview data, one case per respondent.");
        EXPECT_EQ(S(contents.GetLink().GetTitle()), "Contents");
        EXPECT_EQ(S(description.GetProductionPlace()), "Northern Data Archive, Tromsø");
        EXPECT_EQ(S(description.GetProcessingChecks()), "Checked against the questionnaire routing.");
        EXPECT_EQ(S(description.GetProcessingStatus()), "Final");
        EXPECT_EQ(S(description.GetMissingData()), "Codes 97 to 99 mark refusals and unknown answers.");
        EXPECT_EQ(S(description.GetVersion().GetText()), "2.0");
        EXPECT_EQ(S(description.GetVersion().GetType()), "release");
        EXPECT_EQ(D(description.GetVersion().GetDate()), "2005-06-01");
        EXPECT_EQ(S(description.GetVersion().GetNotes()), "Second release");
        EXPECT_EQ(S(description.GetNotes()), "Weights are included.");
    }
}

// The full set is stored in the form the parts write (repeated linked texts
// with the text before the link, attributes in table order), so a part read
// from it and rebuilt gives the stored element back.
TEST_F(StudyDocumentationTest, ReadPartsRebuildTheElementsTheyWereReadFrom) {
    TWriterStudy written = TwoDatasets();
    StudyWriter::AddFullDocumentation(written);
    Write(written);
    auto study = Open();
    struct TCase {
        const XML::TElement* Stored;
        XML::TElement* Rebuilt;
    };
    // Each case pairs the element stored for a part with the element rebuilt from the part after
    // loading.
    const TCase cases[] = {
        {study->GetPartElement(PART_DOCUMENT_DESCRIPTION), study->GetDocumentDescription().GetImpl()->GetElement()},
        {study->GetPartElement(PART_STUDY_DESCRIPTION), study->GetStudyDescription().GetImpl()->GetElement()},
        {study->GetPartElement(PART_OTHER_MATERIALS), study->GetOtherMaterials().GetImpl()->GetElement()},
        {study->GetDatasetAtIndex(1).GetFileDescriptionElement(),
         study->GetDatasetAtIndex(1).GetFileDescription().GetImpl()->GetElement()},
    };
    // Both sides must exist before their text is compared.
    for (const TCase& c : cases) {
        ASSERT_NE(c.Stored, nullptr);
        ASSERT_NE(c.Rebuilt, nullptr);
        std::ostringstream stored, rebuilt;
        // Both elements are written with the same settings, so the strings differ only where
        // content or order differs.
        c.Stored->Write(stored, "", true, false);
        c.Rebuilt->Write(rebuilt, "", true, false);
        EXPECT_EQ(rebuilt.str(), stored.str());
    }
}

TEST_F(StudyDocumentationTest, PartsWithoutBlocksAreEmptyAndKept) {
    // A study written without any documentation blocks.
    Write(TwoDatasets());
    auto study = Open();
    TDocumentDescription& description = study->GetDocumentDescription();
    // Repeated calls return the same object, so a part is built once and kept.
    EXPECT_EQ(&study->GetDocumentDescription(), &description);
    // Without a block, a part has no element; the other parts behave alike.
    EXPECT_EQ(description.GetImpl()->GetElement(), nullptr);
    EXPECT_EQ(study->GetStudyDescription().GetImpl()->GetElement(), nullptr);
    EXPECT_EQ(study->GetOtherMaterials().Count(), 0);
    EXPECT_EQ(study->GetDatasetAtIndex(0).GetFileDescription().GetImpl()->GetElement(), nullptr);
    // Dataset extras default to an empty weighting and to 0 as the default map variable.
    EXPECT_TRUE(study->GetDatasetAtIndex(0).GetWeighting().empty());
    EXPECT_EQ(study->GetDatasetAtIndex(0).GetDefaultMapVar(), 0);
}

TEST_F(StudyDocumentationTest, ChangesReachTheStudyFromEveryPart) {
    auto study = WriteFullStudy();
    DravonoImpl::TStudyImpl& impl = study->GetImpl();
    // Setting the title to the value it already holds is not counted as a change.
    study->GetStudyDescription().GetCitation().GetTitleStatement().SetTitle("Regional Living Conditions Survey 2004");
    EXPECT_FALSE(impl.IsDocumentationModified());
    // The first change makes the study record its status, which the read-only
    // file refuses after the value is stored.
    EXPECT_THROW(
        study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetDataKind(TLinkedText("Register data")),
        FileUtils::EFileError);
    // Both the documentation and the study are flagged, so a change in any part marks the whole
    // study as modified.
    EXPECT_TRUE(impl.IsDocumentationModified());
    EXPECT_TRUE(impl.IsModified());

    // A separate open of the same file: a change to a dataset's file description also flags the
    // study documentation.
    auto reopened = Open();
    EXPECT_THROW(reopened->GetDatasetAtIndex(0).GetFileDescription().SetNotes(TLinkedText("changed")),
                 FileUtils::EFileError);
    EXPECT_TRUE(reopened->GetImpl().IsDocumentationModified());
    auto third = Open();
    // Assigning a new material through the reference from Get(0) counts as a change too.
    EXPECT_THROW(third->GetOtherMaterials().Get(0) = TOtherMaterial(), FileUtils::EFileError);
    EXPECT_TRUE(third->GetImpl().IsDocumentationModified());
}

// One damaged-block case: a label for failure output, a change to the writer study before it is
// written, a read that reaches the damaged part, and text the error must contain.
struct TBadBlock {
    const char* What;
    std::function<void(StudyDocumentationTest::TWriterStudy&)> Damage;
    std::function<void(const TStudy&)> Read;
    std::string Message;
};

TEST_F(StudyDocumentationTest, DamagedBlocksAreRefusedOnEveryAccessAndTheStudyStaysUsable) {
    // Used as the other materials block; its root name belongs to the study description.
    const XML::TElement wrongRoot("StudyDesc");
    // Two kinds of damage: compressed XML cut off before it parses, and well-formed XML under the
    // wrong root element.
    const std::vector<TBadBlock> cases = {
        {"document description",
         [](auto& s) { s.DocumentDescription = StudyWriter::TBlock::CompressedText("<DocDesc>"); },
         [](const TStudy& s) { s.GetDocumentDescription(); }, "Failed parsing XML structure for ID="},
        {"study description", [&](auto& s) { s.StudyDescription = StudyWriter::TBlock::Xml(XML::TElement("DocDesc")); },
         [](const TStudy& s) { s.GetStudyDescription(); }, "Expected 'StudyDesc' element, got 'DocDesc' element."},
        {"other materials", [&](auto& s) { s.OtherMaterials = StudyWriter::TBlock::Xml(wrongRoot); },
         [](const TStudy& s) { s.GetOtherMaterials(); }, "Expected 'OtherMaterials' element, got 'StudyDesc' element."},
        {"file description",
         [&](auto& s) { s.Datasets[0].FileDescription = StudyWriter::TBlock::Xml(XML::TElement("FileDescription")); },
         [](const TStudy& s) { s.GetDatasetAtIndex(0).GetFileDescription(); },
         "Expected 'FileDesc' element, got 'FileDescription' element."},
        {"extended information",
         [&](auto& s) { s.Datasets[0].ExtendedInfo = StudyWriter::TBlock::CompressedText("<ExtDatasetInfo><"); },
         [](const TStudy& s) { s.GetDatasetAtIndex(0).GetWeighting(); }, "Failed parsing XML structure for ID="},
    };
    for (const TBadBlock& c : cases) {
        // Each case writes a fresh file with one damaged block, so earlier cases leave nothing
        // behind.
        TWriterStudy written = TwoDatasets();
        StudyWriter::AddFullDocumentation(written);
        c.Damage(written);
        Write(written);
        auto study = Open();
        // The check is by substring, since parse errors carry an ID after the given text.
        std::string first = InvalidFileMessage([&] { c.Read(*study); });
        EXPECT_NE(first.find(c.Message), std::string::npos) << c.What << ": " << first;
        // A second read fails with the same text, so the damage is reported on every access.
        EXPECT_EQ(InvalidFileMessage([&] { c.Read(*study); }), first) << c.What;
        // Dataset 1's file description still reads, so one damaged block leaves the other parts of
        // the study usable.
        EXPECT_EQ(S(study->GetDatasetAtIndex(1).GetFileDescription().GetFileName()), "dataset3.dat") << c.What;
    }
}

} // namespace
