/*
 * These tests cover the parts of a study's documentation: scope, summary data description,
 * methodology, availability, access conditions, other materials, and the study and file
 * descriptions. Each test reads a part from XML with the fixture's Read, or starts one empty with
 * Empty. It then checks the XML that Built writes back. Elements and attributes that are not
 * recognised are mostly written first and in place. Recognised ones follow in the part's own fixed
 * order, whatever order they were read or set in. Settle clears the change flag, so
 * DatasetHeardOfAChange shows whether the calls since then notified the dataset.
 */
#include "DatasetFixture.h"
#include "DocPartsFixture.h"
#include "Expect.h"
#include "kvtstat/docs/AccessConditions.h"
#include "kvtstat/docs/Availability.h"
#include "kvtstat/docs/Countries.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/Methodology.h"
#include "kvtstat/docs/OtherMaterials.h"
#include "kvtstat/docs/StudyDescription.h"
#include "kvtstat/docs/StudyScope.h"
#include "kvtstat/docs/SummaryDataDescription.h"
#include "kvtstat/docs/TimeSpans.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

using TStudyParts = TDocPartsTest;

// Builds a text list by adding the items in the order given, empty ones included, so setters can
// be handed lists directly.
TLinkedTextList List(std::initializer_list<TLinkedText> items) {
    TLinkedTextList list;
    for (const auto& item : items)
        list.Add(item);
    return list;
}

TEST_F(TStudyParts, ScopeAndKeywordsRoundTrip) {
    // The input has two Keywords elements, attributes on Keywords and Topics, a stray child in
    // Topics, and an Abstract with text before a link. These show which parts are kept, which are
    // dropped, and how they are reordered.
    auto scope = Read<TStudyScope, TStudyScopeImpl>(
        &Study, "<Scope a=\"1\"><Other/><Keywords k=\"x\"><kw Text=\"t\" Vocab=\"v\" Extra=\"e\">c</kw><word/></Keywords>"
                "<Keywords><kw Text=\"second\"/></Keywords><Topics z=\"1\"><Keywords><kw Text=\"topic\"/></Keywords>"
                "<Dropped/></Topics><Notes>n</Notes><Abstract>abs<ExtLink URI=\"u\"/></Abstract>"
                "<SumDataDesc><DataKind>d</DataKind></SumDataDesc></Scope>");
    // The second Keywords element and the unknown Other are kept first. The first Keywords is
    // treated as the part's own and written later. The attributes on Keywords and Topics and the
    // Dropped child are lost, and inside Abstract the link comes before the text.
    EXPECT_EQ(Built(*scope),
              "<Scope a=\"1\"><Other/><Keywords><kw Text=\"second\"/></Keywords><Keywords>"
              "<kw Text=\"t\" Vocab=\"v\" Extra=\"e\">c</kw><word/></Keywords><Topics><Keywords><kw Text=\"topic\"/>"
              "</Keywords></Topics><Abstract><ExtLink URI=\"u\"/>abs</Abstract><SumDataDesc><DataKind>d</DataKind>"
              "</SumDataDesc><Notes>n</Notes></Scope>");

    // The abstract is handed out as a stand-alone copy.
    TLinkedText abstract = scope->GetAbstract();
    EXPECT_EQ(abstract.GetText().GetValue(), "abs");
    EXPECT_TRUE(abstract.GetLink().HasContent());
    abstract.SetText("changed");
    EXPECT_EQ(scope->GetAbstract().GetText().GetValue(), "abs");

    // Keyword lists: Add tests nothing; assignment copies whole items and always notifies.
    Settle();
    auto fresh = Empty<TStudyScope, TStudyScopeImpl>(&Study);
    EXPECT_FALSE(fresh->HasContent());
    // Adding an empty item still counts as a change and writes an empty kw element.
    fresh->GetTopicClassifications().Add({});
    EXPECT_TRUE(DatasetHeardOfAChange());
    fresh->GetKeywords() = scope->GetKeywords();
    Settle();
    // The second assignment copies a list the part already holds, and it still notifies.
    fresh->GetKeywords() = scope->GetKeywords();
    EXPECT_TRUE(DatasetHeardOfAChange());
    EXPECT_EQ(Built(*fresh), "<Scope><Keywords><kw Text=\"t\" Vocab=\"v\" Extra=\"e\">c</kw><word/></Keywords><Topics>"
                             "<Keywords><kw/></Keywords></Topics></Scope>");
    // The topic list is read through the implementation and copied into the keywords, so both
    // lists now hold the single empty kw.
    fresh->GetKeywords() = TPartAccess::Impl(*fresh).GetTopicClassifications();
    // The three strings of a new keyword are written as Text, Vocab and VocabURI, in that order.
    fresh->GetTopicClassifications().Add({"a", "b", "c"});
    EXPECT_EQ(Built(*fresh), "<Scope><Keywords><kw/></Keywords><Topics><Keywords><kw/>"
                             "<kw Text=\"a\" Vocab=\"b\" VocabURI=\"c\"/></Keywords></Topics></Scope>");

    // A Topics element without Keywords, and an empty Keywords element, leave nothing.
    auto empty = Read<TStudyScope, TStudyScopeImpl>(&Study, "<Scope><Topics><x/></Topics><Keywords/></Scope>");
    EXPECT_FALSE(empty->HasContent());
}

