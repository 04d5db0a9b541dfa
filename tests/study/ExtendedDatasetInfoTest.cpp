/*
 * Tests the extended dataset information block from three sides: values written by the study
 * writer are read back through the dataset, malformed or inconsistent values are refused with an
 * invalid-file message, and TExtendedDatasetInfo rebuilds its element from what it kept. The
 * fixture adds datasets 4, 2 and 9 to the two-dataset study so that relations have other datasets
 * to point at. Every test reads the block of the first dataset, ID 7. Errors appear only when a
 * getter first needs the block, and each getter then raises the same message.
 */
#include "DocumentationSupport.h"
#include "StudyFixture.h"

#include "study/Dataset.h"
#include "study/DatasetImpl.h"
#include "study/ExtendedDatasetInfo.h"
#include "studywriter/Documentation.h"

namespace {

using DocTest::Element;
using DocTest::Text;

// Datasets 7 (variables 10 "age" and 11 "Income"), 3 (variable 20), and 4, 2
// and 9 without variables.
class ExtendedDatasetInfoTest : public StudyTest {
public:
    // An empty string writes no block at all, so the dataset has no extended information.
    // Otherwise the text is parsed and stored as an XML block on dataset 7.
    std::unique_ptr<Dravono::TStudy> WriteWith(const std::string& info) {
        TWriterStudy study = TwoDatasets();
        for (std::uint32_t id : {4u, 2u, 9u})
            study.Datasets.emplace_back().ID = id;
        if (!info.empty())
            study.Datasets[0].ExtendedInfo = StudyWriter::TBlock::Xml(*DocTest::Parse(info));
        Write(study);
        return Open();
    }
};

// The study writer builds the block from TExtendedInfo instead of from text, so this also checks
// that writer and reader agree.
TEST_F(ExtendedDatasetInfoTest, ValuesAreReadAndCheckedAgainstTheDatasetAndTheStudy) {
    TWriterStudy study = TwoDatasets();
    for (std::uint32_t id : {4u, 2u, 9u})
        study.Datasets.emplace_back().ID = id;
    StudyWriter::TExtendedInfo info;
    info.Weighting = {11};
    info.DefaultMapVar = 10;
    info.Relations = {4, 2, 9};
    info.BaseKeys = {11, 10};
    study.Datasets[0].ExtendedInfo = StudyWriter::ExtendedDatasetInfo(info);
    Write(study);
    auto opened = Open();
    const Dravono::TDataset& dataset = opened->GetDatasetAtIndex(0);
    EXPECT_EQ(dataset.GetWeighting(), (std::set<int>{11}));
    EXPECT_EQ(dataset.GetDefaultMapVar(), 10);
    // Relations come back as a vector in written order (4, 2, 9). Weighting and base keys come
    // back as sets, so base keys written as 11, 10 read back as {10, 11}.
    EXPECT_EQ(dataset.GetRelations(), (std::vector<int>{4, 2, 9}));
    EXPECT_EQ(dataset.GetBaseKeys(), (std::set<int>{10, 11}));
    EXPECT_TRUE(dataset.GetExternalKeys().empty());
    // The second dataset was written without a block, so its getters give empty values instead of
    // throwing.
    EXPECT_TRUE(opened->GetDatasetAtIndex(1).GetWeighting().empty());
}

// Each case fails for one reason: a bad number, an ID missing from the dataset or the study, a
// duplicate, a self-relation, a missing attribute or child, a text that does not parse, or a wrong
// root name. The message names variables by their name ("age") where it can.
TEST_F(ExtendedDatasetInfoTest, MalformedOrInconsistentValuesAreRefused) {
    struct TCase {
        const char* Info;
        const char* Message;
    };
    const TCase cases[] = {
        {R"(<ExtDatasetInfo><Map DefaultMapVar="0"/></ExtDatasetInfo>)", "DefaultMapVar (0) was out of range."},
        {R"(<ExtDatasetInfo><Map DefaultMapVar="x"/></ExtDatasetInfo>)", "DefaultMapVar was not a number."},
        {R"(<ExtDatasetInfo><Map DefaultMapVar="20"/></ExtDatasetInfo>)",
         "The dataset doesn't contain a variable with ID '20'."},
        {R"(<ExtDatasetInfo><Relations><Relation ID="7"/></Relations></ExtDatasetInfo>)",
         "The dataset cannot have a relation to itself. ID = '7'."},
        {R"(<ExtDatasetInfo><Relations><Relation ID="99"/></Relations></ExtDatasetInfo>)",
         "The study doesn't contain a dataset with ID '99'."},
        {R"(<ExtDatasetInfo><Relations><Relation ID="3"/><Relation ID="3"/></Relations></ExtDatasetInfo>)",
         "Dataset with ID '3' appeared twice in the list of relations."},
        {R"(<ExtDatasetInfo><Relations><Relation/></Relations></ExtDatasetInfo>)",
         "'ID' attribute is missing from 'Relation' element."},
        {R"(<ExtDatasetInfo><Relations><Relation ID="-1"/></Relations></ExtDatasetInfo>)", "ID (-1) was out of range."},
        {R"(<ExtDatasetInfo><BaseKeys><Var ID="1x"/></BaseKeys></ExtDatasetInfo>)", "ID was not a number."},
        {R"(<ExtDatasetInfo><BaseKeys><Var ID="20"/></BaseKeys></ExtDatasetInfo>)",
         "The dataset doesn't contain a variable with ID '20'."},
        {R"(<ExtDatasetInfo><ExternalKeys><Var ID="10"/><Var ID="10"/></ExternalKeys></ExtDatasetInfo>)",
         "Variable with ID '10' appeared twice in the set of variables."},
        {R"(<ExtDatasetInfo><BaseKeys><Var ID="11"/><Var ID="10"/></BaseKeys>)"
         R"(<ExternalKeys><Var ID="10"/><Var ID="11"/></ExternalKeys></ExtDatasetInfo>)",
         "The variable \"age\" is used both as external and base key."},
        {R"(<ExtDatasetInfo><Weighting><Vars/></Weighting></ExtDatasetInfo>)",
         "'Var' element is missing from 'Vars' element."},
        {"<ExtDatasetInfo/", "Failed parsing XML structure for ID="},
        {"<Info/>", "Expected 'ExtDatasetInfo' element, got 'Info' element."},
    };
    // A fresh study per case, stored with CompressedText so that even text that does not parse
    // reaches the reader.
    for (const TCase& c : cases) {
        TWriterStudy study = TwoDatasets();
        study.Datasets[0].ExtendedInfo = StudyWriter::TBlock::CompressedText(c.Info);
        Write(study);
        auto opened = Open();
        const Dravono::TDataset& dataset = opened->GetDatasetAtIndex(0);
        // GetWeighting supplies the reference message. GetDefaultMapVar must then fail with
        // exactly the same text, so a fault anywhere in the block breaks every value.
        std::string message = InvalidFileMessage([&] { dataset.GetWeighting(); });
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.Info << "\n" << message;
        EXPECT_EQ(InvalidFileMessage([&] { dataset.GetDefaultMapVar(); }), message) << c.Info;
    }
}

// The test builds TExtendedDatasetInfo directly on dataset 7's impl, without going through a file.
TEST_F(ExtendedDatasetInfoTest, RebuildingWritesKeptContentFirstAndNothingForEmptyInformation) {
    auto opened = WriteWith("");
    DravonoImpl::TDatasetImpl* dataset = &opened->GetDatasetAtIndex(0).GetImpl();
    DravonoImpl::TExtendedDatasetInfo empty(dataset);
    // With no element there is nothing to rebuild, so GetElement gives null.
    EXPECT_EQ(empty.GetElement(), nullptr);

    DravonoImpl::TExtendedDatasetInfo info(dataset, Element(R"(<ExtDatasetInfo Own="o">
        <ExternalKeys><Var ID="11"/><Other/></ExternalKeys>
        <Unknown/>
        <Weighting x="1"><Vars><Var ID="10"/></Vars></Weighting>
        <Map DefaultMapVar="11"/>
        <Relations><Relation ID="9"/><Other ID="1"/><Relation ID="3"/></Relations>
        <BaseKeys><Var ID="10"/></BaseKeys>
      </ExtDatasetInfo>)"));
    // Only Relation children count, so the Other element in between is skipped and the order 9, 3
    // is kept.
    EXPECT_EQ(info.GetRelations(), (std::vector<int>{9, 3}));
    // In the rebuild, the root attribute and the unknown child come first, and Weighting keeps its
    // extra attribute. The known sections then follow in a fixed order, Weighting, Map, Relations,
    // BaseKeys, ExternalKeys, and ExternalKeys moves to the end. The Other children inside
    // ExternalKeys and Relations are dropped.
    EXPECT_EQ(Text(info.GetElement()),
              R"(<ExtDatasetInfo Own="o"><Unknown/><Weighting x="1"><Vars><Var ID="10"/></Vars></Weighting>)"
              R"(<Map DefaultMapVar="11"/><Relations><Relation ID="9"/><Relation ID="3"/></Relations>)"
              R"(<BaseKeys><Var ID="10"/></BaseKeys><ExternalKeys><Var ID="11"/></ExternalKeys></ExtDatasetInfo>)");

    // An empty Weighting reads as no weighting and an empty Map as DefaultMapVar 0. On rebuild the
    // empty Weighting survives while the Map, having no value, disappears. The whitespace between
    // elements is also gone.
    DravonoImpl::TExtendedDatasetInfo emptyWeighting(
        dataset, Element("<ExtDatasetInfo>\n  <Weighting/>\n  <Map/>\n</ExtDatasetInfo>"));
    EXPECT_TRUE(emptyWeighting.GetWeighting().empty());
    EXPECT_EQ(emptyWeighting.GetDefaultMapVar(), 0);
    EXPECT_EQ(Text(emptyWeighting.GetElement()), "<ExtDatasetInfo><Weighting/></ExtDatasetInfo>");
}

} // namespace
