/*
 * Tests a block manager that keeps numbered blocks of bytes one after another in a file behind a
 * 16-byte header, optionally with block 0 held as the fixed last block. Outside an update each
 * call moves bytes at once. Between BeginUpdate and EndUpdate new positions and sizes stay pending
 * in the block table, and the commit moves the bytes; TCopyCounter counts those moves through the
 * trace. The BlockFile fixture builds a file of known contents, and each test compares blocks,
 * positions and file size with hand-worked values, while a seeded random test checks the same
 * against a byte model.
 */
#include "foundation/BlockManager.h"
#include "foundation/Tracker.h"

#include "FailedCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sys/resource.h>

namespace {

using namespace FileUtils;

// Exactly 16 bytes, so the first block of every file here starts at 16, and ExpectBlocks reads
// these 16 bytes back to catch a move that overwrote the header.
const std::string Header = "HEADER-OF-TEST16";

// Each id gets its own letter cycle, so a block moved onto the wrong place shows up: Content(1, 3)
// is "HIJ" ('A' + 7, 8, 9) and Content(2, 3) is "OPQ" ('A' + 14, 15, 16).
std::string Content(int id, int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (int64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('A' + (id * 7 + i) % 26);
    return bytes;
}

// Gives the message of an EBlockManagerError thrown by f, or an empty string when f returns
// normally; the case tables use the empty string for a call that is accepted. Other exceptions
// pass through to the test.
std::string BlockManagerMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const EBlockManagerError& e) {
        return e.what();
    }
    return "";
}

// Number of file copies run since the mark was taken, as the trace records them.
class TCopyCounter {
public:
    // Each counter writes a mark with its own serial number, so copies made before it, even under
    // an earlier counter, are not counted.
    TCopyCounter() { Tracker::AddTraceLine(MMark = "copy-counter mark " + std::to_string(++Serial)); }
    int Copies() const {
        std::string trace = Tracker::GetTrace();
        std::size_t at = trace.rfind(MMark);
        int count = 0;
        // Counting starts at the last occurrence of this counter's mark and takes every later
        // "TFile::Copy(" entry.
        for (std::size_t p = trace.find("TFile::Copy(", at); p != std::string::npos; p = trace.find("TFile::Copy(", p + 1))
            ++count;
        return count;
    }

private:
    static inline int Serial = 0;
    std::string MMark;
};

// A file with a header, blocks 1, 2 and 3 back to back and block 0 last, each filled
// with bytes of its own; the manager works over it with a fixed last block.
class BlockFile : public ::testing::Test {
protected:
    // With the default sizes the blocks go in ID order with block 0 moved last: block 1 at 16,
    // block 2 at 116, block 3 at 316 and block 0 at 616, ending at 666. Without a fixed last
    // block, block 0 stays first in ID order.
    void Open(bool keepLastBlockData, std::map<int, int64_t> sizes = {{1, 100}, {2, 200}, {3, 300}, {0, 50}},
              bool fixedLastBlock = true) {
        // The manager goes before the file it points to, because destroying a manager can still
        // work on its file (it cancels an open update).
        MManager.reset();
        MFile.reset();
        MExpected.clear();
        std::string bytes = Header;
        auto* table = new TBlockInfoTable;
        std::vector<int> order;
        for (const auto& [id, size] : sizes)
            if (id != 0 || !fixedLastBlock)
                order.push_back(id);
        if (fixedLastBlock && sizes.count(0))
            order.push_back(0);
        std::map<int, int64_t> positions;
        for (int id : order) {
            positions[id] = static_cast<int64_t>(bytes.size());
            bytes += Content(id, sizes[id]);
            MExpected[id] = Content(id, sizes[id]);
        }
        // Records are added by ascending ID whatever the byte order on disk, since the manager
        // refuses an unsorted table.
        for (const auto& [id, size] : sizes)
            table->emplace_back(id, positions[id], size);
        MPath = MFolder.Write("blocks.dat", bytes);
        MFile = std::make_unique<TFile>(MPath, READ_WRITE, SHARE_NONE);
        // The table is handed over as a raw pointer and the fixture keeps no pointer to it.
        MManager = std::make_unique<TBlockManager>(MFile.get(), table, fixedLastBlock, keepLastBlockData);
    }

    // File reads throw while an update is open, so this helper is only used outside one.
    std::string Block(int id) {
        TBlockInfo info = MManager->GetBlockInfo(id);
        return MFile->ReadString(info.GetPosition(), info.GetSize());
    }

