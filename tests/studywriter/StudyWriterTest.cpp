// The writer's bytes, checked by hand against the study file layout.

#include "studywriter/StudyWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace StudyWriter;

class StudyWriterTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named by process ID and test name, which TearDown removes.
    void SetUp() override {
        MFolder = std::filesystem::temp_directory_path() /
                  ("studywriter-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(MFolder);
    }
    void TearDown() override { std::filesystem::remove_all(MFolder); }

    std::string Path(const std::string& name) const { return (MFolder / name).string(); }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path MFolder;
};

// Upper-case hex bytes separated by single spaces.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// Fields are little-endian: U24 takes bytes 2 to 4 and U48 bytes 5 to 10, and -2 as I32 is FE FF
// FF FF. Text is zero-padded to its width, and Text16 writes UTF-16LE units.
TEST(Bytes, LittleEndianFieldsAndTextFields) {
    TBytes bytes;
    bytes.U16(0, 0x1234);
    bytes.U24(2, 0xABCDEF);
    bytes.U48(5, 0x010203040506ull);
    bytes.I32(11, -2);
    bytes.Text(15, "abc", 4);
    bytes.Text16(19, u"\u00e9z", 3);
    EXPECT_EQ(Hex(bytes.Data()), "34 12 EF CD AB 06 05 04 03 02 01 FE FF FF FF 61 62 63 00 E9 00 7A 00 00 00");
    TBytes cut;
    // Text longer than its width is cut, with no terminator.
    cut.Text(0, "abcdef", 4);
    EXPECT_EQ(cut.Data(), "abcd");
}

TEST_F(StudyWriterTest, EmptyStudyIsHeadersAndAnEmptyTable) {
    // File and study headers end at 87 with the table there; an empty table is its 4-byte count,
    // so the file is 91 bytes.
    TLayout layout = Write(TStudy{}, Path("empty.Dravono"));
    std::string file = ReadAll(Path("empty.Dravono"));
    ASSERT_EQ(file.size(), 91u);
    EXPECT_EQ(layout.TablePosition, 87);
    EXPECT_EQ(layout.FileSize, 91);
    // File header: magic, check number 19762004, 14 zero bytes, header length 60.
    EXPECT_EQ(Hex(file.substr(0, 27)),
              "44 52 41 56 4F 4E 4F 54 8B 2D 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3C 00");
    // Study header: versions 200401, byte 8 zero, status 0, block 0 at 87, no datasets,
    // record size 30, every block ID 0.
    EXPECT_EQ(Hex(file.substr(27, 20)), "D1 0E 03 00 D1 0E 03 00 00 00 57 00 00 00 00 00 00 00 1E 00");
    // Bytes 47 to 86 of the study header are all zero.
    EXPECT_EQ(file.substr(47, 40), std::string(40, '\0'));
    // Block 0: no entries.
    EXPECT_EQ(Hex(file.substr(87)), "00 00 00 00");
}