TEST_F(TStudyParts, SummaryDataDescriptionRoundTrip) {
    // The top-level empty TimeSpans is kept as an unknown element. The empty CollDates is dropped.
    // Countries holds both a known Country and an unknown Land.
    auto summary = Read<TSummaryDataDescription, TSummaryDataDescriptionImpl>(
        &Scope,
        "<SumDataDesc><TimeSpans/><TimePeriods><TimeSpans><TimeSpan Cycle=\"c\" X=\"1\"><StartDate y=\"1500\"/>"
        "<EndDate y=\"2001\" m=\"2\"/></TimeSpan></TimeSpans></TimePeriods><CollDates/><Universe>u1</Universe>"
        "<Countries><Country Name=\"N\" Abbreviation=\"A\"/><Land Name=\"L\"/></Countries><GeoCoverage>g1"
        "</GeoCoverage><GeoCoverage>g2<ExtLink URI=\"l\"/></GeoCoverage><AnalysisUnit>a</AnalysisUnit>"
        "<GeoUnit>gu</GeoUnit></SumDataDesc>");
    // The time spans are written back exactly as read until they change.
    const std::string periods = "<TimePeriods><TimeSpans><TimeSpan Cycle=\"c\" X=\"1\"><StartDate y=\"1500\"/>"
                                "<EndDate y=\"2001\" m=\"2\"/></TimeSpan></TimeSpans></TimePeriods>";
    const std::string rest = "<Countries><Country Name=\"N\" Abbreviation=\"A\"/><Land Name=\"L\"/></Countries>"
                             "<GeoCoverage>g1</GeoCoverage><GeoCoverage>g2<ExtLink URI=\"l\"/></GeoCoverage>"
                             "<GeoUnit>gu</GeoUnit><AnalysisUnit>a</AnalysisUnit><Universe>u1</Universe></SumDataDesc>";
    // The rest follows the part's fixed order: Countries, GeoCoverage, GeoUnit, AnalysisUnit,
    // Universe.
    EXPECT_EQ(Built(*summary), "<SumDataDesc><TimeSpans/>" + periods + rest);

    TTimeSpans& spans = summary->GetTimePeriods();
    Settle();
    // Both calls give the values the first span already holds, so nothing changes and nothing is
    // rewritten.
    spans.SetCycle(0, "c");
    spans.SetEnd(0, MakeDate(2001, 2));
    EXPECT_FALSE(DatasetHeardOfAChange());
    EXPECT_EQ(Built(*summary), "<SumDataDesc><TimeSpans/>" + periods + rest);
    // The first change rebuilds the list from its spans: the extra attribute and the refused date are gone.
    spans.Add();
    spans.SetStart(1, MakeDate(2004));
    EXPECT_TRUE(DatasetHeardOfAChange());
    EXPECT_EQ(Built(*summary), "<SumDataDesc><TimeSpans/><TimePeriods><TimeSpans><TimeSpan Cycle=\"c\">"
                               "<EndDate y=\"2001\" m=\"2\"/></TimeSpan><TimeSpan><StartDate y=\"2004\"/></TimeSpan>"
                               "</TimeSpans></TimePeriods>" + rest);

    // With two spans, the only valid indices are 0 and 1. Both a negative index and one past the
    // end are rejected by the same function.
    for (int index : {-1, 2}) {
        EXPECT_EQ(RaisedMessage<EStudyDescriptionError>([&] { spans.SetEnd(index, TDate()); }),
                  "Index(" + std::to_string(index) + ") out of bounds.");
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TTimeSpansImpl::InvalidOp");
    }

    // Setters of lists and texts: new items are written in item order.
    summary->SetGeographicCoverage(List({Linked("x"), TLinkedText(), Linked("y")}));
    // An empty list removes Universe altogether.
    summary->SetUniverse(TLinkedTextList());
    summary->SetDataKind(Linked("kind"));
    // A new collection date writes an empty TimeSpan inside a fresh CollDates wrapper.
    summary->GetCollectionDates().Add();
    // An empty country is added after the unknown Land, as an empty Country element.
    summary->GetCountries().Add({});
    EXPECT_EQ(Built(*summary),
              "<SumDataDesc><TimeSpans/><TimePeriods><TimeSpans><TimeSpan Cycle=\"c\"><EndDate y=\"2001\" m=\"2\"/>"
              "</TimeSpan><TimeSpan><StartDate y=\"2004\"/></TimeSpan></TimeSpans></TimePeriods><CollDates><TimeSpans>"
              "<TimeSpan/></TimeSpans></CollDates><Countries><Country Name=\"N\" Abbreviation=\"A\"/><Land Name=\"L\"/>"
              "<Country/></Countries><GeoCoverage>x</GeoCoverage><GeoCoverage>y</GeoCoverage><GeoUnit>gu</GeoUnit>"
              "<AnalysisUnit>a</AnalysisUnit><DataKind>kind</DataKind></SumDataDesc>");

    // Emptying a list is a change too.
    Settle();
    summary->SetGeographicUnit(TLinkedTextList());
    EXPECT_TRUE(DatasetHeardOfAChange());
    EXPECT_EQ(Built(*summary).find("GeoUnit"), std::string::npos);
}