    // Every block holds the expected bytes (for new blocks: the bytes written into them).
    void ExpectBlocks(std::size_t compareLength = std::string::npos) {
        // Blocks absent from MExpected, such as new blocks or block 0 when its owner rewrites it,
        // are not checked. compareLength cuts both sides, for blocks whose bytes past a resize are
        // undefined.
        for (const auto& [id, bytes] : MExpected) {
            SCOPED_TRACE("block " + std::to_string(id));
            EXPECT_EQ(Block(id).substr(0, compareLength), bytes.substr(0, compareLength));
        }
        EXPECT_EQ(MFile->ReadString(0, 16), Header);
    }

    // Greatest end over all records; a compacted file's size equals it.
    int64_t DataEnd() const {
        int64_t end = 0;
        for (const TBlockInfo& b : *MManager->GetBlockInfoTable())
            end = std::max(end, b.GetPosition() + b.GetSize());
        return end;
    }

    TTempFolder MFolder;
    std::string MPath;
    std::unique_ptr<TFile> MFile;
    std::unique_ptr<TBlockManager> MManager;
    std::map<int, std::string> MExpected;
};

TEST(BlockInfo, CurrentValuesFollowThePendingOnes) {
    // An info made from an ID alone reports size 1 and position 0.
    TBlockInfo key(5);
    EXPECT_EQ(key.GetSize(), 1);
    EXPECT_EQ(key.GetPosition(), 0);
    TBlockInfo info(3, 100, 20);
    // A pending position shows through GetPosition while the size falls back to the committed 20;
    // ClearChanged drops the pending values, bringing the position back to 100.
    info.SetNewPosition(140);
    EXPECT_TRUE(info.IsChanged());
    EXPECT_EQ(info.GetPosition(), 140);
    EXPECT_EQ(info.GetSize(), 20);
    EXPECT_EQ(info.GetNewSize(), 20);
    EXPECT_EQ(info.GetCommittedPosition(), 100);
    info.ClearChanged();
    EXPECT_EQ(info.GetPosition(), 100);
    // Setting a new size on an unchanged record takes the committed position, 100, as its new
    // position.
    info.SetNewSize(5);
    EXPECT_EQ(info.GetNewPosition(), 100);
    // Records compare by ID alone: ID 2 is less than ID 3 whatever their positions and sizes.
    EXPECT_TRUE(TBlockInfo(2) < TBlockInfo(3, 0, 1));

    // Failed checks become text for FailedCheckText: a negative ID, a size below 1, a negative
    // position, and asking an unchanged record for its new size.
    TCatchFailedChecks checks;
    EXPECT_EQ(FailedCheckText([] { TBlockInfo bad(-1); }).substr(0, 30), "Assertion failed: file BlockMa");
    EXPECT_NE(FailedCheckText([] { TBlockInfo bad(1, 0, 0); }).find(", Size>=1"), std::string::npos);
    EXPECT_NE(FailedCheckText([] { TBlockInfo bad(1, -1, 1); }).find(", Position>=0"), std::string::npos);
    EXPECT_NE(FailedCheckText([] { (void)TBlockInfo(1, 0, 1).GetNewSize(); }).find(", MChanged"), std::string::npos);
}

TEST(BlockManagerTable, CheckedWhenTakenOver) {
    struct TCase {
        std::vector<TBlockInfo> Records;
        bool Fixed;
        std::string Message;
    };
    // Each table is checked against a 100-byte file. 91 + 10 passes the end, while 90 + 10 ends
    // exactly there and is accepted. With a fixed last block, any block at or past block 0's
    // position is refused, even block 1 sharing position 50. Without one, gaps are allowed, and so
    // is an empty table.
    const TCase cases[] = {
        {{{0, 0, 10}, {0, 10, 10}}, false, "Duplicating entries, ID=0."},
        {{{1, 0, 10}, {0, 10, 10}}, false, "BlockInfoTable has not been sorted."},
        {{{0, 91, 10}}, false, "Position(91) or Size(10) is out of bounds."},
        {{{0, 90, 10}, {1, 0, 10}}, true, ""},
        {{{0, 50, 10}, {1, 0, 10}, {2, 60, 10}}, true, "Block 0 was not the last block in the file. Violating block ID=2."},
        {{{0, 50, 10}, {1, 50, 1}}, true, "Block 0 was not the last block in the file. Violating block ID=1."},
        {{{0, 0, 10}, {1, 50, 10}}, false, ""},
        {{}, true, ""},
    };
    TTempFolder folder;
    TFile file(folder.Write("blocks.dat", std::string(100, 'x')), READ_WRITE, SHARE_NONE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(BlockManagerMessage([&] { TBlockManager manager(&file, new TBlockInfoTable(c.Records), c.Fixed, false); }),
                  c.Message);
    }
    // The last exception the loop raised came from InvalidOp.
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TBlockManagerImpl::InvalidOp");

    TCatchFailedChecks checks;
    // A deleted record, a null table and a null file each fail a check instead of throwing.
    TBlockInfoTable deleted{{0, 0, 10}};
    deleted[0].SetDeleted();
    EXPECT_NE(FailedCheckText([&] { TBlockManager m(&file, new TBlockInfoTable(deleted), false, false); })
                  .find("!BlockInfo.IsDeleted()"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { TBlockManager m(&file, nullptr, false, false); }).find("BlockInfoTable!=NULL"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { TBlockManager m(nullptr, false, false); }).find("File!=NULL"), std::string::npos);
}

