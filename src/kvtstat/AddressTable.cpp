/*
 * Keeps a dataset file's block layout in a TBlockManager and mirrors it to an on-disk table that
 * is itself block 0. That table is a count followed by one fixed-size entry per other block, each
 * giving its ID, position, size and a deleted mark. Loading validates the stored table chunk by
 * chunk and hands the entries to the manager, while a new file gets an empty table. Changes to
 * blocks sit between BeginUpdate and EndUpdate, and each change in the number of blocks also
 * resizes block 0. EndUpdate commits the manager first and then rewrites the table from it.
 */
#include "kvtstat/AddressTable.h"

#include "foundation/BlockManager.h"
#include "foundation/File.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Format.h"

#include <algorithm>
#include <limits>

namespace KVTstat {

namespace {

constexpr char DamagedTable[] = "Block address table is corrupt.";

} // namespace

TAddressTable::TAddressTable(FileUtils::TFile& file, std::int64_t position) : MFile(file) {
    ReadTable(position);
}

TAddressTable::TAddressTable(FileUtils::TFile& file) : MFile(file) {
    // The first block inserted becomes the table, the front entry that WriteTable reads; it is
    // sized for a zero count and no entries.
    MBlockManager = std::make_unique<FileUtils::TBlockManager>(&MFile, true, false);
    if (MBlockManager->InsertBlock(ComputeSize(0, false)) < 0)
        OutOfDiskSpace();
    if (!WriteTable())
        OutOfDiskSpace();
}

TAddressTable::~TAddressTable() = default;

void TAddressTable::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDatasetError, "TAddressTable::InvalidOp", message);
}

// For 3 entries this gives 3 * TableEntrySize + TableCountSize, or only 3 * TableEntrySize for the
// entries alone, as for one chunk of the list.
std::int64_t TAddressTable::ComputeSize(std::int64_t count, bool entriesOnly) {
    return Format::TableEntrySize * count + (entriesOnly ? 0 : Format::TableCountSize);
}

std::int64_t TAddressTable::GetTableSize() const {
    // Block 0 is the table and has no entry of its own, so N blocks need N - 1 entries.
    return ComputeSize(MBlockManager->GetBlockCount() - 1, false);
}

void TAddressTable::ReadTable(std::int64_t position) {
    if (MBlockManager)
        _assert("MBlockManager==NULL", __FILE__, __LINE__);
    std::int64_t fileSize = MFile.GetSize();
    // The count and the entries must lie inside the file before anything is allocated for them.
    if (position < Format::LeadInSize || position + Format::TableCountSize > fileSize)
        InvalidOp(DamagedTable);
    std::int32_t count = TDataBuffer(MFile, position, Format::TableCountSize).Read_int32(0);
    if (count < 0 || position + ComputeSize(count, false) > fileSize)
        InvalidOp(DamagedTable);

    auto table = std::make_unique<FileUtils::TBlockInfoTable>();
    table->reserve(static_cast<std::size_t>(count) + Format::TableReserve);
    // Entry 0 is not stored in the file: it is made from Position and the size the count implies,
    // so block 0 spans exactly the count and the entries.
    table->push_back(FileUtils::TBlockInfo(0, position, ComputeSize(count, false)));
    std::set<int> deleted;
    // Entries are read TableChunkEntries at a time, so no buffer holds the whole list, and
    // Shell::CheckStop runs between chunks.
    for (std::int64_t first = 0; first < count; first += Format::TableChunkEntries) {
        Shell::CheckStop();
        std::int64_t entries = std::min<std::int64_t>(Format::TableChunkEntries, count - first);
        // Each chunk starts `first` entries past the count field; for example, the second chunk
        // starts at Position + TableCountSize + TableChunkEntries * TableEntrySize.
        TDataBuffer chunk(MFile, position + ComputeSize(first, false), ComputeSize(entries, true));
        for (std::int64_t k = 0; k < entries; ++k) {
            std::int64_t at = Format::TableEntrySize * k;
            std::int32_t id = chunk.Read_int32(at + Format::TableEntryID);
            std::int64_t blockPosition = chunk.Read_uint48(at + Format::TableEntryPosition);
            std::int64_t size = chunk.Read_int32(at + Format::TableEntrySizeField);
            // The block manager takes only IDs above the table's own and sizes of at least 1.
            if (id < 1 || size < 1)
                InvalidOp(DamagedTable);
            table->push_back(FileUtils::TBlockInfo(id, blockPosition, size));
            // Deleted blocks still enter the manager; only their IDs are kept, for
            // EraseDeletedBlocks and for writing the mark back.
            if (chunk.ReadBool(at + Format::TableEntryDeleted))
                deleted.insert(id);
        }
    }
    // The block manager checks order, duplicates and that every block lies inside the file, before block 0.
    MBlockManager = std::make_unique<FileUtils::TBlockManager>(&MFile, table.release(), true, false);
    // This is assigned only after the manager accepted the table, so a refused table leaves no
    // marks behind.
    MDeletedBlocks = std::move(deleted);
}

