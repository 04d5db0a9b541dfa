/*
 * These tests check that the four top-level documentation parts of a dataset come back through its
 * file: the document description, the study description, the file description and the other
 * materials. Fill sets values only through setters and Add, and BuiltParts takes each part's built
 * XML text via Built so a written dataset can be compared with the reopened one. Header fields
 * read with HeaderI32 at 39 and 43 name the blocks of the file description and the other
 * materials, as the swapped-block test shows. TableCount shows a part without content losing its
 * block, and a part whose block holds another element is refused only when that part is requested.
 */
#include "DatasetFixture.h"
#include "DocPartsFixture.h"
#include "Expect.h"
#include "foundation/FileName.h"
#include "kvtstat/StoredXml.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/AccessConditions.h"
#include "kvtstat/docs/Authors.h"
#include "kvtstat/docs/Availability.h"
#include "kvtstat/docs/Contacts.h"
#include "kvtstat/docs/Countries.h"
#include "kvtstat/docs/DistributorStatement.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/Holdings.h"
#include "kvtstat/docs/Methodology.h"
#include "kvtstat/docs/OtherMaterials.h"
#include "kvtstat/docs/Producers.h"
#include "kvtstat/docs/StudyScope.h"
#include "kvtstat/docs/SummaryDataDescription.h"
#include "kvtstat/docs/TimeSpans.h"
#include "kvtstat/docs/TitleStatement.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

// Fills every top-level part the way the documentation of a study is carried
// over: through setters and Add only.
void Fill(TDataset& dataset) {
    TDocumentDescription& document = dataset.GetDocumentDescription();
    document.GetCitation().GetTitleStatement().SetTitle("Codebook of the survey");
    document.GetCitation().GetAuthors().Add({"A. Author", "Institute"});
    document.GetCitation().GetHoldings().SetText("held here");
    document.GetDocSource().GetProductionStatement().SetCopyright("(c) 2004");
    document.SetGuide(Linked("Read the guide first", "http://example.org/guide"));
    document.SetStatus(Linked("final"));

    TStudyDescription& study = dataset.GetStudyDescription();
    TCitation& citation = study.GetCitation();
    // The producer, funding, distributor and contact rows are brace lists whose fields are filled
    // positionally; empty strings leave a field unset.
    citation.GetProductionStatement().GetProducers().Add({"P", "p", "aff", "role"});
    citation.GetProductionStatement().GetFundings().Add({"Agency", "", "", "G-1"});
    citation.GetDistributorStatement().GetDistributors().Add({"D", "", "", "http://d"});
    // Dates may be partial; this one has a year and a month only.
    citation.GetDistributorStatement().SetDepositDate(MakeDate(2004, 5));
    citation.GetVersion().SetType("first");
    citation.GetVersion().SetDate(MakeDate(2004, 6, 1));
    citation.SetSeriesName("Series");
    citation.SetBiblCitation(Linked("Author (2004): Survey."));
    TStudyScope& scope = study.GetScope();
    scope.GetKeywords().Add({"work", "ELSST", "http://vocab"});
    scope.GetTopicClassifications().Add({"labour", "", ""});
    scope.SetAbstract(Linked("What the study is about."));
    TSummaryDataDescription& summary = scope.GetSummaryDataDescription();
    // Add appends an empty time period and the setters then address it by index 0, so the Add has
    // to come first.
    summary.GetTimePeriods().Add();
    summary.GetTimePeriods().SetStart(0, MakeDate(2003));
    summary.GetTimePeriods().SetEnd(0, MakeDate(2004, 2));
    summary.GetTimePeriods().SetCycle(0, "wave 1");
    summary.GetCountries().Add({"Norway", "NO"});
    // The same two-entry list is used both as the universe and as the sampling text.
    TLinkedTextList universe;
    universe.Add(Linked("Adults"));
    universe.Add(Linked("in private households"));
    summary.SetUniverse(universe);
    study.GetMethodology().GetDataCollectors().Add({"Field Inc.", "FI", ""});
    study.GetMethodology().SetSampling(universe);
    study.GetMethodology().SetWeighting(Linked("none"));
    TAccessConditions& access = study.GetAccessConditions();
    access.GetAvailability().SetMedia("CD");
    access.GetAvailability().GetStorageLocations().Add({"Archive", "http://a"});
    access.GetUseStatement().GetConfidentialityDeclaration().SetText("Keep it secret");
    access.GetUseStatement().GetConfidentialityDeclaration().SetRequired(false);
    access.GetUseStatement().GetContacts().Add({"Desk", "", "desk@example.org", ""});
    access.SetNotes(Linked("notes"));
    // This report goes into the study's related publications. The questionnaire further down goes
    // into the dataset-level other materials, which are stored in a block of their own.
    TOtherMaterial report;
    report.SetTitle("Field report");
    report.SetDescription("How the field work went");
    study.GetOtherStudyMaterials().GetRelatedPublications().Add(report);

    TFileDescription& file = dataset.GetFileDescription();
    file.SetFileContents(Linked("Answers of 2,000 respondents"));
    file.GetVersion().SetNotes(Linked("cleaned"));
    file.SetMissingData(Linked("Coded as 9"));

    TOtherMaterial questionnaire;
    questionnaire.SetURI("file:questionnaire.pdf");
    questionnaire.SetNotes("English");
    dataset.GetOtherMaterials().Add(questionnaire);
}