TEST_F(StudyWriterTest, BlocksLieInIdOrderWithTheTableLast) {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 7;
    dataset.CaseCount = 3;
    auto& age = dataset.Add(std::make_shared<TNumericVariable>(12, u"Age"));
    // Data type 3 is one byte per value, stored as value minus Offset.
    age.DataType = 3;
    age.Offset = -1;
    age.Label = "Age";
    age.SetValues({-1, 5, SysMissing});
    study.NamedData.push_back({"X", 4, 5, "abc"});
    study.Header.Status = 4;

    TLayout layout = Write(study, Path("small.Dravono"));
    std::string file = ReadAll(Path("small.Dravono"));
    ASSERT_EQ(static_cast<std::int64_t>(file.size()), layout.FileSize);

    // dataset index 30, variable index 160, case data 3, label 3, named data 3, its index 78.
    const char* roles[] = {"dataset-index", "dataset0.var-index", "dataset0.var0.data",
                           "dataset0.var0.label", "psd0", "psd-index"};
    // Blocks are laid end to end from 87: 87 + 30 + 160 + 3 + 3 + 3 + 78 = 364, where the table
    // starts. The named-data index is 2 + 64 + 12 = 78 bytes.
    std::int64_t sizes[] = {30, 160, 3, 3, 3, 78};
    std::int64_t position = 87;
    for (int i = 0; i < 6; ++i) {
        const TBlockEntry& entry = layout.Find(roles[i]);
        EXPECT_EQ(entry.ID, i + 1) << roles[i];
        EXPECT_EQ(entry.Position, position) << roles[i];
        EXPECT_EQ(entry.Size, sizes[i]) << roles[i];
        position += sizes[i];
    }
    ASSERT_EQ(layout.TablePosition, 364);
    EXPECT_EQ(file.size(), 364u + 4 + 6 * 15);

    // Study header: status 4, block 0 at 364 (0x16C), one dataset, index block 1, named data index 6.
    EXPECT_EQ(Hex(file.substr(27 + 8, 14)), "00 04 6C 01 00 00 00 00 01 00 1E 00 01 00");
    EXPECT_EQ(Hex(file.substr(27 + 52, 4)), "06 00 00 00");

    // Table: count 6, then entry 3: ID 3 at 277 (0x115), size 3, flag 0.
    EXPECT_EQ(Hex(file.substr(364, 4)), "06 00 00 00");
    // Entry 3 is the third 15-byte entry after the count: a 4-byte ID, a 6-byte position (277 is
    // 0x115), a 4-byte size and a flag byte.
    EXPECT_EQ(Hex(file.substr(364 + 4 + 2 * 15, 15)), "03 00 00 00 15 01 00 00 00 00 03 00 00 00 00");

    // Dataset record: ID 7, 1 variable, 3 cases, capacity 3, no file description,
    // record size 160, variable index block 2, no extended information.
    EXPECT_EQ(Hex(file.substr(87, 30)),
              "07 00 00 00 01 00 00 00 03 00 00 00 03 00 00 00 00 00 00 00 A0 00 02 00 00 00 00 00 00 00");

    // Variable record: ID 12, numeric, data type 3, offset -1, case data block 3,
    // name "Age" in UTF-16, label block 4, decimals not set, positions not set.
    std::string record = file.substr(117, 160);
    EXPECT_EQ(Hex(record.substr(0, 19)), "0C 00 00 00 00 03 FF FF FF FF FF FF FF FF 00 03 00 00 00");
    EXPECT_EQ(Hex(record.substr(63, 8)), "41 00 67 00 65 00 00 00");
    EXPECT_EQ(Hex(record.substr(127, 4)), "04 00 00 00");
    // FF at offset 139 is the unset decimals.
    EXPECT_EQ(Hex(record.substr(139, 1)), "FF");
    EXPECT_EQ(Hex(record.substr(145, 8)), "FF FF FF 7F FF FF FF 7F");

    // Case data: -1 - (-1) = 0, 5 + 1 = 6, system-missing 255.
    EXPECT_EQ(Hex(file.substr(277, 3)), "00 06 FF");
    EXPECT_EQ(file.substr(280, 3), "Age");
    // Named data index: count 1, ID "X" zero-filled to 64, version 4, program version 5, block 5.
    std::string index = file.substr(286, 78);
    EXPECT_EQ(Hex(index.substr(0, 3)), "01 00 58");
    EXPECT_EQ(index.substr(3, 63), std::string(63, '\0'));
    EXPECT_EQ(Hex(index.substr(66, 12)), "04 00 00 00 05 00 00 00 05 00 00 00");
}

TEST_F(StudyWriterTest, NumericDataTypesStoreTheirWidthsAndMissingCodes) {
    struct TCase {
        std::uint8_t Type;
        std::int64_t Offset;
        std::vector<double> Values;
        std::string Bytes;
    };
    const TCase cases[] = {
        {2, 0, {1, 2, SysMissing}, "12 F0"},
        {4, 10, {10, 11, SysMissing}, "00 00 01 00 FF FF"},
        {5, 0, {1}, "01 00 00"},
        {6, 0, {SysMissing}, "FF FF FF FF"},
        {7, 0, {1}, "01 00 00 00 00"},
        {8, 0, {SysMissing}, "FF FF FF FF FF FF"},
        {9, 100, {-2, SysMissing}, "FE FF FF FF FF FF FF FF FF FF FF FF FF FF FF 7F"},
        {10, 0, {0.5}, "00 00 00 00 00 00 E0 3F"},
    };
    for (const TCase& c : cases) {
        TStudy study;
        TDataset& dataset = study.Datasets.emplace_back();
        dataset.CaseCount = static_cast<std::uint32_t>(c.Values.size());
        auto& v = dataset.Add(std::make_shared<TNumericVariable>(1, u"v"));
        v.DataType = c.Type;
        v.Offset = c.Offset;
        v.SetValues(c.Values);
        TLayout layout = Write(study, Path("types.Dravono"));
        const TBlockEntry& data = layout.Find("dataset0.var0.data");
        EXPECT_EQ(Hex(ReadAll(Path("types.Dravono")).substr(data.Position, data.Size)), c.Bytes)
            << "data type " << int(c.Type);
    }
}

