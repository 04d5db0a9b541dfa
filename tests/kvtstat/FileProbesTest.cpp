/*
 * Tests the probes that read a dataset file's lead-in and header through an open file, the in-use
 * check on a path, and TDataBuffer, which loads a region of a file and writes it back. Each probe
 * test builds raw bytes with TRawDataset, changes single fields, and opens the result read-only
 * through TOpenedFile. Failures are told apart by type: EFileError where a read runs past the
 * file's end, and EDatasetError with a fixed message where a size or position is out of bounds.
 */
#include "Expect.h"
#include "RawDataset.h"
#include "foundation/File.h"
#include "foundation/TempFolder.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/Errors.h"
#include "kvtstat/FileProbes.h"

using namespace KVTstat;

namespace {

// The file is written and opened in the member initializer, so it stays open exactly as long as
// the struct; every instance writes the same name, probe.KVTstat.
struct TOpenedFile {
    TOpenedFile(const TTempFolder& folder, const std::string& content)
        : File(folder.Write("probe.KVTstat", content), FileUtils::READ, FileUtils::SHARE_READ) {}
    FileUtils::TFile File;
};

} // namespace

TEST(KVTstatProbes, LeadIn) {
    TTempFolder folder;
    std::string good = TRawDataset().Build();
    auto probe = [&](const std::string& content) {
        TOpenedFile opened(folder, content);
        return IsKVTstatFile(opened.File);
    };
    // Only the first 10 bytes are checked: those alone pass and 9 fail, as does a changed value at
    // offset 4 or a zero byte at offset 2.
    EXPECT_TRUE(probe(good.substr(0, 10)));
    EXPECT_FALSE(probe(good.substr(0, 9)));
    std::string swapped = good;
    PutLE(swapped, 4, 0xA9B52201, 4);
    EXPECT_FALSE(probe(swapped));
    std::string tag = good;
    tag[2] = '\0';
    EXPECT_FALSE(probe(tag));
    // The lead-in alone passes; the probes of the header then fail on the missing bytes.
    TOpenedFile leadInOnly(folder, good.substr(0, 10));
    EXPECT_THROW(ReadDatasetState(leadInOnly.File), FileUtils::EFileError);
}

TEST(KVTstatProbes, StateVersionAndType) {
    TTempFolder folder;
    // Each row sets the state byte at 47, the int32 fields at 0, 4 and 8, and the type byte at 12,
    // then lists what the probes read back. State 6 reads back as 2; the type reads as the byte
    // plus one, except byte 7, which reads 0.
    struct Case {
        int state, version, compatibility, compatibility4, typeByte;
        int readState;
        bool compatible;
        int type;
    };
    const Case cases[] = {
        {0, 200401, 200401, 200401, 0, 0, true, 1},
        {5, 200203, 200401, 0, 3, 5, true, 4},
        {2, 200401, 200401, 200401, 0, 2, true, 1},
        {6, 200401, 200401, 200401, 0, 2, true, 1},
        {0, 200202, 200401, 200401, 0, 0, false, 1},
        {0, 200401, 200402, 200401, 0, 0, false, 1},
        // With type byte 4 only the field at offset 8 counts.
        {0, 200401, 200402, 200401, 4, 0, true, 5},
        {0, 200401, 200401, 200402, 4, 0, false, 5},
        {0, 200401, 200401, 200401, 7, 0, true, 0},
    };
    for (const auto& c : cases) {
        TRawDataset raw;
        raw.SetU8(47, c.state);
        raw.SetI32(0, c.version);
        raw.SetI32(4, c.compatibility);
        raw.SetI32(8, c.compatibility4);
        raw.SetU8(12, c.typeByte);
        TOpenedFile opened(folder, raw.Build());
        EXPECT_EQ(ReadDatasetState(opened.File), c.readState) << c.state;
        EXPECT_EQ(IsCompatibleVersion(opened.File), c.compatible) << c.version << " " << c.compatibility;
        EXPECT_EQ(ReadDatasetVersion(opened.File), c.version);
        EXPECT_EQ(ReadDatasetType(opened.File), c.type);
    }
}

TEST(KVTstatProbes, HeaderLengthFromTheLeadIn) {
    TTempFolder folder;
    TRawDataset raw;
    // Header length 0 fails as a size, 30 loads but leaves offset 47 outside the buffer, and 60000
    // runs past the file's end.
    raw.HeaderLength = 0;
    TOpenedFile zero(folder, raw.Build());
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { ReadHeaderBuffer(zero.File); }), "Size(0) out of bounds.");
    raw.HeaderLength = 30;
    TOpenedFile shortHeader(folder, raw.Build());
    EXPECT_EQ(ReadHeaderBuffer(shortHeader.File)->GetSize(), 30);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { ReadDatasetState(shortHeader.File); }),
              "Position(47) out of bounds.");
    raw.HeaderLength = 60000;
    TOpenedFile beyond(folder, raw.Build());
    EXPECT_THROW(ReadHeaderBuffer(beyond.File), FileUtils::EFileError);
}

TEST(KVTstatProbes, FileInUse) {
    TTempFolder folder;
    std::string path = folder.Write("used.KVTstat", TRawDataset().Build());
    // With false, any open handle counts as use, even a shared reader; with true, only the
    // exclusive writer does. A missing path also reports in use.
    EXPECT_FALSE(IsFileInUse(path, false));
    EXPECT_FALSE(IsFileInUse(path, true));
    {
        FileUtils::TFile reader(path, FileUtils::READ, FileUtils::SHARE_READ);
        EXPECT_TRUE(IsFileInUse(path, false));
        EXPECT_FALSE(IsFileInUse(path, true));
    }
    {
        FileUtils::TFile writer(path, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
        EXPECT_TRUE(IsFileInUse(path, true));
    }
    EXPECT_TRUE(IsFileInUse(folder.Path("missing.KVTstat"), false));
}

TEST(KVTstatDataBuffer, LoadsAndWritesFileRegions) {
    TTempFolder folder;
    std::string path = folder.Write("region.bin", "0123456789");
    FileUtils::TFile file(path, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    // The buffer holds bytes 2 to 5. Writing it back puts "ab" at 2, and the second call writes
    // its first two bytes at file position 8, which gives 01ab4567ab.
    TDataBuffer buffer(file, 2, 4);
    EXPECT_EQ(buffer.GetPosition(), 2);
    EXPECT_EQ(buffer.ReadString(0, 4), "2345");
    buffer.WriteString(0, 2, "ab");
    EXPECT_TRUE(buffer.WriteToFile(file));
    EXPECT_TRUE(buffer.WriteToFile(file, 8, 2));
    file.Flush();
    EXPECT_EQ(TTempFolder::Read(path), "01ab4567ab");
    // A region reaching byte 11 of a 10-byte file fails in the file layer, while a negative
    // position fails the buffer's own bound check.
    EXPECT_THROW(TDataBuffer(file, 8, 4), FileUtils::EFileError);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataBuffer(file, -1, 4); }), "Position(-1) out of bounds.");
}