// Holds the built text of the four parts; operator== compares all four fields, so a single check
// covers the whole round trip.
struct TBuiltParts {
    std::string Document, Study, File, Materials;
    bool operator==(const TBuiltParts& other) const {
        return Document == other.Document && Study == other.Study && File == other.File &&
               Materials == other.Materials;
    }
};

// The order of the brace list matches the field order Document, Study, File, Materials.
TBuiltParts BuiltParts(TDataset& dataset) {
    return {Built(dataset.GetDocumentDescription()), Built(dataset.GetStudyDescription()),
            Built(dataset.GetFileDescription()), Built(dataset.GetOtherMaterials())};
}

TEST(KVTstatDocumentationBlocks, EveryTopLevelPartComesBackAfterSaveAndReopen) {
    TTempFolder folder;
    std::string path = folder.Path("documented.KVTstat");
    TBuiltParts written;
    {
        // The dataset is created with an integer second argument; later openings pass a bool
        // instead, and false opens it for writing.
        TDataset dataset(path, 1);
        // A new file has an empty file description and no other materials.
        EXPECT_EQ(Built(dataset.GetFileDescription()), "<none>");
        EXPECT_EQ(Built(dataset.GetOtherMaterials()), "<none>");
        Fill(dataset);
        EXPECT_EQ(StateOnDisk(path), 4);
        // The parts are captured before Save, so the comparison after reopening shows that the
        // stored form rebuilds exactly what was in memory.
        written = BuiltParts(dataset);
        EXPECT_TRUE(dataset.Save());
    }
    EXPECT_NE(written.Study.find("<Scope><Keywords><kw Text=\"work\""), std::string::npos) << written.Study;
    EXPECT_NE(written.File.find("<Version><Notes>cleaned</Notes></Version>"), std::string::npos) << written.File;
    std::string file = TTempFolder::Read(path);
    // After Save, all four header fields hold a positive value, meaning every filled part got a
    // block.
    for (int field : {31, 35, 39, 43})
        EXPECT_GT(HeaderI32(file, field), 0) << field;
    // The block named by field 43 unpacks to the stored form: an XML declaration, with a newline
    // around each child element and each text.
    EXPECT_EQ(UnpackDocumentationText(BlockBytes(file, HeaderI32(file, 43))),
              "<?xml version='1.0'?><OtherMaterials>\n<OtherMaterial URI=\"file:questionnaire.pdf\">\n<Notes>\n"
              "English\n</Notes>\n</OtherMaterial>\n</OtherMaterials>");
    {
        TDataset dataset(path, true);
        EXPECT_TRUE(BuiltParts(dataset) == written);
        // The study text is compared on its own as well, so a mismatch prints both strings.
        EXPECT_EQ(BuiltParts(dataset).Study, written.Study);
        EXPECT_EQ(dataset.GetStudyDescription().GetScope().GetAbstract().GetText().GetValue(),
                  "What the study is about.");
    }
    // Reading changes nothing: opening for writing and closing leaves the blocks as they were.
    {
        // Opened with false, the parts are only read and never changed, so closing must leave the
        // file byte for byte as it was.
        TDataset dataset(path, false);
        BuiltParts(dataset);
    }
    EXPECT_EQ(TTempFolder::Read(path), file);
}

