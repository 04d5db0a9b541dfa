/*
 * Keeps a table of blocks (ID, position, size) that lie in a file, and inserts, deletes and
 * resizes them. Outside an update, each change is made on the file at once, bytes being inserted
 * or erased, and later blocks' positions shift with it. Between the first BeginUpdate and the
 * matching EndUpdate, changes are only recorded: new positions and sizes, deletion marks, and MEnd
 * as the end of the final layout, with the file only grown for room. The commit then copies moved
 * blocks' bytes, drops deleted records and cuts the file to MEnd, while CancelUpdate throws the
 * records away. With a fixed last block, block 0 must lie after every other block, and a change to
 * it alone takes a short commit.
 */
#include "foundation/BlockManager.h"

#include "foundation/Shell.h"
#include "foundation/Tracker.h"

#include <algorithm>
#include <map>
#include <string>

// A broken precondition, reported with the condition's own text.
#define BLOCK_ASSERT(condition, text)                \
    do {                                             \
        if (!(condition))                            \
            ::_assert((text), __FILE__, __LINE__);   \
    } while (0)

namespace FileUtils {

// ---------------------------------------------------------------------------
// TBlockInfo

TBlockInfo::TBlockInfo(int32_t ID) : MID(ID), MSize(1), MPosition(0) { BLOCK_ASSERT(ID >= 0, "ID>=0"); }

// Every block holds at least one byte and starts at or after the file's beginning; each setter
// below asserts the same ranges.
TBlockInfo::TBlockInfo(int32_t ID, int64_t Position, int64_t Size) : MID(ID), MSize(Size), MPosition(Position) {
    BLOCK_ASSERT(ID >= 0, "ID>=0");
    BLOCK_ASSERT(Size >= 1, "Size>=1");
    BLOCK_ASSERT(Position >= 0, "Position>=0");
}

int64_t TBlockInfo::GetNewSize() const {
    BLOCK_ASSERT(MChanged, "MChanged");
    return MNewSize;
}

int64_t TBlockInfo::GetNewPosition() const {
    BLOCK_ASSERT(MChanged, "MChanged");
    return MNewPosition;
}

void TBlockInfo::SetSize(int64_t Size) {
    BLOCK_ASSERT(Size >= 1, "Size>=1");
    MSize = Size;
}

void TBlockInfo::SetPosition(int64_t Position) {
    BLOCK_ASSERT(Position >= 0, "Position>=0");
    MPosition = Position;
}

void TBlockInfo::SetNewSize(int64_t Size) {
    BLOCK_ASSERT(Size >= 1, "Size>=1");
    // On the first change, the current position is copied into the new one, so that GetNewSize and
    // GetNewPosition are both valid afterwards. SetNewPosition does the same for the size.
    if (!MChanged) {
        MNewPosition = MPosition;
        MChanged = true;
    }
    MNewSize = Size;
}

void TBlockInfo::SetNewPosition(int64_t Position) {
    BLOCK_ASSERT(Position >= 0, "Position>=0");
    if (!MChanged) {
        MNewSize = MSize;
        MChanged = true;
    }
    MNewPosition = Position;
}

// ---------------------------------------------------------------------------
// TBlockManagerImpl

namespace {

// Blocks whose current position is at or after Position move by Increment.
struct TIncPosInfo {
    int64_t Position;
    int64_t Increment;
    // Ordered by position, for the sort and the upper_bound in Apply.
    bool operator<(const TIncPosInfo& other) const { return Position < other.Position; }
};
using TIncPosInfoList = std::vector<TIncPosInfo>;

// One planned move of bytes inside the file.
struct TCopyInfo {
    int64_t From;
    int64_t To;
    int64_t Length;
    // Ordered by source, so that copies are carried out in the order of their sources.
    bool operator<(const TCopyInfo& other) const { return From < other.From; }
};
using TCopyInfoList = std::vector<TCopyInfo>;

} // namespace

class TBlockManager::TBlockManagerImpl : public TCopyProtected {
public:
    TBlockManagerImpl(TFile* file, TBlockInfoTable* table, bool fixedLastBlock, bool keepLastBlockData)
        : MFile(file), MBlockInfoTable(table), MFixedLastBlock(fixedLastBlock), MKeepLastBlockData(keepLastBlockData) {}