bool TAddressTable::WriteTable() {
    const FileUtils::TBlockInfoTable& table = *MBlockManager->GetBlockInfoTable();
    std::int64_t count = static_cast<std::int64_t>(table.size()) - 1;
    std::int64_t position = table.front().GetPosition();
    // Block 0 must already fit the current count, through ResizeTableBlock, or the entries would
    // run past it.
    if (table.front().GetSize() != ComputeSize(count, false))
        _assert("GetTableSize()==BlockInfo.GetSize()", __FILE__, __LINE__);

    TDataBuffer head(Format::TableCountSize);
    head.Write_uint32(0, count);
    if (!head.WriteToFile(MFile, position))
        return false;
    // An empty table is only the count field.
    if (count == 0)
        return true;
    // One buffer, sized for the largest chunk, is reused for every chunk.
    TDataBuffer chunk(ComputeSize(std::min<std::int64_t>(count, Format::TableChunkEntries), true));
    std::int64_t at = position + Format::TableCountSize;
    for (std::int64_t first = 0; first < count; first += Format::TableChunkEntries) {
        std::int64_t entries = std::min<std::int64_t>(Format::TableChunkEntries, count - first);
        for (std::int64_t j = 0; j < entries; ++j) {
            // Adding 1 skips the table's own entry at index 0.
            const FileUtils::TBlockInfo& info = table[static_cast<std::size_t>(1 + first + j)];
            std::int64_t offset = Format::TableEntrySize * j;
            chunk.Write_uint32(offset + Format::TableEntryID, info.GetID());
            chunk.Write_uint48(offset + Format::TableEntryPosition, info.GetPosition());
            chunk.Write_uint32(offset + Format::TableEntrySizeField, info.GetSize());
            // The mark comes from MDeletedBlocks, so marks read in are written back until
            // EraseDeletedBlocks clears them.
            chunk.WriteBool(offset + Format::TableEntryDeleted, MDeletedBlocks.count(info.GetID()) > 0);
        }
        // Only this chunk's filled entries are written. With chunks of 1000 and a count of 2500,
        // the last pass writes 500 entries, and the leftover tail of the buffer stays out of the
        // file.
        if (!chunk.WriteToFile(MFile, at, ComputeSize(entries, true)))
            return false;
        at += ComputeSize(entries, true);
    }
    return true;
}

void TAddressTable::BeginUpdate() {
    MBlockManager->BeginUpdate();
}

bool TAddressTable::EndUpdate() {
    // The manager commits first, so the table is written from the final positions and sizes, block
    // 0 included.
    MBlockManager->EndUpdate();
    return WriteTable();
}

void TAddressTable::CancelUpdate() {
    MBlockManager->CancelUpdate();
}

bool TAddressTable::IsUpdating() const {
    return MBlockManager->IsUpdating();
}

void TAddressTable::CheckUpdating(const char* message) const {
    if (!IsUpdating())
        InvalidOp(message);
}