TEST_F(TStudyParts, MethodologyRoundTrip) {
    // Sampling appears twice and is read as one list. The second, empty DataCollectors and the
    // unknown X are kept as they are.
    auto methodology = Read<TMethodology, TMethodologyImpl>(
        &Study, "<Methodology m=\"1\"><StudyClass>sc</StudyClass><Sampling>s1</Sampling><X/><DataCollectors>"
                "<DataCollector Name=\"n\"/><Team Name=\"t\" Affiliation=\"f\"/></DataCollectors><DataCollectors/>"
                "<Sampling>s2</Sampling><TimeMethod>tm</TimeMethod></Methodology>");
    // The unknown elements come first. The part's own elements follow from TimeMethod down to
    // StudyClass, the reverse of the order they were read in.
    EXPECT_EQ(Built(*methodology),
              "<Methodology m=\"1\"><X/><DataCollectors/><TimeMethod>tm</TimeMethod><DataCollectors>"
              "<DataCollector Name=\"n\"/><Team Name=\"t\" Affiliation=\"f\"/></DataCollectors><Sampling>s1</Sampling>"
              "<Sampling>s2</Sampling><StudyClass>sc</StudyClass></Methodology>");

    auto fresh = Empty<TMethodology, TMethodologyImpl>(&Study);
    EXPECT_FALSE(fresh->HasContent());
    // The setters are called in the reverse of the writing order, so the result below shows that
    // the order comes from the part and not from the calls.
    fresh->SetStudyClass(Linked("1"));
    fresh->SetDataAppraisal(Linked("2"));
    fresh->SetSamplingErrorEstimates(Linked("3"));
    fresh->SetResponseRate(Linked("4"));
    fresh->SetNotes(Linked("5"));
    fresh->SetCleaningOperations(Linked("6"));
    fresh->SetWeighting(Linked("7"));
    fresh->SetControlOperations(Linked("8"));
    fresh->SetMinimizeLossActions(Linked("9"));
    fresh->SetCollectionSituation(Linked("10"));
    fresh->SetSources(Linked("11"));
    fresh->SetResearchInstrument(Linked("12"));
    fresh->SetCollectionMethod(Linked("13"));
    fresh->SetDeviations(Linked("14"));
    fresh->SetSampling(List({Linked("15a"), Linked("15b")}));
    fresh->SetFrequency(Linked("16"));
    // Only the third string is non-empty, and it is written as Affiliation. The empty ones add no
    // attribute.
    fresh->GetDataCollectors().Add({"", "", "17"});
    fresh->SetTimeMethod(Linked("18"));
    EXPECT_EQ(Built(*fresh),
              "<Methodology><TimeMethod>18</TimeMethod><DataCollectors><DataCollector Affiliation=\"17\"/>"
              "</DataCollectors><Frequency>16</Frequency><Sampling>15a</Sampling><Sampling>15b</Sampling>"
              "<Deviations>14</Deviations><CollMethod>13</CollMethod><ResearchInstrument>12</ResearchInstrument>"
              "<Sources>11</Sources><CollSituation>10</CollSituation><MinLossActions>9</MinLossActions>"
              "<CtrlOps>8</CtrlOps><Weighting>7</Weighting><CleaningOps>6</CleaningOps><Notes>5</Notes>"
              "<ResponseRate>4</ResponseRate><SamplingErrEst>3</SamplingErrEst><DataAppraisal>2</DataAppraisal>"
              "<StudyClass>1</StudyClass></Methodology>");
}

