// External resources and their resource descriptions read from study files
// that the study-file writer wrote.

#include "StudyFixture.h"
#include "foundation/File.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ExternalResourcesImpl.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionIO.h"
#include "study/StudyImpl.h"
#include "study/variables/VarGroups.h"
#include "study/variables/VarGroupsImpl.h"
#include "study/variables/Variable.h"
#include "foundation/XmlElement.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Resources.h"

namespace {

using namespace Dravono;

class StudyResources : public StudyTest {};

TEST_F(StudyResources, ReadsDefinitionsOccurrencesAndDescriptions) {
    Write(StudyWriter::StudyWithResources());
    auto study = Open();
    TExternalResources& resources = study->GetExternalResources();
    EXPECT_EQ(&study->GetExternalResources(), &resources) << "loaded once";

    ASSERT_EQ(resources.ExtResDefCount(), 2);
    ASSERT_EQ(resources.ExtResGroupCount(), 1);
    ASSERT_EQ(resources.ExtResCount(), 1);
    const TExtResGroupDef* group = resources.GetExtResGroup(0).GetExtResGroupDef();
    EXPECT_EQ(group->GetLabel().GetValue(), "Questionnaires");
    EXPECT_EQ(group->GetText().GetValue(), "Field instruments of the survey");
    ASSERT_EQ(group->ExtResCount(), 2);
    TExtResDef* questionnaire = resources.GetExtResDef(0);
    TExtResDef* codebook = resources.GetExtResDef(1);
    EXPECT_EQ(group->GetExtRes(0).GetExtResDef(), questionnaire);
    EXPECT_EQ(resources.GetExtRes(0).GetExtResDef(), codebook);
    EXPECT_EQ(codebook->GetUsageCount(), 2);
    EXPECT_EQ(questionnaire->GetImpl()->GetResID(), MLayout.Find("res-desc0").ID);
    EXPECT_EQ(codebook->GetImpl()->GetResID(), MLayout.Find("res-desc1").ID);

    Memory::TSafePointer<TResourceDescription> first = questionnaire->GetResourceDescription();
    EXPECT_EQ(first->GetResourceType(), TResourceDescription::FILE);
    EXPECT_EQ(first->GetFile().GetFullName(), "docs/questionnaire.pdf");
    EXPECT_EQ(first->GetTitles().GetAlternativeTitles().Get(0).GetValue(), "Field instrument");
    EXPECT_EQ(first->GetDates().GetCreated().GetMinutes(), 30);
    EXPECT_EQ(first->GetDates().GetDates().Get(0).GetDate().ToString(), "2004-05");
    Memory::TSafePointer<TResourceDescription> second = codebook->GetResourceDescription();
    EXPECT_EQ(second->GetURI().GetValue(), "http://example.org/codebook");
    EXPECT_EQ(second->GetDescription().GetAbstract().GetValue(), "Variables and their codes");

    // What the reader writes back names the same blocks.
    const XML::TElement* element = resources.GetImpl()->GetElement();
    ASSERT_NE(element, nullptr);
    auto written = ResourceDescriptionIO::WriteResourceDescription(second.GetPointer());
    EXPECT_EQ(ResourceDescriptionIO::ReadResourceDescription(written.get())->GetStatus().GetValue(), "final");
}

TEST_F(StudyResources, ReadsNestedVariableGroupsWithUniverses) {
    Write(StudyWriter::StudyWithResources());
    auto study = Open();
    TVarGroups& groups = study->GetVarGroups();
    EXPECT_EQ(&study->GetVarGroups(), &groups) << "loaded once";
    ASSERT_EQ(groups.VarGroupDefCount(), 3);
    ASSERT_EQ(groups.VarGroupCount(), 2);

    const TVarGroupDef* person = groups.GetVarGroup(0).GetVarGroupDef();
    EXPECT_EQ(person->GetType(), VARGROUP_SECTION);
    EXPECT_EQ(person->GetLabel().GetValue(), "Person");
    EXPECT_EQ(person->GetText().GetText().GetValue(), "Characteristics of the respondent");
    EXPECT_EQ(person->GetDefinition().GetLink().GetRole().GetValue(), "definition");
    EXPECT_EQ(person->GetNotes().GetText().GetValue(), "Asked in every wave");
    EXPECT_TRUE(person->GetUniverse().IsIncludedInUniverse());
    EXPECT_EQ(person->GetUniverse().GetText().GetText().GetValue(), "Adults living in private households");
    EXPECT_EQ(person->GetUniverse().GetText().GetLink().GetURI().GetValue(), "http://example.org/universe");
    ASSERT_EQ(person->VarCount(), 2);
    EXPECT_EQ(study->GetVar(person->GetVar(1)).GetName().GetValue(), "sex");

    const TVarGroupDef* economy = person->GetVarGroup(0).GetVarGroupDef();
    EXPECT_EQ(economy->GetType(), VARGROUP_ANALYSIS);
    EXPECT_FALSE(economy->GetUniverse().IsIncludedInUniverse());
    EXPECT_EQ(economy->GetUsageCount(), 2) << "nested under both top-level groups";
    ASSERT_EQ(economy->VarCount(), 3);
    EXPECT_EQ(economy->GetVar(2), 77) << "an ID that no dataset holds is kept";
    EXPECT_FALSE(study->GetImpl().ContainsVar(77));
    const TVarGroupDef* household = groups.GetVarGroup(1).GetVarGroupDef();
    EXPECT_EQ(household->GetVarGroup(0).GetVarGroupDef(), economy);

    int visits = 0;
    ForEachVarGroup(groups, [&](const TVarGroupVisit&) { ++visits; });
    EXPECT_EQ(visits, 4);
}

TEST_F(StudyResources, ChangesMarkTheStudysDocumentationChanged) {
    Write(StudyWriter::StudyWithResources());
    auto groupsStudy = Open();
    groupsStudy->GetVarGroups().GetVarGroupDef(0)->SetLabel("Person");
    EXPECT_FALSE(groupsStudy->GetImpl().IsDocumentationModified()) << "loading and equal values change nothing";
    // The first change makes the study record its status, which the read-only
    // file refuses.
    EXPECT_THROW(groupsStudy->GetVarGroups().GetVarGroupDef(0)->SetLabel("People"), FileUtils::EFileError);
    EXPECT_TRUE(groupsStudy->GetImpl().IsDocumentationModified());

    auto resourcesStudy = Open();
    Memory::TSafePointer<TResourceDescription> description =
        resourcesStudy->GetExternalResources().GetExtResDef(0)->GetResourceDescription();
    EXPECT_FALSE(resourcesStudy->GetImpl().IsDocumentationModified());
    EXPECT_THROW(description->SetStatus("draft"), FileUtils::EFileError);
    EXPECT_TRUE(resourcesStudy->GetImpl().IsDocumentationModified());
}

TEST_F(StudyResources, FaultyVariableGroupsAreRefusedOnEveryAccess) {
    TWriterStudy written = TwoDatasets();
    StudyWriter::TVarGroups plan;
    StudyWriter::TVarGroupDef def;
    def.ID = "g";
    def.Type = "Grid";
    plan.Defs.push_back(def);
    written.VarGroups = StudyWriter::VarGroupsBlock(plan);
    Write(written);
    auto study = Open();
    const std::string message = "\"Grid\" is not a legal value for a group type attribute.";
    EXPECT_EQ(InvalidFileMessage([&] { study->GetVarGroups(); }), message);
    EXPECT_EQ(InvalidFileMessage([&] { study->GetVarGroups(); }), message);
}

TEST_F(StudyResources, AStudyWithoutThemHasEmptyCollections) {
    Write(StudyWriter::SmallStudy());
    auto study = Open();
    EXPECT_EQ(study->GetExternalResources().ExtResDefCount(), 0);
    EXPECT_EQ(study->GetExternalResources().GetImpl()->GetElement(), nullptr);
    EXPECT_EQ(study->GetVarGroups().VarGroupDefCount(), 0);
    EXPECT_EQ(study->GetVarGroups().GetImpl()->GetElement(), nullptr);
}

TEST_F(StudyResources, AFaultyCollectionIsRefusedOnEveryAccess) {
    TWriterStudy written = TwoDatasets();
    StudyWriter::TExternalResources plan;
    plan.Defs.push_back({"a", "A", {}, "0", "0"});
    StudyWriter::SetExternalResources(written, plan);
    Write(written);
    auto study = Open();
    const std::string message = "ResID attribute for ExtResDef element has an out of bounds value(0).";
    EXPECT_EQ(InvalidFileMessage([&] { study->GetExternalResources(); }), message);
    EXPECT_EQ(InvalidFileMessage([&] { study->GetExternalResources(); }), message);
}

TEST_F(StudyResources, ADamagedDescriptionFailsOnlyWhenAskedFor) {
    TWriterStudy written = TwoDatasets();
    StudyWriter::TExternalResources plan;
    plan.Defs.push_back({"bad", "Not XML", StudyWriter::TBlock::CompressedText("<ResourceDescription"), "", "0"});
    plan.Defs.push_back({"other", "Other root", StudyWriter::XmlTextBlock("<Description Version=\"1.02\"/>"), "", "0"});
    plan.Defs.push_back({"missing", "No block", {}, "999", "0"});
    plan.Resources = {"bad", "other", "missing"};
    StudyWriter::SetExternalResources(written, plan);
    Write(written);
    auto study = Open();
    TExternalResources& resources = study->GetExternalResources();
    ASSERT_EQ(resources.ExtResDefCount(), 3);
    EXPECT_NE(InvalidFileMessage([&] { resources.GetExtResDef(0)->GetResourceDescription(); })
                  .find("Failed parsing XML structure"),
              std::string::npos);
    EXPECT_THROW(resources.GetExtResDef(1)->GetResourceDescription(), ResourceDescriptionIO::EParseError);
    // A ResID that names no block is refused by the block storage, on every request.
    EXPECT_THROW(resources.GetExtResDef(2)->GetResourceDescription(), Exceptions::EException);
    EXPECT_THROW(resources.GetExtResDef(2)->GetResourceDescription(), Exceptions::EException);
}

} // namespace
