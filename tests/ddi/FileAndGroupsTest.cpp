// The file descriptions of the datasets, the variable groups and the study's
// other materials.

#include "DdiFixture.h"

#include "ddi/sections/FileDscr.h"
#include "ddi/sections/VarGrp.h"
#include "foundation/XmlElement.h"
#include "studywriter/Documentation.h"
#include "studywriter/Kinds.h"

namespace {

// Names the variable "v" plus the last decimal digit of its id, so ids 1, 2 and 5 give v1, v2 and
// v5, while an id of 11 would give v1 again.
std::shared_ptr<StudyWriter::TNumericVariable> Numeric(std::uint32_t id) {
    return std::make_shared<StudyWriter::TNumericVariable>(id, u"v" + std::u16string(1, u'0' + id % 10));
}

// The elements of that name below the codeBook's child, each on one line.
std::vector<std::string> All(const XML::TElement& parent, const std::string& name) {
    // Looks only at direct children, in document order, so elements of the same name nested deeper
    // are not collected; no match gives an empty vector.
    std::vector<std::string> texts;
    for (unsigned i = 0; i < parent.GetElementCount(); ++i)
        if (parent.GetElement(i)->GetName().GetValue() == name)
            texts.push_back(DdiTest::Text(parent.GetElement(i)));
    return texts;
}

} // namespace

// Every test builds through DdiTestBase::Build, which rewrites the study file at MPath and
// replaces MStudy and MDocument, so an element reference from an earlier build must not be used
// after a later one.
class DdiFileAndGroupsTest : public DdiTestBase {
protected:
    // Datasets 7 and 3 (index 0 and 1) with variables 1, 2 and 5 in the first.
    static StudyWriter::TStudy TwoDatasets() {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& first = study.Datasets.emplace_back();
        first.ID = 7;
        // The two cases here and the three variables below appear in the first fileDscr as
        // caseQnty 2 and varQnty 3; the second dataset, with neither, shows 0 and 0.
        first.CaseCount = 2;
        for (std::uint32_t id : {1, 2, 5})
            first.Add(Numeric(id));
        StudyWriter::TDataset& second = study.Datasets.emplace_back();
        second.ID = 3;
        return study;
    }
};

TEST_F(DdiFileAndGroupsTest, FileDescriptions) {
    StudyWriter::TStudy study = TwoDatasets();
    study.Datasets[0].FileDescription = DdiTest::Block(R"(<FileDesc><FileName>C:\data\wave1.sav</FileName>
      <ProductionPlace>Archive</ProductionPlace><Version><Text>2</Text></Version><Notes>N</Notes></FileDesc>)");
    // The third list names a related dataset by its ID (3 becomes recGrp F3), and the expected
    // keyvar holds the fourth and fifth lists as V2 V1 V5; only this dataset, the one given such
    // lists, gets a fileStrc of type relational.
    study.Datasets[0].ExtendedInfo = StudyWriter::ExtendedDatasetInfo({{}, 0, {3}, {2}, {5, 1}});
    // The '*' makes the stored name unusable as fileName, which then reads Illegal.FileName, while
    // the URI still carries the name exactly as stored.
    study.Datasets[1].FileDescription = DdiTest::Block("<FileDesc><FileName>bad*name.sav</FileName></FileDesc>");
    // Set before Build so the study is written under this name, which begins each URI; the '&'
    // between the query parts is escaped as &amp; inside the attribute.
    MPath = MFolder.Path("wave1.Dravono");
    const XML::TElement& root = Build(study);
    const std::vector<std::string> fileDscrs = All(root, "fileDscr");
    // ASSERT ends the test here, so the indexing below never reads past a shorter result.
    ASSERT_EQ(fileDscrs.size(), 2u);
    EXPECT_EQ(fileDscrs[0],
              "<fileDscr ID=\"F7\" URI=\"wave1.Dravono?Index=0&amp;Name=C:\\data\\wave1.sav\"><fileTxt>"
              "<fileName>wave1</fileName><fileStrc type=\"relational\"><recGrp recGrp=\"F3\" keyvar=\"V2 V1 V5\"/>"
              "</fileStrc><dimensns><caseQnty>2</caseQnty><varQnty>3</varQnty></dimensns>"
              "<fileType>Dravono 200401</fileType><filePlac>Archive</filePlac><verStmt><version>2</version></verStmt>"
              "</fileTxt><notes>N</notes></fileDscr>");
    EXPECT_EQ(fileDscrs[1], "<fileDscr ID=\"F3\" URI=\"wave1.Dravono?Index=1&amp;Name=bad*name.sav\"><fileTxt>"
                            "<fileName>Illegal.FileName</fileName><dimensns><caseQnty>0</caseQnty>"
                            "<varQnty>0</varQnty></dimensns><fileType>Dravono 200401</fileType></fileTxt></fileDscr>");
    // The folder is cut after a backslash or a slash, the extension is replaced by the given one,
    // and an empty extension leaves no dot.
    EXPECT_EQ(DDI::GetDataFileName("C:\\data\\wave1.sav", "dat").GetValue(), "wave1.dat");
    EXPECT_EQ(DDI::GetDataFileName("/data/wave1", "").GetValue(), "wave1");
}

