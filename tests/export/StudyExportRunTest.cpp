// The run loop over the copy that every dataset export makes of a study
// dataset: all variable kinds of a realistic study reach the writer.
#include "ExportFixture.h"

#include "export/copy/DatasetCopy.h"
#include "foundation/Progress.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <algorithm>

// Copies dataset 1 of the study to a KVTstat file as an export does, then runs a recording writer
// over the copy and counts its log lines by prefix.
TEST(StudyExportRun, EveryCaseOfACopiedStudyDatasetReachesTheWriter) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), folder.Path("survey.Dravono"));
    Dravono::TStudy study(FileUtils::TFileName(folder.Path("survey.Dravono")), true);
    const FileUtils::TFileName copyName(folder.Path("Temp#1.KVTstat"));
    ASSERT_TRUE(DravonoConvert::ExportKVTstat(study, 1, copyName,
                                              Memory::TShared<Progress::TProgress>(new Progress::TProgress())));
    KVTstat::TDataset copy(copyName, true);
    ASSERT_GT(copy.VariableCount(), 3);

    TRecordingWriter writer(copy);
    ASSERT_EQ(writer.Run(), 0);
    const auto count = [&](const std::string& prefix) {
        return std::count_if(writer.Log.begin(), writer.Log.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("BeginCase"), copy.CaseCount());
    // Each case logs one value line per variable, prefixed N, F, S or D, so together they number
    // cases times variables; the product is taken as long.
    EXPECT_EQ(count("N ") + count("F ") + count("S ") + count("D "),
              static_cast<long>(copy.CaseCount()) * copy.VariableCount());
    EXPECT_EQ(count("EndCase"), copy.CaseCount());
    EXPECT_GT(count("F "), 0);
    EXPECT_GT(count("S "), 0);
    EXPECT_GT(count("D "), 0);
    // Descriptions are counted from 1 and lie in HeaderDescs in variable order, so description n
    // belongs to variable n - 1.
    for (std::uint32_t n = 1; n <= writer.DescCount(); ++n) {
        const KVTstatExport::VarDesc& desc = writer.HeaderDescs[n - 1];
        EXPECT_EQ(desc.Name, copy.GetVariable(static_cast<int>(n) - 1)->GetName());
        EXPECT_NE(desc.Kind, KVTstatExport::VarDesc::UNDEFINED) << desc.Name;
        EXPECT_LE(desc.Decimals, 16u) << desc.Name;
        EXPECT_GT(desc.Width, 0u) << desc.Name;
    }
}