TEST_F(StudyWriterTest, RefusesValuesItsDataTypeCannotHoldAndLeavesNoFile) {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 1;
    auto& v = dataset.Add(std::make_shared<TNumericVariable>(1, u"v"));
    v.DataType = 3;
    v.SetValues({255});  // the missing code, not a value
    // Writing fails with EWriterError, and neither the file nor its .writing file is left.
    EXPECT_THROW(Write(study, Path("bad.Dravono")), EWriterError);
    EXPECT_FALSE(std::filesystem::exists(Path("bad.Dravono")));
    EXPECT_FALSE(std::filesystem::exists(Path("bad.Dravono.writing")));
}

TEST_F(StudyWriterTest, ShortRecordSizesCutTheRecords) {
    TStudy study;
    study.Header.DatasetRecordSize = 22;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 3;
    // A dataset record size of 22 makes the dataset index block 22 bytes instead of 30.
    TLayout layout = Write(study, Path("short.Dravono"));
    EXPECT_EQ(layout.Find("dataset-index").Size, 22);
}

} // namespace

namespace {

using namespace StudyWriter;

class StudyWriterLargeTest : public StudyWriterTest {};

TEST_F(StudyWriterLargeTest, StatusReadsInvalidUntilTheFileIsComplete) {
    TStudy study;
    study.Header.Status = 1;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 1;
    std::string path = Path("status.Dravono");
    int statusWhileWriting = -1;
    // The value callback runs during writing, so it reads the status byte at 27 + 9 from the
    // .writing file at that point.
    dataset.Add(std::make_shared<TNumericVariable>(1, u"v")).Values = [&](std::uint32_t) {
        statusWhileWriting = static_cast<unsigned char>(ReadAll(path + ".writing").at(27 + 9));
        return 1.0;
    };
    Write(study, path);
    // While writing, the status byte holds 2. The finished file holds the requested 1, and the
    // .writing file is gone.
    EXPECT_EQ(statusWhileWriting, 2);
    EXPECT_EQ(static_cast<unsigned char>(ReadAll(path).at(27 + 9)), 1);
    EXPECT_FALSE(std::filesystem::exists(path + ".writing"));
}

TEST_F(StudyWriterLargeTest, TheTableIsWrittenInChunksWithoutGaps) {
    // 139809 label blocks, the dataset index and the variable index: one full
    // chunk of 139810 entries and a chunk of one.
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    for (std::uint32_t id = 1; id <= 139809; ++id)
        dataset.Add(std::make_shared<TNumericVariable>(id, u"v")).Label = "x";
    TLayout layout = Write(study, Path("chunks.Dravono"));
    // The 139809 label blocks plus the dataset index and the variable index make 139811 blocks,
    // the 0x022223 count checked below.
    ASSERT_EQ(layout.Blocks.size(), TableChunkEntries + 1);
    std::string file = ReadAll(Path("chunks.Dravono"));
    std::string table = file.substr(layout.TablePosition);
    ASSERT_EQ(table.size(), 4 + 15 * (TableChunkEntries + 1));
    EXPECT_EQ(Hex(table.substr(0, 4)), "23 22 02 00");
    // The first entry, the last of the full chunk and the lone entry after it must follow each
    // other with no gap.
    for (std::size_t k : {std::size_t(0), TableChunkEntries - 1, TableChunkEntries}) {
        const TBlockEntry& entry = layout.Blocks[k];
        EXPECT_EQ(table.substr(4 + 15 * k, 15),
                  LE(entry.ID, 4) + LE(entry.Position, 6) + LE(entry.Size, 4) + std::string(1, '\0'))
            << k;
    }
}

} // namespace