// IDs without gaps are found at their own index; after a gap the search still
// finds each block, and an ID the table lacks is refused.
TEST(BlockManagerTable, FindsBlocksWithAndWithoutGapsInTheIDs) {
    TTempFolder folder;
    TFile file(folder.Write("blocks.dat", std::string(100, 'x')), READ_WRITE, SHARE_NONE);
    // IDs 0 and 1 sit at their own index; after the gap, 3, 4 and 9 must still be found, and 2, 5,
    // 8, 10 and -1 are refused.
    TBlockManager manager(&file, new TBlockInfoTable({{0, 0, 10}, {1, 10, 5}, {3, 20, 7}, {4, 30, 8}, {9, 40, 9}}),
                          false, false);
    for (auto [id, position] : {std::pair{0, 0}, {1, 10}, {3, 20}, {4, 30}, {9, 40}})
        EXPECT_EQ(manager.GetBlockInfo(id).GetPosition(), position) << id;
    for (int id : {2, 5, 8, 10, -1})
        EXPECT_EQ(BlockManagerMessage([&] { manager.GetBlockInfo(id); }),
                  "Doesn't contain block with ID=" + std::to_string(id) + ".");
}

TEST(BlockManagerImmediate, FirstBlockGoesToTheEndAndGetsIDZero) {
    for (bool fixed : {false, true}) {
        TTempFolder folder;
        TFile file(folder.Write("blocks.dat", Header), READ_WRITE, SHARE_NONE);
        TBlockManager manager(&file, fixed, false);
        // The first block on an empty file gets ID 0 right after the header, making the file 16 +
        // 30 = 46 bytes.
        EXPECT_EQ(manager.InsertBlock(int64_t(30)), 0);
        EXPECT_EQ(manager.GetBlockPosition(0), 16);
        EXPECT_EQ(file.GetSize(), 46);
        // With a fixed last block the appended block 1 goes before block 0, at 16, and pushes
        // block 0 to 26. Without one it goes after block 0, at 46.
        EXPECT_EQ(manager.AppendBlock(10), 1);
        EXPECT_EQ(manager.GetBlockPosition(1), fixed ? 16 : 46);
        EXPECT_EQ(manager.GetBlockPosition(0), fixed ? 26 : 16);
        EXPECT_EQ(manager.GetBlockCount(), 2);
    }
}

TEST_F(BlockFile, ImmediateChangesMoveTheBytesAtOnce) {
    Open(false);
    int64_t size = MFile->GetSize();
    // The new ID is one above the highest, 4. The block takes block 0's old place at 616, and
    // block 0 moves to 656.
    int32_t id = MManager->InsertBlock(int64_t(40));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(MManager->GetBlockPosition(4), 16 + 600);
    ASSERT_TRUE(MFile->Write(MManager->GetBlockPosition(4), MExpected[4] = Content(4, 40)));
    // A block inserted before block 2 takes its position 116; the file grows 40 + 7 = 47 bytes.
    EXPECT_EQ(MManager->InsertBlock(2, 7), 5);
    ASSERT_TRUE(MFile->Write(MManager->GetBlockPosition(5), MExpected[5] = Content(5, 7)));
    EXPECT_EQ(MManager->GetBlockPosition(5), 116);
    EXPECT_EQ(MFile->GetSize(), size + 47);
    ExpectBlocks();

    // Growing block 1 from 100 to 130 keeps its first 100 bytes and shrinking block 3 to 120 keeps
    // its first 120, so only 100-byte prefixes are compared.
    ASSERT_TRUE(MManager->ResizeBlock(1, 130));
    MExpected[1] = Content(1, 100);
    ASSERT_TRUE(MManager->ResizeBlock(3, 120));
    MExpected[3] = Content(3, 120);
    ExpectBlocks(100);
    EXPECT_EQ(MManager->GetBlockInfo(3).GetSize(), 120);

    // After both deletions the file is compact: header plus blocks 1, 3, 4 and 0, or 16 + 130 +
    // 120 + 40 + 50 = 356.
    MManager->DeleteBlock(5);
    MExpected.erase(5);
    MManager->DeleteBlock(2);
    MExpected.erase(2);
    ExpectBlocks(100);
    EXPECT_EQ(MFile->GetSize(), DataEnd());
    EXPECT_EQ(MFile->GetSize(), 16 + 130 + 120 + 40 + 50);
    // The highest ID is free again once its block is gone.
    MManager->DeleteBlock(4);
    EXPECT_EQ(MManager->InsertBlock(int64_t(1)), 4);
}