// Each recGrp attribute is written alone when only its lists exist: keys only give keyvar without
// recGrp ({5, 1} as V1 V5), relations only give recGrp (dataset 7 as F7) without keyvar.
TEST_F(DdiFileAndGroupsTest, OnlyKeysOrOnlyRelations) {
    StudyWriter::TStudy study = TwoDatasets();
    study.Datasets[0].ExtendedInfo = StudyWriter::ExtendedDatasetInfo({{}, 0, {}, {}, {5, 1}});
    study.Datasets[1].ExtendedInfo = StudyWriter::ExtendedDatasetInfo({{}, 0, {7}, {}, {}});
    const XML::TElement& root = Build(study);
    const std::vector<std::string> fileDscrs = All(root, "fileDscr");
    ASSERT_EQ(fileDscrs.size(), 2u);
    EXPECT_NE(fileDscrs[0].find("<recGrp keyvar=\"V1 V5\"/>"), std::string::npos) << fileDscrs[0];
    EXPECT_NE(fileDscrs[1].find("<recGrp recGrp=\"F7\"/>"), std::string::npos) << fileDscrs[1];
}

TEST_F(DdiFileAndGroupsTest, GroupsAreWrittenFlatWithTheirReferences) {
    struct TCase {
        const char* Definitions;  // A, B, C with their content
        const char* TopLevel;     // the top-level groups
        std::vector<std::string> Expected;
    };
    // Definitions A, B, C get VG1, VG2, VG3 by position. A group reached only inside another
    // follows the top-level ones; a definition used twice at the top gets a fresh number past the
    // definitions for each use (VG4, VG5), and its own VG1 comes last. Var 99 is not in the
    // dataset and drops out, no Description gives type subject, and IncludedInUniverse FALSE gives
    // clusion E.
    const TCase cases[] = {
        // B only inside C: written after the top-level groups under its own identifier.
        {"<VarGroupDef DEFID=\"A\"/><VarGroupDef DEFID=\"B\"/><VarGroupDef DEFID=\"C\"><VarGroup DEFREF=\"B\"/>"
         "</VarGroupDef>",
         "<VarGroup DEFREF=\"A\"/><VarGroup DEFREF=\"C\"/>",
         {"<varGrp ID=\"VG1\" type=\"subject\"/>", "<varGrp ID=\"VG3\" type=\"subject\" varGrp=\"VG2\"/>",
          "<varGrp ID=\"VG2\" type=\"subject\"/>"}},
        // A used twice at the top: fresh identifiers for both, and A once more as VG1.
        {"<VarGroupDef DEFID=\"A\"><Description Type=\"multipleresp\" Label=\"L\"/><Vars><Var ID=\"2\"/>"
         "<Var ID=\"99\"/><Var ID=\"1\"/></Vars></VarGroupDef><VarGroupDef DEFID=\"B\"/><VarGroupDef DEFID=\"C\"/>",
         "<VarGroup DEFREF=\"A\"/><VarGroup DEFREF=\"B\"/><VarGroup DEFREF=\"A\"/><VarGroup DEFREF=\"C\"/>",
         {"<varGrp ID=\"VG4\" type=\"multipleResp\" var=\"V2 V1\"><labl>L</labl></varGrp>",
          "<varGrp ID=\"VG2\" type=\"subject\"/>",
          "<varGrp ID=\"VG5\" type=\"multipleResp\" var=\"V2 V1\"><labl>L</labl></varGrp>",
          "<varGrp ID=\"VG3\" type=\"subject\"/>",
          "<varGrp ID=\"VG1\" type=\"multipleResp\" var=\"V2 V1\"><labl>L</labl></varGrp>"}},
        // Texts and universe; a universe with only a link title is written empty.
        {"<VarGroupDef DEFID=\"A\"><Description Type=\"grid\"><Text>T</Text><Definition>D</Definition>"
         "<Universe IncludedInUniverse=\"FALSE\"><ExtLink Title=\"t\"/></Universe><Notes>N</Notes></Description>"
         "</VarGroupDef>",
         "<VarGroup DEFREF=\"A\"/>",
         {"<varGrp ID=\"VG1\" type=\"grid\"><txt>T</txt><defntn>D</defntn><universe clusion=\"E\"/>"
          "<notes>N</notes></varGrp>"}},
    };
    // Each case writes a fresh study, so numbering restarts at VG1; varGrp elements are direct
    // children of dataDscr beside the var elements and are picked out by name.
    for (const TCase& c : cases) {
        StudyWriter::TStudy study = TwoDatasets();
        study.VarGroups = DdiTest::Block(std::string("<VarGroups><VarGroupDefs>") + c.Definitions +
                                         "</VarGroupDefs>" + c.TopLevel + "</VarGroups>");
        const XML::TElement& root = Build(study);
        EXPECT_EQ(All(*root.GetElement("dataDscr"), "varGrp"), c.Expected) << c.Definitions;
    }
    // Codes 13 and above, and negative ones, all map to other.
    EXPECT_EQ(DDI::GetVarGroupTypeName(1), "multipleResp");
    EXPECT_EQ(DDI::GetVarGroupTypeName(13), "other");
    EXPECT_EQ(DDI::GetVarGroupTypeName(14), "other");
    EXPECT_EQ(DDI::GetVarGroupTypeName(-1), "other");
}

