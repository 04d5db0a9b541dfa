// Reading a whole study as the reader and the command-line programs do.

#include "templates/StudyReading.h"

#include "foundation/TempFolder.h"
#include "study/Dataset.h"
#include "study/DatasetImpl.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "templates/TemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"

#include <gtest/gtest.h>

namespace {

int HeldVariables(const Dravono::TStudy& study) {
    int held = 0;
    for (int d = 0; d < study.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        for (int v = 0; v < dataset.VarCount(); ++v)
            held += dataset.GetImpl().HeldVarAtIndex(v) != nullptr;
    }
    return held;
}

// The reader's tree shows every variable, so its reading keeps them; a
// program without a tree checks each and holds none.
TEST(StudyReading, OnlyTheReaderKeepsTheVariablesItChecked) {
    TTempFolder folder;
    const std::string path = folder.Path("kinds.Dravono");
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), path);
    const FileUtils::TFileName file(path);

    const Templates::TReadStudy checked = Templates::ReadWholeStudy(file);
    ASSERT_GT(checked.Study->GetDatasetAtIndex(0).VarCount(), 1);
    EXPECT_EQ(HeldVariables(*checked.Study), 0);

    const std::unique_ptr<Templates::TItemEditManager> items(Templates::CreateItemEditManager());
    const std::unique_ptr<ResDescTemplates::TItemEditManager> resDescItems(ResDescTemplates::CreateItemEditManager());
    const Templates::TReadStudy shown = Templates::ReadWholeStudy(file, *items, *resDescItems);
    int total = 0;
    for (int d = 0; d < shown.Study->DatasetCount(); ++d)
        total += shown.Study->GetDatasetAtIndex(d).VarCount();
    EXPECT_EQ(HeldVariables(*shown.Study), total);
}

} // namespace