    // The manager never deletes the file; only the table is owned here.
    TFile* MFile;
    std::unique_ptr<TBlockInfoTable> MBlockInfoTable;
    // Counts records marked deleted in the current update, which stay in the table until the
    // commit.
    int32_t MDeletedCount = 0;
    // When true, block 0 (the front of the table) lies after every other block, and new blocks go
    // before it.
    bool MFixedLastBlock;
    // Tells the commit whether block 0's bytes are copied when it moves, or left for its owner to
    // rewrite.
    bool MKeepLastBlockData;
    // Stays true while the only change in an update is to block 0, or insertions before it, which
    // lets Commit take CommitFastPath.
    bool MOnlyLastBlockChanged = true;
    bool MChangesPending = false;
    // The file size at the outermost BeginUpdate. A commit or cancel cuts the file back to it, or
    // to MEnd, when the file has grown past it.
    int64_t MStartSize = 0;
    int64_t MEnd = 0;
    // The first ID handed out in the current update, or -1. NeedsMove and CancelUpdate rely on new
    // IDs being the highest.
    int32_t MFirstNewID = -1;
    // Nesting depth of BeginUpdate; only the outermost EndUpdate commits.
    int32_t MUpdateCount = 0;
    // The key of the file lock taken for the update, which is needed to unlock the file.
    int32_t MLockKey = 0;

    [[noreturn]] static void InvalidOp(const std::string& message);
    [[noreturn]] static void MissingBlock(int32_t ID) {
        InvalidOp("Doesn't contain block with ID=" + std::to_string(ID) + ".");
    }
    static void CheckSize(int64_t size) {
        if (size < 1)
            InvalidOp("Size(" + std::to_string(size) + ") out of bounds.");
    }

    bool IsUpdating() const { return MUpdateCount > 0; }

    void CheckTable();
    TBlockInfoTable::iterator Find(int32_t ID);
    TBlockInfo& Existing(int32_t ID);
    // The table is sorted by ID, so the back holds the highest one. An ID erased from the end of
    // the table outside an update is handed out again.
    int32_t NewID() const { return Table().empty() ? 0 : Table().back().GetID() + 1; }
    TBlockInfoTable& Table() const { return *MBlockInfoTable; }
    int64_t PositionBefore(int32_t beforeID);
    int64_t AppendPosition() const;
    bool MakeRoom(int64_t growth);
    void Move(TBlockInfo& block, int64_t increment);
    void Shift(int64_t position, int64_t increment);
    void Apply(TIncPosInfoList boundaries);
    bool Insert(int64_t position, bool beforeLastBlock, const std::vector<int64_t>& sizes, std::vector<int32_t>* ids);