TEST_F(TStudyParts, AvailabilityRoundTrip) {
    // The Availability attributes, the unknown z included, are kept. The second, empty
    // StorageLocations is treated as unknown.
    auto availability = Read<TAvailability, TAvailabilityImpl>(
        &Access, "<Availability z=\"1\" Media=\"m\"><StorageLocations s=\"x\"><Place Name=\"p\"/></StorageLocations>"
                 "<StorageLocations/><Notes k=\"1\">n</Notes><OrigArchive>o</OrigArchive></Availability>");
    EXPECT_EQ(Built(*availability),
              "<Availability z=\"1\" Media=\"m\"><StorageLocations/><Notes k=\"1\">n</Notes><StorageLocations>"
              "<Place Name=\"p\"/></StorageLocations><OrigArchive>o</OrigArchive></Availability>");
    Settle();
    // Setting Media to the value it already has is not a change.
    availability->SetMedia("m");
    EXPECT_FALSE(DatasetHeardOfAChange());
    // An empty Media removes the attribute.
    availability->SetMedia("");
    // A new storage location is written as StorageLoc inside the known StorageLocations. Its empty
    // second field adds nothing.
    availability->GetStorageLocations().Add({"name", ""});
    availability->SetFileCount(Linked("3"));
    availability->SetCompleteness(Linked("c"));
    availability->SetExtent(Linked("e"));
    availability->SetStatus(Linked("s"));
    // Clearing Notes drops its text but keeps the element with its attribute. Clearing OrigArchive
    // below removes that element entirely.
    availability->SetNotes(TLinkedText());
    availability->SetOriginatingArchive(TLinkedText());
    EXPECT_EQ(Built(*availability),
              "<Availability z=\"1\"><StorageLocations/><Notes k=\"1\"/><StorageLocations><Place Name=\"p\"/>"
              "<StorageLoc Name=\"name\"/></StorageLocations><Status>s</Status><Extent>e</Extent>"
              "<Completeness>c</Completeness><FileCount>3</FileCount></Availability>");
}