TEST_F(BlockFile, UpdateInsertingBeforeTheLastBlockCopiesNothing) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeping block 0" : "block 0 rewritten by its owner");
        Open(keep);
        int64_t size = MFile->GetSize();
        TCopyCounter counter;
        MManager->BeginUpdate();
        std::vector<int32_t> ids;
        // Both new IDs come back in list order. InsertBlock(30) also goes before block 0, whose
        // pending position becomes 616 + 10 + 20 + 30 = 676.
        ASSERT_TRUE(MManager->InsertBlocks(0, {10, 20}, ids));
        EXPECT_EQ(ids, (std::vector<int32_t>{4, 5}));
        EXPECT_EQ(MManager->InsertBlock(int64_t(30)), 6);
        EXPECT_EQ(MManager->GetBlockPosition(0), 616 + 60);
        MManager->EndUpdate();
        // The new blocks fill block 0's old place, so the only bytes to move are block 0's: one
        // copy when they are kept, none when not.
        EXPECT_EQ(counter.Copies(), keep ? 1 : 0);
        EXPECT_EQ(MFile->GetSize(), size + 60);
        EXPECT_EQ(MManager->GetBlockPosition(4), 616);
        EXPECT_EQ(MManager->GetBlockPosition(5), 626);
        EXPECT_EQ(MManager->GetBlockPosition(6), 646);
        // Block 0's bytes are compared only when kept, then dropped from the expectations for both
        // cases.
        if (keep) {
            EXPECT_EQ(Block(0), MExpected[0]);
        }
        MExpected.erase(0);
        ExpectBlocks();
    }
}

TEST_F(BlockFile, UpdateDeletingMovesTheRestWithOneCopy) {
    Open(false);
    int64_t size = MFile->GetSize();
    TCopyCounter counter;
    MManager->BeginUpdate();
    // The count drops to 3 at once, while the bytes move only at EndUpdate: one copy, a file 100
    // bytes shorter and block 2 at 16.
    MManager->DeleteBlock(1);
    EXPECT_EQ(MManager->GetBlockCount(), 3);
    MManager->EndUpdate();
    EXPECT_EQ(counter.Copies(), 1);
    EXPECT_EQ(MFile->GetSize(), size - 100);
    EXPECT_EQ(MManager->GetBlockCount(), 3);
    MExpected.erase(1);
    MExpected.erase(0);
    ExpectBlocks();
    EXPECT_EQ(MManager->GetBlockPosition(2), 16);
}

TEST_F(BlockFile, UpdateGrowingMovesTheFollowingBlocksUpWithOneCopy) {
    Open(false);
    int64_t size = MFile->GetSize();
    TCopyCounter counter;
    MManager->BeginUpdate();
    // Blocks 2 and 3 move up 50 in a single copy, so block 2 starts at 116 + 50 = 166.
    ASSERT_TRUE(MManager->ResizeBlock(1, 150));
    MManager->EndUpdate();
    EXPECT_EQ(counter.Copies(), 1);
    EXPECT_EQ(MFile->GetSize(), size + 50);
    MExpected.erase(0);
    ExpectBlocks(100);
    EXPECT_EQ(MManager->GetBlockPosition(2), 166);
}

TEST_F(BlockFile, UpdateShrinkingKeepsTheFirstBytes) {
    // Block 0 is kept, so its 50 bytes are checked too after the file shrinks by 200 - 120 = 80.
    Open(true);
    int64_t size = MFile->GetSize();
    MManager->BeginUpdate();
    ASSERT_TRUE(MManager->ResizeBlock(2, 120));
    MManager->EndUpdate();
    EXPECT_EQ(MFile->GetSize(), size - 80);
    MExpected[2] = MExpected[2].substr(0, 120);
    ExpectBlocks();
}