    void Commit();
    void CommitFastPath();
    void CommitGeneral();
    bool NeedsMove(const TBlockInfo& block, bool isFirst) const;
    void CarryOut(const TCopyInfo& move) { MFile->Copy(move.From, move.To, move.Length); }
};

void TBlockManager::TBlockManagerImpl::InvalidOp(const std::string& message) {
    TRACK("TBlockManagerImpl::InvalidOp");
    throw EBlockManagerError(EXCEPTION_INFO("TBlockManagerImpl::InvalidOp", message));
}

void TBlockManager::TBlockManagerImpl::CheckTable() {
    // The table must be sorted by strictly rising ID. Each block must fit in the file and, with a
    // fixed last block, must start before block 0.
    if (Table().empty())
        return;
    const int64_t fileSize = MFile->GetSize();
    const int64_t lastBlockPosition = Table().front().GetPosition();
    for (std::size_t i = 0; i < Table().size(); ++i) {
        const TBlockInfo& BlockInfo = Table()[i];
        BLOCK_ASSERT(!BlockInfo.IsDeleted(), "!BlockInfo.IsDeleted()");
        if (i > 0 && BlockInfo.GetID() == Table()[i - 1].GetID())
            InvalidOp("Duplicating entries, ID=" + std::to_string(BlockInfo.GetID()) + ".");
        if (i > 0 && BlockInfo.GetID() < Table()[i - 1].GetID())
            InvalidOp("BlockInfoTable has not been sorted.");
        // Written as position > size of file minus block size rather than position + size > file
        // size, so the sum cannot overflow.
        if (BlockInfo.GetPosition() > fileSize - BlockInfo.GetSize())
            InvalidOp("Position(" + std::to_string(BlockInfo.GetPosition()) + ") or Size(" +
                      std::to_string(BlockInfo.GetSize()) + ") is out of bounds.");
        if (MFixedLastBlock && i > 0 && BlockInfo.GetPosition() >= lastBlockPosition)
            InvalidOp("Block 0 was not the last block in the file. Violating block ID=" +
                      std::to_string(BlockInfo.GetID()) + ".");
    }
}

TBlockInfoTable::iterator TBlockManager::TBlockManagerImpl::Find(int32_t ID) {
    // IDs are handed out one after the other, so in a table without gaps block
    // ID sits at index ID: one look instead of a search through millions of
    // blocks (a study holds a block per text of every case).
    if (ID >= 0 && static_cast<std::size_t>(ID) < Table().size() && Table()[static_cast<std::size_t>(ID)].GetID() == ID)
        return Table().begin() + ID;
    // After a block is erased outside an update, later IDs no longer match their index. For
    // example, once block 3 is gone, Table()[5] holds ID 6, so the search by ID takes over.
    auto i = std::lower_bound(Table().begin(), Table().end(), ID,
                              [](const TBlockInfo& block, int32_t key) { return block.GetID() < key; });
    return (i != Table().end() && i->GetID() == ID) ? i : Table().end();
}

TBlockInfo& TBlockManager::TBlockManagerImpl::Existing(int32_t ID) {
    auto i = Find(ID);
    if (i == Table().end())
        MissingBlock(ID);
    return *i;
}

int64_t TBlockManager::TBlockManagerImpl::PositionBefore(int32_t beforeID) {
    auto i = Find(beforeID);
    BLOCK_ASSERT(i != Table().end(), "i!=MBlockInfoTable->end()");
    BLOCK_ASSERT(!i->IsDeleted(), "!i->IsDeleted()");
    return i->GetPosition();
}

// Where a block goes that is appended at the end: inside an update the end of the
// final layout, which deletions earlier in the update may have brought below the
// file's size.
int64_t TBlockManager::TBlockManagerImpl::AppendPosition() const {
    return IsUpdating() ? MEnd : MFile->GetSize();
}

// MEnd has just grown by growth: the file grows to it when it is shorter. On
// failure the growth is taken back out of MEnd.
bool TBlockManager::TBlockManagerImpl::MakeRoom(int64_t growth) {
    // Nothing is done when the final layout is no longer than the file was at the update's start,
    // or when the file already reaches MEnd.
    if (MEnd <= MStartSize || MFile->GetSize() >= MEnd)
        return true;
    bool grown = false;
    // The file is locked during the update, so the lock is released for SetSize and taken again
    // whether it succeeds, fails or throws; MLockKey holds the new key.
    MFile->Unlock(MLockKey);
    try {
        grown = MFile->SetSize(MEnd);
    } catch (...) {
        MLockKey = MFile->Lock();
        MEnd -= growth;
        throw;
    }
    MLockKey = MFile->Lock();
    if (!grown)
        MEnd -= growth;
    return grown;
}

void TBlockManager::TBlockManagerImpl::Move(TBlockInfo& block, int64_t increment) {
    // During an update, only the planned position changes. Outside one, the file's bytes have
    // already moved, so the recorded position changes at once.
    if (IsUpdating())
        block.SetNewPosition(block.GetPosition() + increment);
    else
        block.SetPosition(block.GetPosition() + increment);
}

void TBlockManager::TBlockManagerImpl::Shift(int64_t position, int64_t increment) {
    if (Table().empty())
        return;
    // With a fixed last block, a change exactly at block 0 moves that block alone. A change past
    // it leaves every block where it is.
    if (MFixedLastBlock) {
        TBlockInfo& lastBlock = Table().front();
        if (position == lastBlock.GetPosition()) {
            Move(lastBlock, increment);
            return;
        }
        if (position > lastBlock.GetPosition())
            return;
    }
    // Deleted records keep their place and are skipped.
    for (TBlockInfo& block : Table()) {
        if (!block.IsDeleted() && block.GetPosition() >= position)
            Move(block, increment);
    }
}

void TBlockManager::TBlockManagerImpl::Apply(TIncPosInfoList boundaries) {
    if (boundaries.empty())
        return;
    std::sort(boundaries.begin(), boundaries.end());
    // Each boundary becomes the sum of all increments at or before it. For example, {100,-10} and
    // {300,-20} become {100,-10} and {300,-30}: a block at 150 moves by -10, one at 300 by -30,
    // and one at 50 stays.
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        boundaries[i].Increment += boundaries[i - 1].Increment;
    for (TBlockInfo& block : Table()) {
        int64_t p = block.GetPosition();
        if (block.IsDeleted() || p < boundaries.front().Position)
            continue;
        // upper_bound finds the first boundary past p, so the one before it is the last boundary
        // at or before p.
        auto it = std::upper_bound(boundaries.begin(), boundaries.end(), TIncPosInfo{p, 0});
        BLOCK_ASSERT(it != boundaries.begin(), "it!=IncPosInfoList.begin()");
        Move(block, std::prev(it)->Increment);
    }
}

bool TBlockManager::TBlockManagerImpl::Insert(int64_t position, bool beforeLastBlock, const std::vector<int64_t>& sizes,
                                              std::vector<int32_t>* ids) {
    // Every size is checked before anything changes, so a bad size throws with the table and file
    // untouched.
    for (int64_t size : sizes)
        CheckSize(size);
    if (ids) {
        ids->clear();
        ids->reserve(sizes.size());
    }
    int64_t total = 0;
    for (int64_t size : sizes)
        total += size;

    if (!IsUpdating()) {
        // Outside an update, the bytes are inserted into the file at once; a failure changes
        // nothing.
        if (!MFile->Insert(position, total))
            return false;
        Shift(position, total);
    } else {
        // In an update, the room is only reserved at the file's end. A failed MakeRoom has already
        // taken the growth back out of MEnd.
        MEnd += total;
        if (!MakeRoom(total))
            return false;
        // The shift comes before the new records exist, so they are not moved by their own
        // insertion.
        Shift(position, total);
        if (MFirstNewID < 0)
            MFirstNewID = NewID();
        // Insertions before block 0 keep the fast commit; anywhere else, the general commit is
        // needed.
        if (!beforeLastBlock)
            MOnlyLastBlockChanged = false;
        MChangesPending = true;
    }
    int64_t blockPosition = position;
    // One growth for a million new blocks, not twenty copies of the table;
    // growing by at least half keeps one block at a time linear.
    const std::size_t needed = Table().size() + sizes.size();
    if (needed > Table().capacity())
        Table().reserve(std::max(needed, Table().capacity() + Table().capacity() / 2));
    // The new blocks take consecutive IDs and lie end to end from Position. For example, sizes
    // {10, 20} at position 100 become blocks at 100 and 110.
    for (int64_t size : sizes) {
        int32_t id = NewID();
        Table().emplace_back(id, blockPosition, size);
        blockPosition += size;
        if (ids)
            ids->push_back(id);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The commit of the outermost EndUpdate

bool TBlockManager::TBlockManagerImpl::NeedsMove(const TBlockInfo& block, bool isFirst) const {
    // Blocks created in this update have no bytes to copy.
    if (MFirstNewID != -1 && block.GetID() >= MFirstNewID)
        return false; // new in this update: no bytes yet
    if (isFirst && MFixedLastBlock && !MKeepLastBlockData)
        return false; // the owner rewrites its last block
    return true;
}

void TBlockManager::TBlockManagerImpl::CommitFastPath() {
    // Returns without doing anything when block 0 is unchanged.
    if (Table().empty() || !Table().front().IsChanged())
        return;
    TBlockInfo& lastBlock = Table().front();
    if (MKeepLastBlockData) {
        // Only the bytes both the old and new extents hold are copied; a grown block's added tail
        // is left for its owner.
        int64_t length = std::min(lastBlock.GetCommittedSize(), lastBlock.GetNewSize());
        MFile->Copy(lastBlock.GetCommittedPosition(), lastBlock.GetNewPosition(), length);
    }
    lastBlock.SetPosition(lastBlock.GetNewPosition());
    lastBlock.SetSize(lastBlock.GetNewSize());
    lastBlock.ClearChanged();
}

void TBlockManager::TBlockManagerImpl::CommitGeneral() {
    // Deleted records are dropped first, so the passes below see only surviving blocks.
    Table().erase(std::remove_if(Table().begin(), Table().end(), [](const TBlockInfo& b) { return b.IsDeleted(); }),
                  Table().end());

    auto commitRecord = [](TBlockInfo& block) {
        block.SetPosition(block.GetNewPosition());
        block.SetSize(block.GetNewSize());
        block.ClearChanged();
    };
    auto moveOf = [](const TBlockInfo& block) {
        return TCopyInfo{block.GetCommittedPosition(), block.GetNewPosition(),
                         std::min(block.GetCommittedSize(), block.GetNewSize())};
    };

    TCopyInfoList down, up;
    TCopyInfo pending{-1, -1, 0};

    // The first pass, in table (ID) order, plans the blocks that move down and commits their
    // records. Records of blocks that need no copy are committed too.
    for (std::size_t i = 0; i < Table().size(); ++i) {
        TBlockInfo& block = Table()[i];
        if (!block.IsChanged() || block.GetNewPosition() >= block.GetCommittedPosition())
            continue;
        if (NeedsMove(block, i == 0)) {
            TCopyInfo move = moveOf(block);
            if (pending.From == -1) {
                pending = move;
            } else if (pending.From + pending.Length == move.From && pending.To + pending.Length == move.To) {
                pending.Length += move.Length;
            } else {
                down.push_back(pending);
                pending = move;
            }
        }
        commitRecord(block);
    }
    if (pending.From != -1)
        down.push_back(pending);
    pending = TCopyInfo{-1, -1, 0};

    // The second pass, from the back, takes the remaining changed blocks: those moving up, or
    // changed only in size.
    for (std::size_t k = Table().size(); k-- > 0;) {
        TBlockInfo& block = Table()[k];
        if (!block.IsChanged())
            continue;
        // A block whose position is unchanged needs no copy, but its record is still committed.
        if (NeedsMove(block, k == 0) && block.GetNewPosition() > block.GetCommittedPosition()) {
            TCopyInfo move = moveOf(block);
            if (pending.From == -1) {
                pending = move;
            } else if (move.From + move.Length == pending.From && move.To + move.Length == pending.To) {
                pending = TCopyInfo{move.From, move.To, pending.Length + move.Length};
            } else {
                up.push_back(pending);
                pending = move;
            }
        }
        commitRecord(block);
    }
    if (pending.From != -1)
        up.push_back(pending);

    // The plans were built in ID order, but they must be carried out in the order of their
    // sources.
    std::sort(down.begin(), down.end());
    std::sort(up.begin(), up.end());

    // Down copies run from the lowest source up. With blocks kept in order, each copy writes only
    // over bytes already moved, and runs that have become adjacent are merged again.
    if (!down.empty()) {
        TCopyInfo current = down.front();
        for (std::size_t i = 1; i < down.size(); ++i) {
            const TCopyInfo& move = down[i];
            if (move.From == current.From + current.Length && move.To == current.To + current.Length) {
                current.Length += move.Length;
            } else {
                CarryOut(current);
                current = move;
            }
        }
        CarryOut(current);
    }
    if (!up.empty()) {
        // Up copies run from the highest source down, for the same reason mirrored.
        TCopyInfo current = up.back();
        for (std::size_t i = up.size() - 1; i-- > 0;) {
            const TCopyInfo& move = up[i];
            if (move.From + move.Length == current.From && move.To + move.Length == current.To) {
                current = TCopyInfo{move.From, move.To, current.Length + move.Length};
            } else {
                CarryOut(current);
                current = move;
            }
        }
        CarryOut(current);
    }
}

void TBlockManager::TBlockManagerImpl::Commit() {
    TRACK("TBlockManagerImpl::Commit");
    if (!MChangesPending)
        return;
    if (MFixedLastBlock && MOnlyLastBlockChanged)
        CommitFastPath();
    else
        CommitGeneral();
    // The file is cut to the final layout only after the copies, whose sources may lie past MEnd.
    if (MFile->GetSize() > MEnd)
        (void)MFile->SetSize(MEnd);
    MFile->Flush();
    MDeletedCount = 0;
}

// ---------------------------------------------------------------------------
// TBlockManager

TBlockManager::TBlockManager(TFile* File, bool FixedLastBlock, bool KeepLastBlockData) {
    BLOCK_ASSERT(File != nullptr, "File!=NULL");
    // A manager built this way starts with an empty table that it owns.
    MImpl = std::make_unique<TBlockManagerImpl>(File, new TBlockInfoTable, FixedLastBlock, KeepLastBlockData);
}

TBlockManager::TBlockManager(TFile* File, TBlockInfoTable* BlockInfoTable, bool FixedLastBlock,
                             bool KeepLastBlockData) {
    // The table is held from the start, so that it is freed if a check leaves by an exception.
    std::unique_ptr<TBlockInfoTable> table(BlockInfoTable);
    BLOCK_ASSERT(File != nullptr, "File!=NULL");
    BLOCK_ASSERT(BlockInfoTable != nullptr, "BlockInfoTable!=NULL");
    MImpl = std::make_unique<TBlockManagerImpl>(File, table.release(), FixedLastBlock, KeepLastBlockData);
    // A table handed in must match the file; CheckTable throws if it does not.
    MImpl->CheckTable();
}

TBlockManager::~TBlockManager() {
    try {
        if (MImpl && MImpl->IsUpdating())
            CancelUpdate();
    } catch (...) {
        // The file's own error is in the trace; the blocks were not yet moved.
    }
}

int32_t TBlockManager::InsertBlock(int64_t Size) {
    TRACK("TBlockManager::InsertBlock");
    // With a fixed last block and blocks present, the new block goes just before block 0;
    // otherwise it goes at the end.
    bool beforeLastBlock = MImpl->MFixedLastBlock && !MImpl->Table().empty();
    int64_t position = beforeLastBlock ? MImpl->PositionBefore(0) : MImpl->AppendPosition();
    std::vector<int32_t> ids;
    // Returns the new ID, or -1 when the file could not grow.
    return MImpl->Insert(position, beforeLastBlock, {Size}, &ids) ? ids.front() : -1;
}

int32_t TBlockManager::InsertBlock(int32_t BeforeID, int64_t Size) {
    TRACK("TBlockManager::InsertBlock");
    BLOCK_ASSERT(BeforeID >= 0, "BeforeID>=0");
    int64_t position = MImpl->PositionBefore(BeforeID);
    std::vector<int32_t> ids;
    // A block inserted before block 0 counts as an insertion before the last block for the fast
    // commit.
    return MImpl->Insert(position, BeforeID == 0, {Size}, &ids) ? ids.front() : -1;
}

bool TBlockManager::InsertBlocks(int32_t BeforeID, const std::vector<int64_t>& Sizes, std::vector<int32_t>& IDs) {
    TRACK("TBlockManager::InsertBlocks");
    BLOCK_ASSERT(BeforeID >= 0, "BeforeID>=0");
    // BeforeID must exist even when Sizes is empty.
    int64_t position = MImpl->PositionBefore(BeforeID);
    if (Sizes.empty()) {
        IDs.clear();
        return true;
    }
    return MImpl->Insert(position, BeforeID == 0, Sizes, &IDs);
}

void TBlockManager::DeleteBlock(int32_t ID) {
    TRACK("TBlockManager::DeleteBlock");
    // With a fixed last block, block 0 can never be deleted.
    if (MImpl->MFixedLastBlock)
        BLOCK_ASSERT(ID != 0, "ID!=0");
    auto i = MImpl->Find(ID);
    if (i == MImpl->Table().end())
        TBlockManagerImpl::MissingBlock(ID);
    if (i->IsDeleted())
        TBlockManagerImpl::InvalidOp("The block with ID=" + std::to_string(ID) + " has already been deleted.");
    int64_t position = i->GetPosition(), size = i->GetSize();
    // In an update, the record stays in the table, marked, so that the ID stays taken and the
    // commit can drop it. Outside an update, the bytes and the record go at once.
    if (MImpl->IsUpdating()) {
        i->SetDeleted();
        ++MImpl->MDeletedCount;
        MImpl->MEnd -= size;
        MImpl->MOnlyLastBlockChanged = false;
        MImpl->MChangesPending = true;
        MImpl->Shift(position, -size);
    } else {
        MImpl->MFile->Erase(position, size);
        MImpl->Table().erase(i);
        MImpl->Shift(position, -size);
    }
}

void TBlockManager::DeleteBlocks(const std::vector<int32_t>& IDList) {
    TRACK("TBlockManager::DeleteBlocks");
    // DeleteBlocks may only be called inside an update.
    BLOCK_ASSERT(IsUpdating(), "IsUpdating()");
    if (IDList.empty())
        return;
    std::vector<int32_t> SortedIDList(IDList);
    std::sort(SortedIDList.begin(), SortedIDList.end());
    if (MImpl->MFixedLastBlock)
        BLOCK_ASSERT(SortedIDList[0] > 0, "SortedIDList[0]>0");
    else
        BLOCK_ASSERT(SortedIDList[0] >= 0, "SortedIDList[0]>=0");
    // Every ID is looked up before anything changes, so that a wrong one leaves the
    // update as it was.
    for (std::size_t k = 0; k < SortedIDList.size(); ++k) {
        auto i = MImpl->Find(SortedIDList[k]);
        // An ID listed twice is reported as a missing block, and this happens before any record is
        // marked.
        if (i == MImpl->Table().end() || (k > 0 && SortedIDList[k] == SortedIDList[k - 1]))
            TBlockManagerImpl::MissingBlock(SortedIDList[k]);
        const TBlockInfo& BlockInfo = *i;
        BLOCK_ASSERT(!BlockInfo.IsDeleted(), "!BlockInfo.IsDeleted()");
    }

    TIncPosInfoList boundaries;
    bool runOpen = false;
    int64_t runStart = 0, runLength = 0;
    std::size_t wanted = 0;
    // Both the table and the list are sorted by ID, so one walk finds each block. Blocks adjacent
    // in the file join one run. For example, deleting blocks at 100 (size 10), 110 (size 5) and
    // 200 (size 20) gives boundaries {100,-15} and {200,-20}.
    for (TBlockInfo& block : MImpl->Table()) {
        if (wanted == SortedIDList.size())
            break;
        if (block.GetID() != SortedIDList[wanted])
            continue;
        int64_t position = block.GetPosition(), size = block.GetSize();
        block.SetDeleted();
        ++MImpl->MDeletedCount;
        MImpl->MEnd -= size;
        if (!runOpen) {
            runOpen = true;
            runStart = position;
            runLength = size;
        } else if (position == runStart + runLength) {
            runLength += size;
        } else {
            boundaries.push_back({runStart, -runLength});
            runStart = position;
            runLength = size;
        }
        ++wanted;
    }
    if (runOpen)
        boundaries.push_back({runStart, -runLength});
    MImpl->MOnlyLastBlockChanged = false;
    MImpl->MChangesPending = true;
    MImpl->Apply(boundaries);
}

bool TBlockManager::ResizeBlock(int32_t ID, int64_t NewSize) {
    TRACK("TBlockManager::ResizeBlock");
    // The new size is checked before the block is looked up; a size below 1 throws.
    TBlockManagerImpl::CheckSize(NewSize);
    TBlockInfo& BlockInfo = MImpl->Existing(ID);
    BLOCK_ASSERT(!BlockInfo.IsDeleted(), "!BlockInfo.IsDeleted()");
    const int64_t size = BlockInfo.GetSize(), position = BlockInfo.GetPosition(), end = position + size;
    if (NewSize == size)
        return true;
    if (MImpl->IsUpdating()) {
        if (NewSize < size) {
            int64_t d = size - NewSize;
            BlockInfo.SetNewSize(NewSize);
            // When the block shrinks, the blocks from its old end onward move down by the
            // difference, and so does MEnd.
            MImpl->Shift(end, -d);
            MImpl->MEnd -= d;
        } else {
            int64_t d = NewSize - size;
            // When the block grows, the file must first hold the final layout; on failure,
            // MakeRoom has already restored MEnd and nothing is recorded.
            MImpl->MEnd += d;
            if (!MImpl->MakeRoom(d))
                return false;
            BlockInfo.SetNewSize(NewSize);
            MImpl->Shift(end, d);
        }
        // Resizing block 0 alone keeps the fast commit.
        if (ID != 0)
            MImpl->MOnlyLastBlockChanged = false;
        MImpl->MChangesPending = true;
    } else {
        if (NewSize < size) {
            int64_t d = size - NewSize;
            // Outside an update, a shrink erases the block's tail bytes, and a growth inserts
            // bytes at its end.
            MImpl->MFile->Erase(position + NewSize, d);
            BlockInfo.SetSize(NewSize);
            MImpl->Shift(end, -d);
        } else {
            int64_t d = NewSize - size;
            if (!MImpl->MFile->Insert(end, d))
                return false;
            BlockInfo.SetSize(NewSize);
            MImpl->Shift(end, d);
        }
    }
    return true;
}

bool TBlockManager::ResizeBlocks(const std::vector<int32_t>& IDList, const std::vector<int64_t>& NewSizes) {
    TRACK("TBlockManager::ResizeBlocks");
    BLOCK_ASSERT(IsUpdating(), "IsUpdating()");
    BLOCK_ASSERT(IDList.size() == NewSizes.size(), "IDList.size()==NewSizes.size()");
    // Checked and measured first: a refusal or a failure to grow leaves every record
    // as it was. An ID listed twice takes its last size.
    std::map<int32_t, int64_t> finalSizes;
    for (std::size_t k = 0; k < IDList.size(); ++k) {
        TBlockManagerImpl::CheckSize(NewSizes[k]);
        const TBlockInfo& BlockInfo = MImpl->Existing(IDList[k]);
        BLOCK_ASSERT(!BlockInfo.IsDeleted(), "!BlockInfo.IsDeleted()");
        finalSizes[IDList[k]] = NewSizes[k];
    }
    int64_t growth = 0;
    TIncPosInfoList boundaries;
    std::vector<std::pair<TBlockInfo*, int64_t>> changes;
    for (const auto& [id, newSize] : finalSizes) {
        TBlockInfo& BlockInfo = MImpl->Existing(id);
        int64_t size = BlockInfo.GetSize();
        if (newSize == size)
            continue;
        // Each change shifts the blocks from the block's old end by the difference. For example,
        // 10→15 at 100 and 20→12 at 300 give {110,+5} and {320,-8}, a net growth of -3.
        boundaries.push_back({BlockInfo.GetPosition() + size, newSize - size});
        growth += newSize - size;
        changes.emplace_back(&BlockInfo, newSize);
    }
    if (changes.empty())
        return true;
    const int64_t previousEnd = MImpl->MEnd;
    MImpl->MEnd += growth;
    // Room is sought only for a net growth. On failure, MEnd is restored and no record has
    // changed.
    if (growth > 0 && !MImpl->MakeRoom(growth)) {
        MImpl->MEnd = previousEnd;
        return false;
    }
    for (auto& [block, newSize] : changes) {
        block->SetNewSize(newSize);
        if (block->GetID() != 0)
            MImpl->MOnlyLastBlockChanged = false;
    }
    MImpl->MChangesPending = true;
    MImpl->Apply(boundaries);
    return true;
}

void TBlockManager::BeginUpdate() {
    TRACK("TBlockManager::BeginUpdate");
    // Only the outermost call locks the file and starts a fresh record of changes; nested calls
    // only count.
    if (MImpl->MUpdateCount == 0) {
        int64_t size = MImpl->MFile->GetSize();
        MImpl->MLockKey = MImpl->MFile->Lock();
        MImpl->MChangesPending = false;
        MImpl->MOnlyLastBlockChanged = true;
        MImpl->MFirstNewID = -1;
        MImpl->MDeletedCount = 0;
        MImpl->MStartSize = size;
        MImpl->MEnd = size;
    }
    ++MImpl->MUpdateCount;
}

void TBlockManager::EndUpdate() {
    TRACK("TBlockManager::EndUpdate");
    if (MImpl->MUpdateCount == 0)
        TBlockManagerImpl::InvalidOp("EndUpdate called with no matching call to BeginUpdate.");
    // Inner EndUpdate calls only count down; the outermost one commits.
    if (--MImpl->MUpdateCount > 0)
        return;
    // The lock is released before the commit, which copies, resizes and flushes through the file.
    MImpl->MFile->Unlock(MImpl->MLockKey);
    MImpl->Commit();
}

void TBlockManager::CancelUpdate() {
    TRACK("TBlockManager::CancelUpdate");
    if (MImpl->MUpdateCount == 0)
        TBlockManagerImpl::InvalidOp("CancelUpdate called with no call to BeginUpdate.");
    TBlockInfoTable& table = MImpl->Table();
    // New blocks carry the highest IDs, so they sit together at the table's end and are erased in
    // one step.
    if (MImpl->MFirstNewID >= 0) {
        auto first = std::lower_bound(table.begin(), table.end(), MImpl->MFirstNewID,
                                      [](const TBlockInfo& block, int32_t key) { return block.GetID() < key; });
        table.erase(first, table.end());
    }
    for (TBlockInfo& block : table) {
        block.ClearDeleted();
        block.ClearChanged();
    }
    // The whole update is cancelled, whatever its nesting depth.
    MImpl->MUpdateCount = 0;
    MImpl->MDeletedCount = 0;
    MImpl->MFirstNewID = -1;
    MImpl->MChangesPending = false;
    MImpl->MFile->Unlock(MImpl->MLockKey);
    // Room added by MakeRoom is given back to the file.
    if (MImpl->MFile->GetSize() > MImpl->MStartSize)
        (void)MImpl->MFile->SetSize(MImpl->MStartSize);
}

bool TBlockManager::IsUpdating() const { return MImpl->IsUpdating(); }

int32_t TBlockManager::GetBlockCount() const {
    // During an update, deleted records still sit in the table and are not counted.
    return static_cast<int32_t>(MImpl->Table().size()) - (MImpl->IsUpdating() ? MImpl->MDeletedCount : 0);
}

// Returns a copy of the record; the ID must exist.
TBlockInfo TBlockManager::GetBlockInfo(int32_t ID) const { return MImpl->Existing(ID); }

int64_t TBlockManager::GetBlockPosition(int32_t ID) const { return MImpl->Existing(ID).GetPosition(); }

TBlockInfoTable* TBlockManager::GetBlockInfoTable() {
    // The table stays owned by the manager, and it can only be handed out outside an update.
    BLOCK_ASSERT(!IsUpdating(), "!IsUpdating()");
    return MImpl->MBlockInfoTable.get();
}

} // namespace FileUtils