TEST_F(TStudyParts, UseStatementAndAccessConditionsRoundTrip) {
    // The ConfDecl wrapper carries text and an attribute around its AccessPerm. SpecialPerm holds
    // only an unknown child and no AccessPerm.
    auto access = Read<TAccessConditions, TAccessConditionsImpl>(
        &Study, "<AccessConditions><Notes>n</Notes><UseStmt u=\"1\"><Extra/><ConfDecl w=\"1\">dropped<AccessPerm "
                "Required=\"false\" Odd=\"o\"><Text>t</Text><Child/></AccessPerm></ConfDecl><SpecialPerm><Other/>"
                "</SpecialPerm><Disclaimer>d</Disclaimer><Contacts><Contact Name=\"c\"/></Contacts></UseStmt>"
                "<Availability Media=\"m\"/></AccessConditions>");
    // A wrapper keeps only its permission, which is written back whole.
    EXPECT_EQ(Built(*access),
              "<AccessConditions><Availability Media=\"m\"/><UseStmt u=\"1\"><Extra/><ConfDecl><AccessPerm "
              "Required=\"false\" Odd=\"o\"><Text>t</Text><Child/></AccessPerm></ConfDecl><Contacts><Contact Name=\"c\"/>"
              "</Contacts><Disclaimer>d</Disclaimer></UseStmt><Notes>n</Notes></AccessConditions>");

    // A new part is used to check which permission values count as content.
    auto fresh = Empty<TAccessConditions, TAccessConditionsImpl>(&Study);
    EXPECT_FALSE(fresh->HasContent());
    TUseStatement& use = fresh->GetUseStatement();
    TAccessPermissions& special = use.GetSpecialPermissions();
    Settle();
    // Required true and an empty text are the default state of a permission, so these calls change
    // nothing.
    special.SetRequired(true);
    special.SetText("");
    EXPECT_FALSE(DatasetHeardOfAChange());
    EXPECT_FALSE(fresh->HasContent());
    // Required false differs from the default, so it creates SpecialPerm with an AccessPerm.
    special.SetRequired(false);
    EXPECT_TRUE(DatasetHeardOfAChange());
    EXPECT_EQ(Built(*fresh),
              "<AccessConditions><UseStmt><SpecialPerm><AccessPerm Required=\"false\"/></SpecialPerm></UseStmt>"
              "</AccessConditions>");
    // Going back to true returns the permission to its default, and the part has no content again.
    special.SetRequired(true);
    EXPECT_FALSE(fresh->HasContent());

    // The order a new permission is filled in: Text, then Required, FormNumber, URI.
    TAccessPermissions& declaration = use.GetConfidentialityDeclaration();
    declaration.SetText("text");
    declaration.SetRequired(false);
    declaration.SetFormNumber("9");
    declaration.SetURI("u");
    use.SetConditions(Linked("c"));
    use.SetCitationRequirement(Linked("cr"));
    use.SetRestrictions(Linked("r"));
    use.SetDepositRequirement(Linked("dr"));
    use.SetDisclaimer(Linked("d"));
    // The four contact strings are written as Name, Affiliation, EMail and URI.
    use.GetContacts().Add({"n", "a", "e", "u"});
    fresh->SetNotes(Linked("n"));
    // The permission's attributes are written in the order of the existing comment, and its Text
    // is written as a child element. The UseStmt parts follow the statement's fixed order:
    // ConfDecl, Restrictions, Contacts, CitationReq, DepositReq, Conditions, Disclaimer.
    EXPECT_EQ(Built(*fresh),
              "<AccessConditions><UseStmt><ConfDecl><AccessPerm Required=\"false\" FormNumber=\"9\" URI=\"u\">"
              "<Text>text</Text></AccessPerm></ConfDecl><Restrictions>r</Restrictions><Contacts><Contact Name=\"n\" "
              "Affiliation=\"a\" EMail=\"e\" URI=\"u\"/></Contacts><CitationReq>cr</CitationReq><DepositReq>dr"
              "</DepositReq><Conditions>c</Conditions><Disclaimer>d</Disclaimer></UseStmt><Notes>n</Notes>"
              "</AccessConditions>");
    // Emptying the text and form number leaves a permission that still has Required false and a
    // URI, so it is still written.
    declaration.SetText("");
    declaration.SetFormNumber("");
    EXPECT_EQ(Built(*fresh).find("<ConfDecl><AccessPerm Required=\"false\" URI=\"u\"/></ConfDecl>") !=
                  std::string::npos,
              true);
}

