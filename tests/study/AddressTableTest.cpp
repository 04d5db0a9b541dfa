// The block address table (block 0) as the opener reads it.

#include "StudyFixture.h"

#include "foundation/BlockManager.h"
#include "foundation/File.h"
#include "study/AddressTable.h"
#include "study/Dataset.h"

using namespace Dravono;

namespace {

// Offset of entry k of the table, and of its fields.
std::int64_t Entry(const StudyWriter::TLayout& layout, int k) { return layout.TablePosition + 4 + 15 * k; }

} // namespace

// Entries are 15 bytes after a 4-byte count: ID in 4 bytes, position in 6 from offset 4, size in 4
// from offset 10, and a flag byte at 14, as the patches below use them. Block 0 is the table
// itself: it starts at TablePosition and spans the count plus every entry, so n written blocks
// give it size 4 + 15n.
TEST_F(StudyTest, AddressTableGivesEachBlockAndBlockZero) {
    Write(TwoDatasets());
    FileUtils::TFile file(FileUtils::TFileName(MPath), FileUtils::READ, FileUtils::SHARE_READ);
    DravonoImpl::TAddressTable table(&file, MLayout.TablePosition);
    for (const StudyWriter::TBlockEntry& entry : MLayout.Blocks) {
        FileUtils::TBlockInfo info = table.GetBlockInfo(entry.ID);
        EXPECT_EQ(info.GetPosition(), entry.Position) << entry.Role;
        EXPECT_EQ(info.GetSize(), entry.Size) << entry.Role;
    }
    FileUtils::TBlockInfo zero = table.GetBlockInfo(0);
    EXPECT_EQ(zero.GetPosition(), MLayout.TablePosition);
    EXPECT_EQ(zero.GetSize(), 4 + 15 * static_cast<std::int64_t>(MLayout.Blocks.size()));
    EXPECT_TRUE(table.GetMarkedIDs().empty());
}

// With no blocks the table is the 4-byte count alone, and the study opens with no datasets.
TEST_F(StudyTest, AnEmptyTableHoldsBlockZeroAlone) {
    Write(TWriterStudy{});
    FileUtils::TFile file(FileUtils::TFileName(MPath), FileUtils::READ, FileUtils::SHARE_READ);
    DravonoImpl::TAddressTable table(&file, MLayout.TablePosition);
    EXPECT_EQ(table.GetBlockInfo(0).GetSize(), 4);
    EXPECT_EQ(Open()->DatasetCount(), 0);
}

TEST_F(StudyTest, FlaggedEntriesAreKept) {
    Write(TwoDatasets());
    // Sets the flag byte of entry 2; in this layout entry k holds ID k + 1, so the marked ID is 3.
    Patch(Entry(MLayout, 2) + 14, "\x01");
    FileUtils::TFile file(FileUtils::TFileName(MPath), FileUtils::READ, FileUtils::SHARE_READ);
    DravonoImpl::TAddressTable table(&file, MLayout.TablePosition);
    EXPECT_EQ(table.GetMarkedIDs(), std::set<int>{3});
}

