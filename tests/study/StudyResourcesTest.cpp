// External resources and their resource descriptions read from study files
// that the study-file writer wrote.

#include "StudyFixture.h"
#include "study/ExternalResources.h"
#include "study/ExternalResourcesImpl.h"
#include "study/ResourceDescription.h"
#include "study/ResourceDescriptionIO.h"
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

TEST_F(StudyResources, AStudyWithoutResourcesHasAnEmptyCollection) {
    Write(StudyWriter::SmallStudy());
    auto study = Open();
    EXPECT_EQ(study->GetExternalResources().ExtResDefCount(), 0);
    EXPECT_EQ(study->GetExternalResources().GetImpl()->GetElement(), nullptr);
}

TEST_F(StudyResources, AFaultyCollectionIsRefusedOnEveryAccess) {
    TWriterStudy written = TwoDatasets();
    StudyWriter::TExternalResourcesSpec spec;
    spec.Defs.push_back({"a", "A", {}, "0", "0"});
    StudyWriter::SetExternalResources(written, spec);
    Write(written);
    auto study = Open();
    const std::string message = "ResID attribute for ExtResDef element has an out of bounds value(0).";
    EXPECT_EQ(InvalidFileMessage([&] { study->GetExternalResources(); }), message);
    EXPECT_EQ(InvalidFileMessage([&] { study->GetExternalResources(); }), message);
}

TEST_F(StudyResources, ADamagedDescriptionFailsOnlyWhenAskedFor) {
    TWriterStudy written = TwoDatasets();
    StudyWriter::TExternalResourcesSpec spec;
    spec.Defs.push_back({"bad", "Not XML", StudyWriter::TBlock::CompressedText("<ResourceDescription"), "", "0"});
    spec.Defs.push_back({"other", "Other root", StudyWriter::XmlTextBlock("<Description Version=\"1.02\"/>"), "", "0"});
    spec.Defs.push_back({"missing", "No block", {}, "999", "0"});
    spec.Resources = {"bad", "other", "missing"};
    StudyWriter::SetExternalResources(written, spec);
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