TEST_F(TStudyParts, OtherMaterialsRoundTrip) {
    // The first material has an unknown X attribute next to URI. The Foreign element sits between
    // the materials.
    auto materials = Read<TOtherMaterials, TOtherMaterialsImpl>(
        DatasetImpl, "<OtherMaterials k=\"1\"><OtherMaterial URI=\"a\" X=\"x\"><Desc>d</Desc></OtherMaterial>"
                     "<Foreign/><OtherMaterial Title=\"b\"><Notes k=\"1\">n</Notes></OtherMaterial></OtherMaterials>");
    // Foreign moves ahead of the materials. Inside the first material, the unknown X is written
    // before URI.
    EXPECT_EQ(Built(*materials),
              "<OtherMaterials k=\"1\"><Foreign/><OtherMaterial X=\"x\" URI=\"a\"><Desc>d</Desc></OtherMaterial>"
              "<OtherMaterial Title=\"b\"><Notes k=\"1\">n</Notes></OtherMaterial></OtherMaterials>");

    // A material added is a copy; an empty one writes an empty element.
    Settle();
    TOtherMaterial material;
    material.SetURI("u");
    material.SetDescription("desc");
    materials->Add(material);
    materials->Add(TOtherMaterial());
    EXPECT_TRUE(DatasetHeardOfAChange());
    // The title set after Add must not appear in the written list.
    material.SetTitle("later");
    EXPECT_EQ(Built(*materials),
              "<OtherMaterials k=\"1\"><Foreign/><OtherMaterial X=\"x\" URI=\"a\"><Desc>d</Desc></OtherMaterial>"
              "<OtherMaterial Title=\"b\"><Notes k=\"1\">n</Notes></OtherMaterial><OtherMaterial URI=\"u\">"
              "<Desc>desc</Desc></OtherMaterial><OtherMaterial/></OtherMaterials>");

    // The first References has content. The second, empty References is kept as an unknown
    // element. RelatedStudies, which holds no OtherMaterials, leaves nothing.
    auto study = Read<TOtherStudyMaterials, TOtherStudyMaterialsImpl>(
        &Study, "<OtherStudyMaterials><References><OtherMaterials><OtherMaterial Title=\"r\"/></OtherMaterials>"
                "</References><References/><RelatedStudies q=\"1\"><Other/></RelatedStudies></OtherStudyMaterials>");
    EXPECT_EQ(Built(*study), "<OtherStudyMaterials><References/><References><OtherMaterials><OtherMaterial "
                             "Title=\"r\"/></OtherMaterials></References></OtherStudyMaterials>");
    // The copy carries the title "later" that was set on material, and publication adds its own
    // notes.
    TOtherMaterial publication(material);
    publication.SetNotes("pn");
    study->GetRelatedPublications().Add(publication);
    study->GetRelatedMaterials().Add(TOtherMaterial());
    // Lists are written RelatedMaterials, then RelatedPublications, then the known References.
    // Each material is wrapped in its own OtherMaterials.
    EXPECT_EQ(Built(*study),
              "<OtherStudyMaterials><References/><RelatedMaterials><OtherMaterials><OtherMaterial/></OtherMaterials>"
              "</RelatedMaterials><RelatedPublications><OtherMaterials><OtherMaterial URI=\"u\" Title=\"later\">"
              "<Desc>desc</Desc><Notes>pn</Notes></OtherMaterial></OtherMaterials></RelatedPublications><References>"
              "<OtherMaterials><OtherMaterial Title=\"r\"/></OtherMaterials></References></OtherStudyMaterials>");
}