TEST(KVTstatDocumentationBlocks, APartWithoutContentLosesItsBlock) {
    TTempFolder folder;
    std::string path = folder.Path("emptied.KVTstat");
    {
        TDataset dataset(path, 1);
        // Assigning empty texts marks the part, but it has nothing to store.
        TFileDescription& file = dataset.GetFileDescription();
        // Each of the six setters takes a TLinkedText, and the loop calls each one through a
        // member-function pointer with an empty text.
        for (auto set : {&TFileDescription::SetFileContents, &TFileDescription::SetProductionPlace,
                         &TFileDescription::SetProcessingChecks, &TFileDescription::SetProcessingStatus,
                         &TFileDescription::SetMissingData, &TFileDescription::SetNotes})
            (file.*set)(TLinkedText());
        EXPECT_EQ(StateOnDisk(path), 4);
        EXPECT_TRUE(dataset.Save());
        // After Save, field 39 is 0: the file description was marked but is empty, so it gets no
        // block.
        EXPECT_EQ(HeaderI32(TTempFolder::Read(path), 39), 0);
        // No Save follows. The checks after this scope show that these two changes still reach the
        // file once the dataset is destroyed.
        file.SetNotes(Linked("n"));
        dataset.GetOtherMaterials().Add(TOtherMaterial());
    }
    std::string file = TTempFolder::Read(path);
    // The block count is kept so that removing the file description's block below can be seen as
    // exactly one fewer.
    std::uint64_t blocks = TableCount(file);
    EXPECT_GT(HeaderI32(file, 39), 0);
    EXPECT_GT(HeaderI32(file, 43), 0);
    {
        TDataset dataset(path, false);
        EXPECT_EQ(Built(dataset.GetFileDescription()), "<FileDesc><Notes>n</Notes></FileDesc>");
        EXPECT_EQ(Built(dataset.GetOtherMaterials()), "<OtherMaterials><OtherMaterial/></OtherMaterials>");
        // The notes were the file description's only content, so emptying them leaves nothing to
        // store.
        dataset.GetFileDescription().SetNotes(TLinkedText());
    }
    file = TTempFolder::Read(path);
    EXPECT_EQ(HeaderI32(file, 39), 0);
    // The block is dropped, not just unreferenced: one entry fewer, and header field 39 back to 0.
    EXPECT_EQ(TableCount(file), blocks - 1);
    TDataset dataset(path, true);
    EXPECT_EQ(Built(dataset.GetFileDescription()), "<none>");
}

TEST(KVTstatDocumentationBlocks, DamagedFileDescriptionAndOtherMaterialsBlocks) {
    TTempFolder folder;
    TRawDataset raw;
    // The header fields are swapped on purpose: field 39, the file description's, names block 1,
    // which holds OtherMaterials, and field 43 names block 2, which holds FileDesc.
    raw.SetI32(39, 1);
    raw.SetI32(43, 2);
    raw.Blocks = {{1, PackDocumentation(*Parse("<OtherMaterials/>"))}, {2, PackDocumentation(*Parse("<FileDesc/>"))}};
    std::string path = folder.Write("swapped.KVTstat", raw.Build());
    // Opening succeeds. Each mismatch is raised only when its part is requested, and each with
    // that part's own error class.
    TDataset dataset(path, true);
    EXPECT_EQ(RaisedMessage<EFileDescriptionError>([&] { dataset.GetFileDescription(); }),
              "Expected 'FileDesc' element, got 'OtherMaterials' element.");
    EXPECT_EQ(RaisedMessage<EOtherMaterialError>([&] { dataset.GetOtherMaterials(); }),
              "Expected 'OtherMaterials' element, got 'FileDesc' element.");
}

} // namespace
