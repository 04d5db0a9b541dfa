#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Exceptions.h"
#include "foundation/File.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace FileUtils {

DECLARE_EXCEPTION(EBlockManagerError);

// One record of a block table: a block's ID, its committed size and position, and
// the pending size and position an open update has given it.
class TBlockInfo {
public:
    // A search key: size 1 at position 0.
    explicit TBlockInfo(int32_t ID);
    // A committed record.
    TBlockInfo(int32_t ID, int64_t Position, int64_t Size);

    int32_t GetID() const { return MID; }
    // The current values: the pending ones while the record is changed.
    int64_t GetSize() const { return MChanged ? MNewSize : MSize; }
    int64_t GetPosition() const { return MChanged ? MNewPosition : MPosition; }
    int64_t GetCommittedSize() const { return MSize; }
    int64_t GetCommittedPosition() const { return MPosition; }
    int64_t GetNewSize() const;
    int64_t GetNewPosition() const;

    void SetSize(int64_t Size);
    void SetPosition(int64_t Position);
    // The first pending value also copies the committed value of the other field.
    void SetNewSize(int64_t Size);
    void SetNewPosition(int64_t Position);

    void ClearChanged() { MChanged = false; }
    void SetDeleted() { MDeleted = true; }
    void ClearDeleted() { MDeleted = false; }
    bool IsChanged() const { return MChanged; }
    bool IsDeleted() const { return MDeleted; }

    bool operator<(const TBlockInfo& other) const { return MID < other.MID; }

private:
    int32_t MID;
    int64_t MSize;
    int64_t MPosition;
    int64_t MNewSize = 0;
    int64_t MNewPosition = 0;
    bool MChanged = false;
    bool MDeleted = false;
};

// Block records sorted by ascending ID, no ID twice.
using TBlockInfoTable = std::vector<TBlockInfo>;

// Variable-size blocks addressed by ID inside one file. The owner of the file keeps
// the block table in its own format, hands it to the manager and writes it back
// after every update. Outside an update every change acts on the file at once;
// between BeginUpdate and the outermost EndUpdate changes are only recorded, the
// file is locked against everyone else, and EndUpdate moves all bytes in one pass.
// CancelUpdate, or a failure the owner answers with CancelUpdate, leaves the blocks
// as they were at BeginUpdate.
//
// With a fixed last block, block 0 is always the last block of the file and new
// blocks without a named neighbour go in front of it; with KeepLastBlockData
// clear, its bytes are not copied when it moves (its owner rewrites it).
class TBlockManager : public TCopyProtected {
public:
    TBlockManager(TFile* File, bool FixedLastBlock, bool KeepLastBlockData);
    // Takes over the table at once (also when its check fails and this throws).
    TBlockManager(TFile* File, TBlockInfoTable* BlockInfoTable, bool FixedLastBlock, bool KeepLastBlockData);
    // Cancels an open update.
    ~TBlockManager() override;

    // The new block's ID, or -1 when the file cannot grow.
    int32_t InsertBlock(int64_t Size);
    int32_t InsertBlock(int32_t BeforeID, int64_t Size);
    // InsertBlock(Size): at the end of the data (in front of block 0 with a fixed last block).
    int32_t AppendBlock(int64_t Size) { return InsertBlock(Size); }
    // One run of new blocks in front of BeforeID; their IDs, in the order of Sizes, go to IDs.
    bool InsertBlocks(int32_t BeforeID, const std::vector<int64_t>& Sizes, std::vector<int32_t>& IDs);
    void DeleteBlock(int32_t ID);
    // Only inside an update.
    void DeleteBlocks(const std::vector<int32_t>& IDList);
    // False when the file cannot grow.
    bool ResizeBlock(int32_t ID, int64_t NewSize);
    // Only inside an update.
    bool ResizeBlocks(const std::vector<int32_t>& IDList, const std::vector<int64_t>& NewSizes);

    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();
    bool IsUpdating() const;

    int32_t GetBlockCount() const;
    TBlockInfo GetBlockInfo(int32_t ID) const;
    int64_t GetBlockPosition(int32_t ID) const;
    // Only outside an update; still owned by the manager.
    TBlockInfoTable* GetBlockInfoTable();

private:
    class TBlockManagerImpl;
    std::unique_ptr<TBlockManagerImpl> MImpl;
};

} // namespace FileUtils