void TAddressTable::CheckBlockSize(std::int64_t size) {
    // The table stores sizes as 32-bit fields.
    if (size < 1 || size > std::numeric_limits<std::int32_t>::max())
        InvalidOp("Size(" + std::to_string(size) + ") out of bounds.");
}

bool TAddressTable::ResizeTableBlock() {
    // After a change in the number of blocks, block 0 is set to ComputeSize(blocks - 1) again.
    return MBlockManager->ResizeBlock(0, GetTableSize());
}

int TAddressTable::AllocateBlock(int beforeID, std::int64_t size) {
    CheckUpdating("Block mangager must be in update mode when allocating a data block.");
    CheckBlockSize(size);
    int id = MBlockManager->InsertBlock(beforeID, size);
    // A failed insert (ID 0 or less) is returned as it is, without touching block 0.
    if (id > 0 && !ResizeTableBlock())
        return -1;
    return id;
}

bool TAddressTable::AllocateBlocks(int beforeID, const std::vector<std::int64_t>& sizes, std::vector<int>& ids) {
    CheckUpdating("Block mangager must be in update mode when allocating a data block.");
    // All sizes are checked before anything is inserted, so one bad size leaves the layout
    // unchanged.
    for (std::int64_t size : sizes)
        CheckBlockSize(size);
    std::vector<std::int32_t> newIDs;
    if (!MBlockManager->InsertBlocks(beforeID, sizes, newIDs))
        return false;
    ids.assign(newIDs.begin(), newIDs.end());
    return ResizeTableBlock();
}

void TAddressTable::EraseBlock(int id) {
    CheckUpdating("Block mangager must be in update mode when erasing a data block.");
    MBlockManager->DeleteBlock(id);
    ResizeTableBlock();
}

void TAddressTable::EraseBlocks(const std::vector<int>& ids) {
    CheckUpdating("Block mangager must be in update mode when erasing data blocks.");
    MBlockManager->DeleteBlocks(std::vector<std::int32_t>(ids.begin(), ids.end()));
    ResizeTableBlock();
}

bool TAddressTable::ResizeBlock(int id, std::int64_t size) {
    CheckUpdating("Block mangager must be in update mode when changing size of a data block.");
    CheckBlockSize(size);
    // A resize keeps the count, so block 0 needs no resize.
    return MBlockManager->ResizeBlock(id, size);
}

bool TAddressTable::ResizeBlocks(const std::vector<int>& ids, const std::vector<std::int64_t>& sizes) {
    CheckUpdating("Block mangager must be in update mode when changing size of a data block.");
    for (std::int64_t size : sizes)
        CheckBlockSize(size);
    return MBlockManager->ResizeBlocks(std::vector<std::int32_t>(ids.begin(), ids.end()), sizes);
}

void TAddressTable::EraseDeletedBlocks() {
    CheckUpdating("Block mangager must be in update mode when erasing deleted blocks.");
    // The set is copied into the vector that EraseBlocks takes, and it is cleared only after the
    // erase.
    EraseBlocks(std::vector<int>(MDeletedBlocks.begin(), MDeletedBlocks.end()));
    MDeletedBlocks.clear();
}

FileUtils::TBlockInfo TAddressTable::GetBlockInfo(int id) const {
    return MBlockManager->GetBlockInfo(id);
}

std::int64_t TAddressTable::GetBlockPosition(int id) const {
    return GetBlockInfo(id).GetPosition();
}

std::int64_t TAddressTable::GetBlockSize(int id) const {
    return GetBlockInfo(id).GetSize();
}

std::int64_t TAddressTable::GetTablePosition() const {
    return GetBlockPosition(0);
}

bool TAddressTable::MoveAllBlocks(std::int64_t increment) {
    // Block 0 shifts with the rest, so WriteTable writes the table at its shifted place. With an
    // increment of 512, a block at 1000 is recorded at 1512; no bytes are moved.
    for (FileUtils::TBlockInfo& info : *MBlockManager->GetBlockInfoTable())
        info.SetPosition(info.GetPosition() + increment);
    return WriteTable();
}

} // namespace KVTstat
