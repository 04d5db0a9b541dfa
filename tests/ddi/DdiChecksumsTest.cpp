// The DDI documents of a few fixed studies, in every layout, compared with
// their committed checksums, so that work on the generator or the XML writer
// that must not change the document shows at once when it does: element
// order, indentation, escaping, attribute order and line ends.
//
// After an intended change of the document, run the test with
// DRAVONO_UPDATE_GOLDEN=1, review which documents changed and say why in the
// commit.

#include "DdiFixture.h"

#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/SampleStudy.h"
#include "support/GoldenChecksums.h"

#include <cstdlib>

namespace {

std::string GoldenPath() { return std::string(DRAVONO_SOURCE_DIR) + "/tests/ddi/golden/ddi-checksums.txt"; }

// A category hierarchy of the given depth under one numeric variable, deeper
// than the writer's indentation grows.
std::shared_ptr<StudyWriter::TNumericVariable> CategoryChain(std::uint32_t id, int depth, std::uint32_t cases) {
    auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, u"Chain");
    variable->DataType = 10;
    std::string categories = "<Categories>";
    for (int value = 1; value <= depth; ++value)
        categories += "<Category Value=\"" + std::to_string(value) + "\" Label=\"level " + std::to_string(value) +
                      "\"" + (value > 1 ? " Parent=\"" + std::to_string(value - 1) + "\"" : std::string()) + "/>";
    variable->Categories = StudyWriter::XmlBlock(categories + "</Categories>");
    std::vector<double> values;
    for (std::uint32_t c = 0; c < cases; ++c)
        values.push_back(1 + c % depth);
    variable->SetValues(std::move(values));
    return variable;
}

// Every variable kind, the edge cases of users' studies, a deep category
// hierarchy, nested and shared variable groups and full documentation.
StudyWriter::TStudy Documented() {
    StudyWriter::TStudy study = StudyWriter::VariableKindsStudy();
    StudyWriter::TDataset edge = StudyWriter::EdgeCaseStudy().Datasets[0];
    edge.ID = 2;
    for (auto& variable : edge.Variables)
        variable->ID += 100;
    study.Datasets.push_back(edge);
    study.Datasets[0].Add(CategoryChain(90, 120, study.Datasets[0].CaseCount));
    study.VarGroups = DdiTest::Block(R"(<VarGroups><VarGroupDefs>
      <VarGroupDef DEFID="A"><Description Type="section" Label="Person &amp; home"><Text>T &lt;x&gt;</Text>
        <Universe IncludedInUniverse="FALSE">Children</Universe></Description>
        <Vars><Var ID="1"/><Var ID="3"/></Vars><VarGroup DEFREF="B"/></VarGroupDef>
      <VarGroupDef DEFID="B"><Description Type="multipleresp"/><Vars><Var ID="90"/></Vars></VarGroupDef>
      </VarGroupDefs><VarGroup DEFREF="A"/><VarGroup DEFREF="B"/></VarGroups>)");
    StudyWriter::AddFullDocumentation(study);
    return study;
}

// A dataset without variables beside a study without groups: dataDscr stays empty.
StudyWriter::TStudy NoVariables() {
    StudyWriter::TStudy study;
    study.Datasets.emplace_back().ID = 4;
    return study;
}

} // namespace

class DdiChecksumsTest : public DdiTestBase {};

TEST_F(DdiChecksumsTest, EveryLayoutWritesTheCommittedBytes) {
    struct TLayout {
        const char* Name;
        bool Compact;
        bool Brief;
    };
    const TLayout layouts[] = {{"indented", false, false}, {"compact", true, false}, {"brief", false, true}};
    const std::pair<const char*, StudyWriter::TStudy> studies[] = {
        {"empty", StudyWriter::TStudy()},
        {"no-variables", NoVariables()},
        {"documented", Documented()},
        {"sample", StudyWriter::SampleStudy()},
    };
    Golden::TChecksums sums;
    for (const auto& [name, study] : studies) {
        Build(study);
        for (const TLayout& layout : layouts) {
            DDI::TParams params = Params();
            // The documents must not change with the day the test is built.
            params.ProgramDate = "2026-12-13";
            params.CompactXML = layout.Compact;
            params.BriefVariables = layout.Brief;
            const std::string path = MFolder.Path(std::string(name) + "-" + layout.Name + ".xml");
            DDI::GenerateDDIDoc(*MStudy, "", params, FileUtils::TFileName(path));
            sums[std::string(name) + " " + layout.Name] = Golden::Checksum(TTempFolder::Read(path));
        }
    }
    if (std::getenv("DRAVONO_UPDATE_GOLDEN")) {
        Golden::Write(GoldenPath(), sums, "# study layout checksum (FNV-1a 64 of the DDI document)\n");
        return;
    }
    Golden::ExpectEqual(sums, Golden::Read(GoldenPath()));
}
