/*
 * Tests TAddressTable, which keeps the table of data blocks in a dataset file after the file's
 * 76-byte head. Blocks are placed where the table stood, and the table moves on past them. Changes
 * are only allowed between BeginUpdate and EndUpdate or CancelUpdate; outside that window every
 * change throws and the file stays as it was. Deleted marks survive reopening until
 * EraseDeletedBlocks removes them. Damaged tables, built byte by byte with TRawDataset, must be
 * refused when the table is opened.
 */
#include "Expect.h"
#include "RawDataset.h"
#include "foundation/BlockManager.h"
#include "foundation/File.h"
#include "foundation/TempFolder.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/Errors.h"

using namespace KVTstat;

namespace {

// A file holding 76 bytes of head, as a new dataset file has before its table.
std::string NewHead(const TTempFolder& folder) {
    // Filler bytes fill the head so that a new table starts at 76.
    return folder.Write("table.KVTstat", std::string(76, 'h'));
}

} // namespace

TEST(KVTstatAddressTable, NewTableAndFirstBlock) {
    TTempFolder folder;
    std::string path = NewHead(folder);
    {
        FileUtils::TFile file(path, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
        // Without a position, the table is created at the file's end as four zero bytes.
        TAddressTable table(file);
        EXPECT_EQ(table.GetTablePosition(), 76);
        EXPECT_EQ(table.GetBlockSize(0), 4);
        file.Flush();
        EXPECT_EQ(TTempFolder::Read(path).substr(76), std::string(4, '\0'));

        table.BeginUpdate();
        // The first id is 1, and block 1 takes the table's old place. The table moves just past
        // the 100 bytes: 76 + 100 = 176.
        EXPECT_EQ(table.AllocateBlock(0, 100), 1);
        EXPECT_TRUE(table.EndUpdate());
        EXPECT_EQ(table.GetBlockPosition(1), 76);
        EXPECT_EQ(table.GetTablePosition(), 176);
        // The table grows from 4 to 19 bytes, that is 15 per entry.
        EXPECT_EQ(table.GetBlockSize(0), 19);
    }
    std::string bytes = TTempFolder::Read(path);
    // The file is 176 + 19 = 195 bytes long.
    ASSERT_EQ(bytes.size(), 195u);
    EXPECT_EQ(bytes.substr(176), std::string("\x01\0\0\0"
                                             "\x01\0\0\0"
                                             "\x4C\0\0\0\0\0"
                                             "\x64\0\0\0"
                                             "\0",
                                             19));
}

TEST(KVTstatAddressTable, ChangesOutsideAnUpdateAreRefused) {
    TTempFolder folder;
    FileUtils::TFile file(NewHead(folder), FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    TAddressTable table(file);
    // Each refused change also leaves the file at 80 bytes: 76 of head plus the empty table.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { table.AllocateBlock(0, 10); }),
              "Block mangager must be in update mode when allocating a data block.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TAddressTable::InvalidOp");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { table.EraseBlock(1); }),
              "Block mangager must be in update mode when erasing a data block.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { table.ResizeBlock(1, 5); }),
              "Block mangager must be in update mode when changing size of a data block.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { table.EraseDeletedBlocks(); }),
              "Block mangager must be in update mode when erasing deleted blocks.");
    EXPECT_EQ(file.GetSize(), 80);

    // Sizes travel as 32-bit fields: nothing larger is taken, nothing wraps.
    table.BeginUpdate();
    // 2^31 is one past the largest signed 32-bit value and is refused. A size of zero is refused
    // as well.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { table.AllocateBlock(0, std::int64_t(1) << 31); }),
              "Size(2147483648) out of bounds.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { table.AllocateBlock(0, 0); }), "Size(0) out of bounds.");
    table.CancelUpdate();
    EXPECT_EQ(file.GetSize(), 80);
}