TEST_F(TStudyParts, StudyAndFileDescriptionsWriteTheirPartsInOrder) {
    // The description receives the parsed element as a raw pointer released from Parse. Both it
    // and the file description below are checked on the element they write back.
    TStudyDescriptionImpl study(
        DatasetImpl, Parse("<StudyDesc><OtherStudyMaterials><X/></OtherStudyMaterials><Scope><Notes>n</Notes></Scope>"
                           "<Scope/><AccessConditions><Y/></AccessConditions><Methodology><Z/></Methodology>"
                           "<Citation><TitleStmt Title=\"t\"/></Citation></StudyDesc>")
                         .release());
    // The empty second Scope is kept first. The known parts follow: Citation, Scope, Methodology,
    // AccessConditions, OtherStudyMaterials.
    EXPECT_EQ(Text(study.GetElement()),
              "<StudyDesc><Scope/><Citation><TitleStmt Title=\"t\"/></Citation><Scope><Notes>n</Notes></Scope>"
              "<Methodology><Z/></Methodology><AccessConditions><Y/></AccessConditions><OtherStudyMaterials><X/>"
              "</OtherStudyMaterials></StudyDesc>");

    TFileDescriptionImpl file(
        DatasetImpl, Parse("<FileDesc><Notes>n</Notes><Version Type=\"second\"/><MissingData a=\"1\">old</MissingData>"
                           "<Version Type=\"first\"/><FileContents>fc</FileContents></FileDesc>")
                         .release());
    // Both Version elements survive. This expectation fixes exactly where the read elements come
    // back.
    EXPECT_EQ(Text(file.GetElement()),
              "<FileDesc><MissingData a=\"1\">old</MissingData><Version Type=\"first\"/><FileContents>fc</FileContents>"
              "<Version Type=\"second\"/><Notes>n</Notes></FileDesc>");
    // A file description that starts with no element takes every part from its setters. Version is
    // reached through its getter.
    TFileDescription handle(new TFileDescriptionImpl(DatasetImpl));
    handle.SetNotes(Linked("n"));
    handle.GetVersion().SetType("v");
    handle.SetMissingData(Linked("m"));
    handle.SetProcessingStatus(Linked("ps"));
    handle.SetProcessingChecks(Linked("pc"));
    handle.SetProductionPlace(Linked("pp"));
    handle.SetFileContents(Linked("fc"));
    // New parts are written FileContents, ProductionPlace, ProcessingChecks, ProcessingStatus,
    // MissingData, Version, Notes, the reverse of the calls above.
    EXPECT_EQ(Built(handle), "<FileDesc><FileContents>fc</FileContents><ProductionPlace>pp</ProductionPlace>"
                             "<ProcessingChecks>pc</ProcessingChecks><ProcessingStatus>ps</ProcessingStatus>"
                             "<MissingData>m</MissingData><Version Type=\"v\"/><Notes>n</Notes></FileDesc>");
}

} // namespace
