// The codeBook document as a whole: its ID, root attributes and sections, the
// written file, and what happens when the file cannot be written.

#include "DdiFixture.h"

#include "ddi/Exceptions.h"
#include "ddi/Identifiers.h"
#include "foundation/FailedCheck.h"
#include "foundation/StopRequest.h"
#include "foundation/XmlElement.h"
#include "study/Exceptions.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "support/AtStopCheck.h"
#include "support/RunCommand.h"

#include <filesystem>

namespace {

std::string StudyDesc(const std::string& idNo) {
    return "<StudyDesc><Citation><TitleStmt IDNo=\"" + idNo + "\"/></Citation></StudyDesc>";
}

std::string DocDesc(const std::string& idNo) {
    return "<DocDesc><Citation><TitleStmt IDNo=\"" + idNo + "\"/></Citation></DocDesc>";
}

std::vector<std::string> ChildNames(const XML::TElement& element) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < element.GetElementCount(); ++i)
        names.push_back(element.GetElement(i)->GetName().GetValue());
    return names;
}

} // namespace

class DdiGeneratorTest : public DdiTestBase {
protected:
    // Writes the document of the last built study into the folder.
    std::string Generate(const std::string& name, const DDI::TParams& params = Params()) {
        const std::string path = MFolder.Path(name);
        DDI::GenerateDDIDoc(*MStudy, "", params, FileUtils::TFileName(path));
        return path;
    }

    // Every variable kind with categories, missing values and weights, both
    // datasets related, variable groups nested and used twice, and every
    // documentation part filled.
    static StudyWriter::TStudy FullyDocumented() {
        StudyWriter::TStudy study = StudyWriter::VariableKindsStudy();
        StudyWriter::TStudy small = StudyWriter::SmallStudy();
        study.Datasets.push_back(small.Datasets[1]);
        study.Datasets[0].ExtendedInfo = StudyWriter::ExtendedDatasetInfo({{}, 0, {2}, {1}, {4}});
        study.Datasets[0].Variables[0]->StartColumn = 1;
        study.Datasets[0].Variables[0]->Width = 2;
        study.VarGroups = DdiTest::Block(R"(<VarGroups><VarGroupDefs>
          <VarGroupDef DEFID="A"><Description Type="section" Label="Person"><Text>T</Text>
            <Universe IncludedInUniverse="FALSE">Children</Universe></Description>
            <Vars><Var ID="1"/><Var ID="3"/><Var ID="77"/></Vars><VarGroup DEFREF="B"/></VarGroupDef>
          <VarGroupDef DEFID="B"><Description Type="multipleresp"/><Vars><Var ID="10"/></Vars></VarGroupDef>
          </VarGroupDefs><VarGroup DEFREF="A"/><VarGroup DEFREF="B"/></VarGroups>)");
        StudyWriter::AddFullDocumentation(study);
        return study;
    }
};

TEST_F(DdiGeneratorTest, CodeBookIDIsALegalXmlIdDistinctFromTheOtherIDs) {
    struct TCase {
        const char* StudyIDNo;
        const char* DocIDNo;
        const char* FileName;
        const char* Expected;
    };
    const TCase cases[] = {
        {"ab c/1\xC3\xA9", "", "s.Dravono", "abc1"},
        {" /?", "DOC-1", "s.Dravono", "DOC-1"},
        {"", "", "survey 2004.sav", "survey2004"},
        {"", "", "\xC3\xA9!.Dravono", "MissingID"},
        // No XML ID may start with a digit, "." or "-".
        {"2004-05", "", "s.Dravono", "ID2004-05"},
        {".x", "", "s.Dravono", "ID.x"},
        {"-", "", "s.Dravono", "ID-"},
        {"", "", "1st wave.Dravono", "ID1stwave"},
        {"_a", "", "s.Dravono", "_a"},
        // The forms of file, variable and group identifiers are taken.
        {"V12", "", "s.Dravono", "IDV12"},
        {"F3", "", "s.Dravono", "IDF3"},
        {"VG1", "", "s.Dravono", "IDVG1"},
        {"V", "", "s.Dravono", "V"},
        {"Vx1", "", "s.Dravono", "Vx1"},
    };
    for (const TCase& c : cases) {
        MPath = MFolder.Path(c.FileName);
        Build(DocDesc(c.DocIDNo), StudyDesc(c.StudyIDNo));
        EXPECT_EQ(DDI::GetCodeBookID(*MStudy).GetValue(), c.Expected) << c.StudyIDNo << " " << c.FileName;
        EXPECT_EQ(MDocument->GetRootElement()->GetAttribute("ID")->GetValue().GetValue(), c.Expected);
    }
}