TEST(KVTstatAddressTable, DeletedMarksSurviveUntilErased) {
    TTempFolder folder;
    TRawDataset raw;
    raw.Blocks = {{1, "aaaa"}, {2, "bbbbbb", true}, {3, "cc"}};
    std::string path = folder.Write("marks.KVTstat", raw.Build());
    // The raw dataset puts three blocks of 4, 6 and 2 bytes after the head, so the table starts at
    // 76 + 12 = 88.
    std::int64_t tablePosition = 76 + 12;
    {
        FileUtils::TFile file(path, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
        TAddressTable table(file, tablePosition);
        EXPECT_EQ(table.GetDeletedBlocks(), std::set<int>{2});
        table.BeginUpdate();
        // Any committed change rewrites the table, and reopening at its new position shows the
        // mark persisted.
        table.ResizeBlock(3, 4);
        ASSERT_TRUE(table.EndUpdate());
        tablePosition = table.GetTablePosition();
    }
    {
        FileUtils::TFile file(path, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
        TAddressTable table(file, tablePosition);
        EXPECT_EQ(table.GetDeletedBlocks(), std::set<int>{2});
        // 49 = 4 + 3 × 15, so the deleted entry is still stored.
        EXPECT_EQ(table.GetBlockSize(0), 49);
        table.BeginUpdate();
        table.EraseDeletedBlocks();
        ASSERT_TRUE(table.EndUpdate());
        EXPECT_TRUE(table.GetDeletedBlocks().empty());
        // 34 = 4 + 2 × 15, so block 2's entry is gone and asking for it throws.
        EXPECT_EQ(table.GetBlockSize(0), 34);
        EXPECT_THROW(table.GetBlockInfo(2), FileUtils::EBlockManagerError);
        tablePosition = table.GetTablePosition();
        file.Flush();
    }
    std::string bytes = TTempFolder::Read(path);
    EXPECT_EQ(bytes.substr(76, 4), "aaaa");
    // Block 3's data now starts at 80, right after block 1, where block 2 stood.
    EXPECT_EQ(bytes.substr(80, 2), "cc");
    // The first four bytes at the table, read as little-endian, give 2, the number of blocks left.
    EXPECT_EQ(GetLE(bytes, tablePosition, 4), 2u);
}

TEST(KVTstatAddressTable, TablesLongerThanOneChunk) {
    TTempFolder folder;
    std::string path = NewHead(folder);
    const int count = 139811;
    std::int64_t tablePosition;
    {
        FileUtils::TFile file(path, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
        TAddressTable table(file);
        table.BeginUpdate();
        std::vector<int> ids;
        // Each block is one byte long, and the ids run from 1 to count.
        ASSERT_TRUE(table.AllocateBlocks(0, std::vector<std::int64_t>(count, 1), ids));
        ASSERT_TRUE(table.EndUpdate());
        ASSERT_EQ(ids.size(), std::size_t(count));
        EXPECT_EQ(ids.back(), count);
        tablePosition = table.GetTablePosition();
        // One-byte blocks lie back to back, so the table starts at 76 + count.
        EXPECT_EQ(tablePosition, 76 + count);
    }
    FileUtils::TFile file(path, FileUtils::READ, FileUtils::SHARE_READ);
    TAddressTable table(file, tablePosition);
    EXPECT_EQ(table.GetBlockSize(0), 4 + 15LL * count);
    // Block n starts at 76 + n - 1; for example, block 139810 starts at 76 + 139809.
    EXPECT_EQ(table.GetBlockPosition(139810), 76 + 139809);
    EXPECT_EQ(table.GetBlockPosition(139811), 76 + 139810);
}

TEST(KVTstatAddressTable, DamagedTablesAreRefused) {
    TTempFolder folder;
    // Building the table from the raw file must itself throw, so the lambda does nothing after
    // construction.
    auto open = [&](const TRawDataset& raw, std::int64_t position) {
        std::string path = folder.Write("damaged.KVTstat", raw.Build());
        FileUtils::TFile file(path, FileUtils::READ, FileUtils::SHARE_READ);
        TAddressTable table(file, position);
    };
    const std::string corrupt = "Block address table is corrupt.";
    TRawDataset negative;
    // A count field of all ones, one larger than the file holds, or a huge one is refused as
    // corrupt.
    negative.TableCount = 0xFFFFFFFF;
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(negative, 76); }), corrupt);
    TRawDataset beyond;
    beyond.TableCount = 5;
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(beyond, 76); }), corrupt);
    TRawDataset huge;
    huge.TableCount = 0x7FFFFFFF;
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(huge, 76); }), corrupt);
    // A position past the end or inside the head is refused too.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(TRawDataset(), 1000); }), corrupt);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(TRawDataset(), 5); }), corrupt);

    TRawDataset emptyBlock;
    emptyBlock.Blocks = {{1, ""}};
    // A zero-length block and a block with id 0 are corrupt. Each position given is the head plus
    // the data length.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(emptyBlock, 76); }), corrupt);
    TRawDataset idZero;
    idZero.Blocks = {{0, "x"}};
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { open(idZero, 77); }), corrupt);
    TRawDataset unsorted;
    unsorted.Blocks = {{2, "x"}, {1, "y"}};
    // Order and duplicate ids are checked by the block manager and raise its own exception type.
    EXPECT_EQ(RaisedMessage<FileUtils::EBlockManagerError>([&] { open(unsorted, 78); }),
              "BlockInfoTable has not been sorted.");
    TRawDataset twice;
    twice.Blocks = {{1, "x"}, {1, "y"}};
    EXPECT_EQ(RaisedMessage<FileUtils::EBlockManagerError>([&] { open(twice, 78); }), "Duplicating entries, ID=1.");
}
