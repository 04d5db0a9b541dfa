// Damaged and hostile studies that the study-file writer makes: each is
// refused with a clear message before anything loops over what it claims.

#include "StudyFixture.h"
#include "foundation/Huffman.h"
#include "study/Dataset.h"
#include "study/StudyImpl.h"
#include "study/resources/ExternalResources.h"
#include "study/variables/VarGroups.h"
#include "studywriter/Fixtures.h"
#include "studywriter/HostileStudies.h"

namespace {

using namespace Dravono;

class HostileStudy : public StudyTest {};

TEST_F(HostileStudy, GroupsAndResourcesThatExpandTooFarAreRefusedWhenLoaded) {
    const struct {
        const char* Kind;
        std::function<void(TStudy&)> Load;
        std::string Message;
    } cases[] = {
        {"shared-groups", [](TStudy& study) { study.GetVarGroups(); },
         "The variable groups expand to more than 100000 groups and member variables."},
        {"shared-resources", [](TStudy& study) { study.GetExternalResources(); },
         "The external resources expand to more than 100000 groups and resources."},
        {"chain", [](TStudy& study) { study.GetVarGroups(); }, "The variable groups nest deeper than 100 levels."},
        {"chain", [](TStudy& study) { study.GetExternalResources(); },
         "The external resources nest deeper than 100 levels."},
    };
    for (const auto& c : cases) {
        Write(StudyWriter::HostileStudy(c.Kind));
        auto study = Open();
        EXPECT_EQ(InvalidFileMessage([&] { c.Load(*study); }), c.Message) << c.Kind;
        // The refusal holds on every access; the rest of the study stays readable.
        EXPECT_EQ(InvalidFileMessage([&] { c.Load(*study); }), c.Message) << c.Kind;
        EXPECT_EQ(study->DatasetCount(), 2);
    }
}

TEST_F(HostileStudy, CaseCountsBeyondWhatTheFileHoldsAreRefusedAtOpen) {
    Write(StudyWriter::HostileStudy("many-cases"));
    EXPECT_EQ(OpenError().rfind("Case count(2147483647) is more than the file of ", 0), 0u) << OpenError();
    Write(StudyWriter::HostileStudy("too-many-cases"));
    EXPECT_EQ(OpenError(), "Case count(2147483648) out of bounds.");

    // Variables without case data hold any count up to twice the file size.
    TWriterStudy study = StudyWriter::HostileStudy("many-cases");
    study.Datasets[0].CaseCount = 1000;
    Write(study);
    EXPECT_EQ(Open()->GetDatasetAtIndex(0).CaseCount(), 1000);
}

TEST_F(HostileStudy, DocumentationNestedTooDeeplyIsRefusedThroughTheStudy) {
    Write(StudyWriter::HostileStudy("deep-xml", 0.01));
    auto study = Open();
    const std::string message = InvalidFileMessage([&] { study->GetPartElement(PART_STUDY_DESCRIPTION); });
    EXPECT_NE(message.find("Failed parsing XML structure for ID="), std::string::npos) << message;
    EXPECT_NE(message.find(": elements nested deeper than 1000 levels."), std::string::npos) << message;
}

TEST_F(HostileStudy, BlocksThatUnpackBeyondTheLimitAreRefusedBeforeUnpacking) {
    // A Huffman header of one value that claims 200 MiB of text, and nothing
    // else: only the claim is read.
    const std::uint32_t claimed = 200u << 20;
    std::string header = StudyWriter::LE(1, 2) + "a" + StudyWriter::LE(claimed, 4) + StudyWriter::LE(claimed, 4);
    EXPECT_EQ(Compression::HuffmanStoredLength(header), claimed);
    EXPECT_EQ(Compression::HuffmanStoredLength("a"), -1);
    TWriterStudy study = StudyWriter::SmallStudy();
    study.StudyDescription = StudyWriter::TBlock::Raw(header);
    Write(study);
    auto opened = Open();
    const std::string message = InvalidFileMessage([&] { opened->GetPartElement(PART_STUDY_DESCRIPTION); });
    EXPECT_NE(message.find(" unpacks to 209715200 bytes, more than the 134217728 bytes a documentation block may "
                           "hold."),
              std::string::npos)
        << message;
}

} // namespace