// Each case damages a freshly written file in one place and expects the opener's message. Entry 4
// holds ID 5, and an ID of 0 in entry 0 is reported as a duplicate of the table's own block 0. ID
// 9 written into entry 1 breaks the ascending order of IDs.
TEST_F(StudyTest, DamagedAddressTablesAreRefusedBeforeAnythingIsRead) {
    const struct {
        const char* What;
        std::function<void(StudyTest&, const StudyWriter::TLayout&)> Damage;
        std::string Message;
    } cases[] = {
        {"table past the end", [](StudyTest& t, const auto& l) { t.PatchHeader(10, l.FileSize - 3, 6); },
         "The block address table at position %T lies past the end of the file."},
        {"count does not fit", [](StudyTest& t, const auto& l) { t.Patch(l.TablePosition, StudyWriter::LE(0xFFFFFFFFu, 4)); },
         "The block address table is corrupted. Its 4294967295 entries do not fit in the file."},
        {"size 0", [](StudyTest& t, const auto& l) { t.Patch(Entry(l, 1) + 10, StudyWriter::LE(0, 4)); },
         "The block address table is corrupted. Block ID=2 has the size 0."},
        {"ID above INT32_MAX",
         [](StudyTest& t, const auto& l) { t.Patch(Entry(l, 4), StudyWriter::LE(0x80000000u, 4)); },
         "The block address table is corrupted. Block ID=2147483648 is out of range."},
        {"entry past the end of the file",
         [](StudyTest& t, const auto& l) { t.Patch(Entry(l, 4) + 4, StudyWriter::LE(l.FileSize + 10, 6)); },
         "Position(%P) or Size(%S) is out of bounds."},
        {"entry ID 0", [](StudyTest& t, const auto& l) { t.Patch(Entry(l, 0), StudyWriter::LE(0, 4)); },
         "Duplicating entries, ID=0."},
        {"out of order", [](StudyTest& t, const auto& l) { t.Patch(Entry(l, 1), StudyWriter::LE(9, 4)); },
         "BlockInfoTable has not been sorted."},
        {"block after block 0",
         [](StudyTest& t, const auto& l) {
             // Moves block 5 to one byte past the start of block 0 and, on the next line, shrinks
             // it to size 1. It thus stays inside the file but lies after the table.
             t.Patch(Entry(l, 4) + 4, StudyWriter::LE(l.TablePosition + 1, 6));
             t.Patch(Entry(l, 4) + 10, StudyWriter::LE(1, 4));
         },
         "Block 0 was not the last block in the file. Violating block ID=5."},
    };
    for (const auto& c : cases) {
        Write(TwoDatasets());
        c.Damage(*this, MLayout);
        std::string expected = c.Message;
        // Replaces only the first occurrence of a key and skips keys a message lacks, so one
        // lambda fills every case. Here that is the past-end table position, the patched entry
        // position FileSize + 10 and entry 4's unchanged size.
        auto replace = [&](const std::string& key, std::int64_t value) {
            std::size_t at = expected.find(key);
            if (at != std::string::npos)
                expected.replace(at, key.size(), std::to_string(value));
        };
        replace("%T", MLayout.FileSize - 3);
        replace("%P", MLayout.FileSize + 10);
        replace("%S", MLayout.Blocks[4].Size);
        EXPECT_EQ(OpenError(), expected) << c.What;
        // The checks the main window runs first still answer.
        EXPECT_TRUE(IsStudy(FileUtils::TFileName(MPath))) << c.What;
    }
}

// The two patches write 0 and 0xFFFFFFFF into the 4-byte ID field of the index records starting 2
// and 78 bytes into the psd-index block.
TEST_F(StudyTest, ABlockIdOfZeroOrLessNeverNamesTheAddressTable) {
    TWriterStudy study = TwoDatasets();
    study.NamedData.push_back({"zero", 0, 0, "data"});
    study.NamedData.push_back({"negative", 0, 0, "data"});
    Write(study);
    PatchBlock("psd-index", 2 + 72, 0, 4);
    PatchBlock("psd-index", 2 + 76 + 72, 0xFFFFFFFFu, 4);
    auto opened = Open();
    // The name is still found in the index; only fetching the data refuses the ID, and 0xFFFFFFFF
    // reads back as the signed -1.
    EXPECT_TRUE(opened->HasProgramSpecificData("zero", 0, 0));
    EXPECT_EQ(InvalidFileMessage([&] { opened->GetProgramSpecificData("zero"); }),
              "Block ID=0 does not name a data block.");
    EXPECT_EQ(InvalidFileMessage([&] { opened->GetProgramSpecificData("negative"); }),
              "Block ID=-1 does not name a data block.");
}