// A Title becomes labl, a bare OtherMaterial an empty otherMat, and a Desc of blanks in CDATA is
// kept as such in txt; each one carries level study.
TEST_F(DdiFileAndGroupsTest, OtherMaterialsCloseTheDocument) {
    StudyWriter::TStudy study;
    study.OtherMaterials = DdiTest::Block(R"(<OtherMaterials><OtherMaterial Title="T"/><OtherMaterial/>
      <OtherMaterial URI="http://m"><Desc><![CDATA[  ]]></Desc><Notes>N</Notes></OtherMaterial></OtherMaterials>)");
    const XML::TElement& root = Build(study);
    EXPECT_EQ(All(root, "otherMat"),
              (std::vector<std::string>{"<otherMat level=\"study\"><labl>T</labl></otherMat>",
                                        "<otherMat level=\"study\"/>",
                                        "<otherMat level=\"study\" URI=\"http://m\"><txt><![CDATA[  ]]></txt>"
                                        "<notes>N</notes></otherMat>"}));
    // The other materials must be the codeBook's last children, after dataDscr.
    EXPECT_EQ(root.GetElement(root.GetElementCount() - 1)->GetName().GetValue(), "otherMat");

    // This Build replaces MDocument, so root is no longer valid from here; a study with no other
    // materials ends with dataDscr.
    const XML::TElement& without = Build(StudyWriter::TStudy{});
    EXPECT_EQ(without.GetElement(without.GetElementCount() - 1)->GetName().GetValue(), "dataDscr");
}
