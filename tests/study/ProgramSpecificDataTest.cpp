// Named data blocks: the index, the version rule and the data.

#include "StudyFixture.h"

#include "foundation/DataBuffer.h"

using namespace Dravono;

namespace {

// Reads the whole buffer as text for comparison.
std::string Bytes(const FileUtils::TDataBuffer& buffer) { return buffer.ReadCStr(0, buffer.GetSize()); }

} // namespace

TEST_F(StudyTest, WithoutAnIndexNoNamedDataExists) {
    Write(TwoDatasets());
    auto study = Open();
    // A file written without named data has no index: the lookup returns false, and fetching by ID
    // fails a check.
    EXPECT_FALSE(study->HasProgramSpecificData(EmbeddedTemplateID, 0, 0));
    TCatchFailedChecks catching;
    EXPECT_NE(FailedCheckText([&] { study->GetProgramSpecificData("x"); }).find("There is no PSD with ID='x'."),
              std::string::npos);
}

TEST_F(StudyTest, TheTemplatesDocumentsAreFoundAndRead) {
    TWriterStudy study = TwoDatasets();
    study.NamedData.push_back({EmbeddedTemplateID, 0, 0, "<Templates/>"});
    study.NamedData.push_back({EmbeddedResDescTemplateID, 0, 0, "<ResDescTemplates/>"});
    Write(study);
    auto opened = Open();
    ASSERT_TRUE(opened->HasProgramSpecificData(EmbeddedTemplateID, 0, 0));
    ASSERT_TRUE(opened->HasProgramSpecificData(EmbeddedResDescTemplateID, 0, 0));
    EXPECT_EQ(Bytes(*opened->GetProgramSpecificData(EmbeddedTemplateID).operator->()), "<Templates/>");
    EXPECT_EQ(Bytes(*opened->GetProgramSpecificData(EmbeddedResDescTemplateID).operator->()), "<ResDescTemplates/>");
}

TEST_F(StudyTest, VersionRuleOfNamedData) {
    TWriterStudy study;
    study.NamedData = {{"v4", 4, 0, "a"}, {"v0", 0, 999999, "a"}, {"v5ok", 5, 200401, "a"}, {"v5new", 5, 200402, "a"}};
    Write(study);
    auto opened = Open();
    const struct {
        const char* ID;
        int ProgramVersion, MinDataVersion;
        bool Has;
    } cases[] = {
        {"v4", 0, 0, true},         {"v4", 200401, 5, false},   {"v0", 200401, 5, true},
        {"v5ok", 200401, 5, true},  {"v5new", 200401, 5, false}, {"v5new", 0, 5, true},
        {"v5new", 200401, 0, true}, {"other", 0, 0, false},
    };
    // v4 fails because its first number 4 is below the minimum data version 5, while v0 passes
    // because its first number is 0. v5new fails because 200402 exceeds program version 200401,
    // but passes when either number asked for is 0.
    for (const auto& c : cases)
        EXPECT_EQ(opened->HasProgramSpecificData(c.ID, c.ProgramVersion, c.MinDataVersion), c.Has)
            << c.ID << " " << c.ProgramVersion << " " << c.MinDataVersion;
}

TEST_F(StudyTest, NamedDataIdsMatchUpToTheirFirstNulAndTheLaterRecordWins) {
    // A 64-character ID fills its field with no NUL; its 63-character prefix then does not match.
    std::string full(64, 'x');
    TWriterStudy study;
    study.NamedData = {{full, 0, 0, "full"}, {"same", 0, 0, "first"}, {"same", 0, 0, "second"}, {"cut", 0, 0, "cut"}};
    Write(study);
    // Bytes behind the NUL of "cut" do not count.
    PatchBlock("psd-index", 2 + 3 * 76 + 4, 'z', 1);
    auto opened = Open();
    EXPECT_EQ(Bytes(*opened->GetProgramSpecificData(full).operator->()), "full");
    EXPECT_FALSE(opened->HasProgramSpecificData(full.substr(0, 63), 0, 0));
    // Of the two 'same' records, the later one's data is returned.
    EXPECT_EQ(Bytes(*opened->GetProgramSpecificData("same").operator->()), "second");
    EXPECT_EQ(Bytes(*opened->GetProgramSpecificData("cut").operator->()), "cut");
}

TEST_F(StudyTest, EachCallGivesAnIndependentBuffer) {
    TWriterStudy study;
    study.NamedData = {{"d", 0, 0, "abc"}};
    Write(study);
    auto opened = Open();
    auto first = opened->GetProgramSpecificData("d");
    auto second = opened->GetProgramSpecificData("d");
    // Each fetch returns its own buffer, so writing into the first leaves the second unchanged.
    EXPECT_NE(first.operator->(), second.operator->());
    first->Write_uint8(0, 'z');
    EXPECT_EQ(Bytes(*second.operator->()), "abc");
}

TEST_F(StudyTest, ACorruptedNamedDataIndexIsRefusedOnEveryCall) {
    TWriterStudy study;
    study.NamedData = {{"d", 0, 0, "abc"}};
    Write(study);
    // Writing 2 into the first two bytes of the index makes its expected size differ from the
    // block size; the error is raised again on each call instead of being remembered as absent.
    PatchBlock("psd-index", 0, 2, 2);
    auto opened = Open();
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(InvalidFileMessage([&] { opened->HasProgramSpecificData("d", 0, 0); }),
                  "PSD indices are corrupted. Estimated block size is differnt from actual size.");
}

TEST_F(StudyTest, ANamedDataIndexOfOneByteIsCorruptedNotARead) {
    TWriterStudy study;
    study.NamedData = {{"d", 0, 0, "abc"}};
    Write(study);
    // The index entry (last block) shrinks to one byte.
    Patch(MLayout.TablePosition + 4 + 15 * 1 + 10, StudyWriter::LE(1, 4));
    auto opened = Open();
    // The one-byte index gets the same corruption message as the size mismatch, not a read
    // failure.
    EXPECT_EQ(InvalidFileMessage([&] { opened->HasProgramSpecificData("d", 0, 0); }),
              "PSD indices are corrupted. Estimated block size is differnt from actual size.");
}