TEST_F(DdiGeneratorTest, RootAttributesAndSectionsInOrder) {
    const XML::TElement& root = Build("");
    EXPECT_EQ(root.GetName().GetValue(), "codeBook");
    ASSERT_EQ(root.GetAttributeCount(), 5u);
    const std::string start = "<codeBook version=\"1.2.2\" ID=\"survey2004\" xmlns=\"http://www.icpsr.umich.edu/DDI\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\""
                              "http://www.icpsr.umich.edu/DDI http://www.icpsr.umich.edu/DDI/Version1-2-2.xsd\">";
    EXPECT_EQ(DdiTest::Text(&root).substr(0, start.size()), start);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"docDscr", "stdyDscr", "dataDscr"}));
}

TEST_F(DdiGeneratorTest, EmptyAndFullyDocumentedStudiesValidateAgainstTheSchema) {
    SKIP_WITHOUT_SCHEMA();
    Build("");
    EXPECT_EQ(DdiTest::SchemaErrors(MFolder, Generate("empty.xml")), "");
    Build(FullyDocumented());
    EXPECT_EQ(DdiTest::SchemaErrors(MFolder, Generate("full.xml")), "");
    DDI::TParams compact = Params();
    compact.CompactXML = true;
    EXPECT_EQ(DdiTest::SchemaErrors(MFolder, Generate("compact.xml", compact)), "");
}

// Texts stand between their tags exactly as stored, whatever the layout;
// only the compact layout drops the indentation.
TEST_F(DdiGeneratorTest, FileLayouts) {
    Build(R"(<DocDesc><Citation><TitleStmt Title="T"/></Citation><Guide><![CDATA[two
lines]]></Guide></DocDesc>)");
    const std::string indented = TTempFolder::Read(Generate("indented.xml"));
    EXPECT_EQ(indented.substr(0, 39), "<?xml version='1.0' encoding='UTF-8'?>\n");
    EXPECT_NE(indented.find("\n  <docDscr>\n    <citation>\n      <titlStmt>\n        <titl>T</titl>\n"),
              std::string::npos)
        << indented;
    // A study holds a line break of its documentation as CR LF, which only a reference keeps.
    EXPECT_NE(indented.find("\n    <guide>two&#13;\nlines</guide>\n"), std::string::npos) << indented;

    DDI::TParams params = Params();
    params.CompactXML = true;
    const std::string compact = TTempFolder::Read(Generate("compact.xml", params));
    EXPECT_NE(compact.find("\n<docDscr>\n<citation>\n<titlStmt>\n<titl>T</titl>\n"), std::string::npos) << compact;
    EXPECT_EQ(compact.find("\n "), std::string::npos);
}