TEST_F(BlockFile, UpdateShrinkAndGrowThatCancelOut) {
    Open(false);
    int64_t size = MFile->GetSize();
    TCopyCounter counter;
    MManager->BeginUpdate();
    ASSERT_TRUE(MManager->ResizeBlock(1, 60));
    ASSERT_TRUE(MManager->ResizeBlock(2, 240));
    // 16 + 60 + 240 = 316, so block 3 does not move. Only block 2 moves down from 116 to 76, in
    // one copy, and the file keeps its size.
    EXPECT_EQ(MManager->GetBlockPosition(3), 316);
    MManager->EndUpdate();
    EXPECT_EQ(counter.Copies(), 1);
    EXPECT_EQ(MFile->GetSize(), size);
    MExpected[1] = MExpected[1].substr(0, 60);
    MExpected.erase(0);
    // Block 2 has only its 200 old bytes defined, hence the 200-byte comparison.
    ExpectBlocks(200);
    EXPECT_EQ(MManager->GetBlockPosition(2), 76);
}

TEST_F(BlockFile, UpdateOfUnchangedSizesDoesNothing) {
    Open(false);
    int64_t size = MFile->GetSize();
    MManager->BeginUpdate();
    // Sizes equal to the current ones leave the records unchanged, so the commit touches nothing
    // and even block 0 is intact.
    ASSERT_TRUE(MManager->ResizeBlock(2, 200));
    ASSERT_TRUE(MManager->ResizeBlocks({1, 3}, {100, 300}));
    EXPECT_FALSE(MManager->GetBlockInfo(2).IsChanged());
    MManager->EndUpdate();
    EXPECT_EQ(MFile->GetSize(), size);
    ExpectBlocks();
}

TEST_F(BlockFile, BatchOperationsInOneUpdate) {
    // Layout: 1 at 16, 2 at 116, 3 at 316, 4 at 616, 5 at 666, 0 at 736, ending at 776; block 0 is
    // kept.
    Open(true, {{1, 100}, {2, 200}, {3, 300}, {4, 50}, {5, 70}, {0, 40}});
    MManager->BeginUpdate();
    MManager->DeleteBlocks({4, 2});
    EXPECT_EQ(MManager->GetBlockCount(), 4);
    // ID 5 appears twice, and the later size, 90, is the one that stays. Its first 70 bytes
    // survive the pending size 10, which is why the blocks are compared over 70 bytes.
    ASSERT_TRUE(MManager->ResizeBlocks({5, 1, 5}, {10, 130, 90}));
    std::vector<int32_t> ids;
    // New blocks 6 and 7, of 5 and 6 bytes, go before block 3. The final order is 1, 6, 7, 3, 5,
    // 0, with block 3 at 16 + 130 + 11 and the end at 587.
    ASSERT_TRUE(MManager->InsertBlocks(3, {5, 6}, ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(MManager->GetBlockCount(), 6);
    MManager->EndUpdate();
    MExpected.erase(2);
    MExpected.erase(4);
    MExpected[1] = Content(1, 100);
    ExpectBlocks(70);
    EXPECT_EQ(MManager->GetBlockInfo(5).GetSize(), 90);
    EXPECT_EQ(MManager->GetBlockPosition(6), 16 + 130);
    EXPECT_EQ(MManager->GetBlockPosition(3), 16 + 130 + 11);
    EXPECT_EQ(MFile->GetSize(), 16 + 130 + 11 + 300 + 90 + 40);
    EXPECT_EQ(MFile->GetSize(), DataEnd());
}

TEST_F(BlockFile, UpdatesNestAndLockTheFile) {
    Open(false);
    MManager->BeginUpdate();
    MManager->BeginUpdate();
    ASSERT_TRUE(MManager->ResizeBlock(1, 101));
    // The inner EndUpdate only lowers the nesting. The update stays open, and the file refuses
    // reads and writes until the outer EndUpdate commits.
    MManager->EndUpdate();
    EXPECT_TRUE(MManager->IsUpdating());
    EXPECT_THROW(MFile->ReadString(0, 1), EFileError);
    EXPECT_THROW(MFile->Write(0, "x"), EFileError);
    MManager->EndUpdate();
    EXPECT_FALSE(MManager->IsUpdating());
    EXPECT_EQ(MManager->GetBlockInfo(1).GetSize(), 101);
    EXPECT_EQ(MFile->ReadString(0, 16), Header);

    MManager->BeginUpdate();
    MManager->BeginUpdate();
    // One CancelUpdate closes both nesting levels, so any further EndUpdate or CancelUpdate is
    // refused.
    MManager->CancelUpdate();
    EXPECT_FALSE(MManager->IsUpdating());
    EXPECT_EQ(BlockManagerMessage([&] { MManager->EndUpdate(); }),
              "EndUpdate called with no matching call to BeginUpdate.");
    EXPECT_EQ(BlockManagerMessage([&] { MManager->CancelUpdate(); }), "CancelUpdate called with no call to BeginUpdate.");
}

TEST_F(BlockFile, CancelLeavesBlocksAndFileAsBefore) {
    Open(false);
    int64_t size = MFile->GetSize();
    TBlockInfoTable before = *MManager->GetBlockInfoTable();
    MManager->BeginUpdate();
    // The 500-byte insert takes room at once, which makes the file larger mid-update. Cancelling
    // restores the table, the file size and the bytes, and ID 4 is free again.
    MManager->InsertBlock(int64_t(500));
    MManager->InsertBlock(1, 20);
    MManager->DeleteBlock(2);
    MManager->DeleteBlocks({3});
    ASSERT_TRUE(MManager->ResizeBlock(1, 400));
    ASSERT_TRUE(MManager->ResizeBlocks({0}, {10}));
    EXPECT_GT(MFile->GetSize(), size);
    MManager->CancelUpdate();
    const TBlockInfoTable& after = *MManager->GetBlockInfoTable();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].GetID(), before[i].GetID());
        EXPECT_EQ(after[i].GetPosition(), before[i].GetPosition());
        EXPECT_EQ(after[i].GetSize(), before[i].GetSize());
        EXPECT_FALSE(after[i].IsChanged());
        EXPECT_FALSE(after[i].IsDeleted());
    }
    EXPECT_EQ(MFile->GetSize(), size);
    ExpectBlocks();
    EXPECT_EQ(MManager->InsertBlock(int64_t(1)), 4);
}

TEST_F(BlockFile, DestroyingTheManagerCancelsItsUpdate) {
    Open(false);
    int64_t size = MFile->GetSize();
    MManager->BeginUpdate();
    MManager->InsertBlock(int64_t(500));
    // Only the manager is destroyed; MFile stays open, and the destructor's cancel brings the file
    // back to its size.
    MManager.reset();
    EXPECT_EQ(MFile->GetSize(), size);
    EXPECT_EQ(MFile->ReadString(0, 16), Header);
}

TEST_F(BlockFile, FailingToGrowLeavesTheUpdateUnchanged) {
    Open(false);
    int64_t size = MFile->GetSize();
    MManager->BeginUpdate();
    MManager->DeleteBlock(2); // the file keeps its size until the commit
    // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of ending
    // the process. The limit leaves 100 bytes of growth.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(size + 100);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TBlockInfo before = MManager->GetBlockInfo(3);
    // Each refused growth returns -1 or false, and InsertBlocks clears ids. No record is changed.
    EXPECT_EQ(MManager->InsertBlock(int64_t(500)), -1);
    std::vector<int32_t> ids{99};
    EXPECT_FALSE(MManager->InsertBlocks(1, {200, 200}, ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(MManager->ResizeBlock(1, 1000));
    EXPECT_FALSE(MManager->ResizeBlocks({1, 3}, {1000, 10}));
    EXPECT_EQ(MManager->GetBlockInfo(3).GetSize(), before.GetSize());
    EXPECT_EQ(MManager->GetBlockInfo(1).GetSize(), 100);
    EXPECT_EQ(MManager->GetBlockCount(), 3);
    // Room freed by the deletion is used before the file grows.
    EXPECT_EQ(MManager->InsertBlock(int64_t(150)), 4);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The file-size limit and the signal handler apply to the whole process, so both are put back
    // before the test goes on.
    std::signal(SIGXFSZ, previous);
    // Cancelling drops the deletion and the new block 4 alike.
    MManager->CancelUpdate();
    EXPECT_EQ(MFile->GetSize(), size);
    ExpectBlocks();
}

TEST_F(BlockFile, ErrorMessages) {
    Open(false);
    for (auto missing : std::vector<std::function<void()>>{
             [&] { MManager->DeleteBlock(9); }, [&] { MManager->ResizeBlock(9, 5); },
             [&] { MManager->GetBlockInfo(9); }, [&] { MManager->GetBlockPosition(9); }})
        EXPECT_EQ(BlockManagerMessage(missing), "Doesn't contain block with ID=9.");
    // Sizes below 1 are refused. An InsertBlocks list with one zero size is refused whole.
    EXPECT_EQ(BlockManagerMessage([&] { MManager->InsertBlock(int64_t(0)); }), "Size(0) out of bounds.");
    EXPECT_EQ(BlockManagerMessage([&] { MManager->ResizeBlock(1, -4); }), "Size(-4) out of bounds.");
    std::vector<int32_t> ids;
    EXPECT_EQ(BlockManagerMessage([&] { MManager->InsertBlocks(1, {5, 0}, ids); }), "Size(0) out of bounds.");

    MManager->BeginUpdate();
    MManager->DeleteBlock(2);
    // A second deletion of the same block gets its own message.
    EXPECT_EQ(BlockManagerMessage([&] { MManager->DeleteBlock(2); }), "The block with ID=2 has already been deleted.");
    // A list naming a missing ID is refused whole, so block 3 is still live afterwards.
    EXPECT_EQ(BlockManagerMessage([&] { MManager->DeleteBlocks({3, 7}); }), "Doesn't contain block with ID=7.");
    EXPECT_EQ(BlockManagerMessage([&] { MManager->DeleteBlocks({3, 17}); }), "Doesn't contain block with ID=17.");
    EXPECT_EQ(BlockManagerMessage([&] { MManager->ResizeBlocks({1, 8}, {5, 5}); }), "Doesn't contain block with ID=8.");
    EXPECT_EQ(BlockManagerMessage([&] { MManager->ResizeBlocks({1, 3}, {5, 0}); }), "Size(0) out of bounds.");
    // None of the refused calls changed anything.
    EXPECT_FALSE(MManager->GetBlockInfo(3).IsDeleted());
    EXPECT_EQ(MManager->GetBlockInfo(1).GetSize(), 100);
    EXPECT_EQ(MManager->GetBlockCount(), 3);
    MManager->EndUpdate();
    MExpected.erase(2);
    MExpected.erase(0);
    ExpectBlocks();
}

TEST_F(BlockFile, BrokenPreconditions) {
    struct TCase {
        std::function<void(TBlockManager&)> Call;
        std::string Condition;
    };
    // The list forms DeleteBlocks and ResizeBlocks need an open update, while the single forms do
    // not. Block 0 can never be deleted. An unknown or negative BeforeID of InsertBlock fails a
    // check rather than throwing as other unknown IDs do.
    const TCase cases[] = {
        {[](TBlockManager& m) { m.DeleteBlock(0); }, "ID!=0"},
        {[](TBlockManager& m) { m.DeleteBlocks({2}); }, "IsUpdating()"},
        {[](TBlockManager& m) { m.ResizeBlocks({2}, {3}); }, "IsUpdating()"},
        {[](TBlockManager& m) { m.BeginUpdate(); m.DeleteBlocks({2, 0}); }, "SortedIDList[0]>0"},
        {[](TBlockManager& m) { m.BeginUpdate(); m.ResizeBlocks({2}, {3, 4}); }, "IDList.size()==NewSizes.size()"},
        {[](TBlockManager& m) { m.BeginUpdate(); m.DeleteBlock(2); m.ResizeBlock(2, 3); }, "!BlockInfo.IsDeleted()"},
        {[](TBlockManager& m) { m.BeginUpdate(); m.DeleteBlock(2); m.InsertBlock(2, 3); }, "!i->IsDeleted()"},
        {[](TBlockManager& m) { m.BeginUpdate(); (void)m.GetBlockInfoTable(); }, "!IsUpdating()"},
        {[](TBlockManager& m) { m.InsertBlock(8, 3); }, "i!=MBlockInfoTable->end()"},
        {[](TBlockManager& m) { m.InsertBlock(-1, 3); }, "BeforeID>=0"},
    };
    TCatchFailedChecks checks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Condition);
        // Each case starts from a fresh file. Destroying the manager afterwards cancels any update
        // the case opened.
        Open(false);
        EXPECT_TRUE(FailedCheckText([&] { c.Call(*MManager); }).ends_with(", " + c.Condition));
        MManager.reset();
    }
}