// A carriage return reaches an XML reader only as a reference: a label, a
// category's text and a documentation text that hold one arrive exactly, in
// CDATA's place as in plain character data's, and the document stays valid.
// The study holds each line break of a CDATA section as CR LF.
TEST_F(DdiGeneratorTest, TextsWithCarriageReturnsReadBackExactly) {
    StudyWriter::TStudy study;
    study.DocumentDescription = DdiTest::Block(
        "<DocDesc><Citation><TitleStmt Title=\"T\"/></Citation><Guide><![CDATA[read\nme  ü]]></Guide></DocDesc>");
    auto code = std::make_shared<StudyWriter::TNumericVariable>(1, u"code");
    code->DataType = 10;
    code->SetValues({1, 2, 3});
    code->Label = "Frage\r\n日本語";
    code->Categories = DdiTest::Block(
        R"(<Categories><Category Value="1" Label="a&#10;b&#9;c&#13;d"/><Category Value="2" Label="first&#13;&#10;line"/>)"
        R"(<Category Value="3" Label="c&#13;d"><Text><![CDATA[ø
 x]]></Text></Category></Categories>)");
    study.Datasets.emplace_back().CaseCount = 3;
    study.Datasets[0].Variables = {code};
    Build(study);
    const std::string path = Generate("cr.xml");
    const std::string check =
        "import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); n='{http://www.icpsr.umich.edu/DDI}';"
        "v=r.find(n+'dataDscr').find(n+'var');"
        "got=[v.find(n+'labl').text]+[c.find(n+'labl').text for c in v.findall(n+'catgry')];"
        "got+=[c.find(n+'txt').text for c in v.findall(n+'catgry') if c.find(n+'txt') is not None];"
        "got+=[r.find(n+'docDscr').find(n+'guide').text];"
        "want=['Frage\\r\\n\u65e5\u672c\u8a9e','a\\nb\\tc\\rd','first\\r\\nline','c\\rd',"
        "'\u00f8\\r\\n x','read\\r\\nme  \u00fc'];"
        "assert got==want, got";
    EXPECT_EQ(RunPythonCheck(check, path), 0) << TTempFolder::Read(path);
    if (DdiTest::HaveSchema()) {
        EXPECT_EQ(DdiTest::SchemaErrors(MFolder, path), "");
    }
}

// Control characters and bytes that are not UTF-8, here from the study's
// file name, never reach the document.
TEST_F(DdiGeneratorTest, TextsThatXmlForbidsBecomeQuestionMarks) {
    MPath = MFolder.Path("bad\x01name\xFF.Dravono");
    Build("");
    const std::string text = TTempFolder::Read(Generate("out.xml"));
    EXPECT_NE(text.find("<titl>bad?name?</titl>"), std::string::npos) << text;
    SKIP_WITHOUT_SCHEMA();
    EXPECT_EQ(DdiTest::SchemaErrors(MFolder, MFolder.Path("out.xml")), "");
}

// A study part that cannot be read stops the export with the model's error
// and leaves no file.
TEST_F(DdiGeneratorTest, AStudyThatCannotBeReadLeavesNoFile) {
    StudyWriter::TStudy study;
    study.VarGroups = DdiTest::Block("<VarGroups/>");
    StudyWriter::Write(study, MPath);
    MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MPath), true);
    EXPECT_THROW(Generate("out.xml"), Dravono::EInvalidFile);
    EXPECT_FALSE(std::filesystem::exists(MFolder.Path("out.xml")));
}

// A request to stop while the document is written ends the export there and
// leaves no file.
TEST_F(DdiGeneratorTest, AStopWhileTheDocumentIsWrittenLeavesNoFile) {
    StudyWriter::Write(StudyWriter::LargeStudy(200, 3000), MPath);
    MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MPath), true);
    const std::string path = MFolder.Path("out.xml");
    bool stopped = false;
    try {
        // At the first check for a request once the document has its file.
        const TAtStopCheck stop([&] { return std::filesystem::exists(path); });
        Generate("out.xml");
    } catch (const Shell::TStopRequest&) {
        stopped = true;
    }
    Shell::ClearStopRequest();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DdiGeneratorTest, AnExistingTargetIsABrokenPrecondition) {
    Build("");
    const std::string path = MFolder.Write("exists.xml", "keep");
    TCatchFailedChecks catcher;
    const std::string report = FailedCheckText([&] { Generate("exists.xml"); });
    EXPECT_NE(report.find("The file '" + path + "' already exists."), std::string::npos) << report;
    EXPECT_EQ(TTempFolder::Read(path), "keep");
}

TEST_F(DdiGeneratorTest, AnUnwritableTargetIsReportedAndLeavesNoFile) {
    Build("");
    const std::string missingFolder = MFolder.Path("missing/out.xml");
    try {
        Generate("missing/out.xml");
        FAIL() << "no error";
    } catch (const DDI::EDDIError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The DDI document could not be written to the file '" + missingFolder +
                      "': No such file or directory.");
    }
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    // A folder that is a file stops everybody, the superuser too.
    MFolder.Write("plain", "x");
    EXPECT_THROW(Generate("plain/out.xml"), DDI::EDDIError);
    EXPECT_EQ(TTempFolder::Read(MFolder.Path("plain")), "x");
}