TEST_F(BlockFile, AppendingWithoutAFixedLastBlockStaysInsideTheCompactEnd) {
    // Without a fixed last block, block 0 is an ordinary first block at 16.
    Open(false, {{0, 100}, {1, 200}, {2, 300}}, false);
    MManager->BeginUpdate();
    MManager->DeleteBlock(1);
    int32_t id = MManager->InsertBlock(int64_t(50));
    MManager->EndUpdate();
    // The new block lands after block 2 once the gap is closed, at 16 + 100 + 300 = 416, not in
    // block 1's old place; the file is 466 bytes.
    EXPECT_EQ(MManager->GetBlockPosition(id), 16 + 100 + 300);
    EXPECT_EQ(MFile->GetSize(), 16 + 100 + 300 + 50);
    MExpected.erase(1);
    ExpectBlocks();
}

// Random updates against a model of the blocks' bytes.
TEST(BlockManagerModel, RandomUpdatesKeepEveryBlocksBytes) {
    // The fixed seed makes every round reproducible.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        bool keep = round % 2 == 0;
        TTempFolder folder;
        TFile file(folder.Write("blocks.dat", Header), READ_WRITE, SHARE_NONE);
        // A fixed-last-block manager over a header-only file; whether block 0's bytes are kept
        // alternates by round.
        TBlockManager manager(&file, true, keep);
        std::map<int32_t, std::string> model;
        // Writes fresh bytes of the block's current size at its current place and records them as
        // the model's bytes for that ID.
        auto fill = [&](int32_t id) {
            TBlockInfo info = manager.GetBlockInfo(id);
            model[id] = Content(static_cast<int>(random() % 1000), info.GetSize());
            ASSERT_TRUE(file.Write(info.GetPosition(), model[id]));
        };
        // The first insert becomes block 0, kept small at 1 to 64 bytes.
        fill(manager.InsertBlock(int64_t(1 + random() % 64)));
        for (int i = 0; i < 12; ++i)
            fill(manager.InsertBlock(int64_t(1 + random() % 5000)));
        for (int step = 0; step < 4; ++step) {
            manager.BeginUpdate();
            std::vector<int32_t> fresh;
            for (int op = 0; op < 8; ++op) {
                std::vector<int32_t> ids;
                // Block 0 cannot be deleted and deleted blocks cannot be touched, so both are left
                // out; when nothing is left, an insert is forced.
                for (const auto& [id, bytes] : model)
                    if (id != 0 && !manager.GetBlockInfo(id).IsDeleted())
                        ids.push_back(id);
                int kind = static_cast<int>(random() % 5);
                if (kind == 0 || ids.empty()) {
                    // Half the inserts go before block 0, the rest before a live block. New blocks
                    // enter the model only when filled after the commit.
                    int32_t before = ids.empty() || random() % 2 ? 0 : ids[random() % ids.size()];
                    fresh.push_back(manager.InsertBlock(before, int64_t(1 + random() % 3000)));
                } else if (kind == 1) {
                    int32_t id = ids[random() % ids.size()];
                    manager.DeleteBlock(id);
                    model.erase(id);
                } else if (kind == 2) {
                    // A third of single resizes target block 0.
                    int32_t id = random() % 3 ? ids[random() % ids.size()] : 0;
                    int64_t size = 1 + random() % 6000;
                    ASSERT_TRUE(manager.ResizeBlock(id, size));
                    // Only the first min(old, new) bytes are certain after a resize, so the model
                    // is cut to that and growth stays unchecked.
                    model[id].resize(std::min<std::size_t>(model[id].size(), size));
                } else if (kind == 3) {
                    // A pair that drew the same ID twice is cut to one entry.
                    std::vector<int32_t> some{ids[random() % ids.size()], ids[random() % ids.size()]};
                    if (some[0] == some[1])
                        some.pop_back();
                    std::vector<int64_t> sizes;
                    for (int32_t id : some) {
                        sizes.push_back(1 + random() % 6000);
                        model[id].resize(std::min<std::size_t>(model[id].size(), sizes.back()));
                    }
                    ASSERT_TRUE(manager.ResizeBlocks(some, sizes));
                } else {
                    std::vector<int32_t> some{ids[random() % ids.size()]};
                    manager.DeleteBlocks(some);
                    model.erase(some[0]);
                }
            }
            manager.EndUpdate();
            if (!keep)
                model.erase(0); // its owner rewrites it
            // After each commit the file is compact: 16 header bytes plus every block's size.
            int64_t total = 16;
            for (const TBlockInfo& b : *manager.GetBlockInfoTable())
                total += b.GetSize();
            ASSERT_EQ(file.GetSize(), total);
            // Each model block keeps its bytes as a prefix at its new position; when block 0 is
            // not kept, it was dropped above and is refilled by the loop that follows.
            for (const auto& [id, bytes] : model) {
                TBlockInfo info = manager.GetBlockInfo(id);
                ASSERT_EQ(file.ReadString(info.GetPosition(), static_cast<int64_t>(bytes.size())), bytes)
                    << "block " << id;
            }
            // New blocks get their bytes after the commit.
            for (const TBlockInfo& b : TBlockInfoTable(*manager.GetBlockInfoTable()))
                if (model.count(b.GetID()) == 0)
                    fill(b.GetID());
            // No commit may have written over the header.
            EXPECT_EQ(file.ReadString(0, 16), Header);
        }
    }
}

} // namespace
