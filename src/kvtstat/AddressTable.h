#pragma once

#include "foundation/CopyProtected.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace FileUtils {
class TFile;
class TBlockManager;
class TBlockInfo;
} // namespace FileUtils

namespace KVTstat {

// Where every block of a dataset file lies and how large it is. The table is
// itself block 0, always the last block of the file; blocks are added, erased
// and resized only inside an update, and the table is written back when an
// update ends. The moving of block contents is the block manager's work.
class TAddressTable : public TCopyProtected {
public:
    // Loads the table stored at Position of the file.
    TAddressTable(FileUtils::TFile& file, std::int64_t position);
    // Appends an empty table to a new file; EOutOfDiskSpace when the file cannot grow.
    explicit TAddressTable(FileUtils::TFile& file);
    ~TAddressTable() override;

    void BeginUpdate();
    // Commits the update and writes the table; false when the table could not be written.
    bool EndUpdate();
    void CancelUpdate();
    bool IsUpdating() const;

    // Inserts a block of Size bytes before block BeforeID; the new ID, or -1 when the file cannot grow.
    int AllocateBlock(int beforeID, std::int64_t size);
    bool AllocateBlocks(int beforeID, const std::vector<std::int64_t>& sizes, std::vector<int>& ids);
    void EraseBlock(int id);
    void EraseBlocks(const std::vector<int>& ids);
    bool ResizeBlock(int id, std::int64_t size);
    bool ResizeBlocks(const std::vector<int>& ids, const std::vector<std::int64_t>& sizes);
    // Erases the blocks that arrived with the deleted mark.
    void EraseDeletedBlocks();

    FileUtils::TBlockInfo GetBlockInfo(int id) const;
    // The current (inside an update: pending) position and size of a block.
    std::int64_t GetBlockPosition(int id) const;
    std::int64_t GetBlockSize(int id) const;
    // Block 0, the table itself.
    std::int64_t GetTablePosition() const;
    // The blocks that carry the deleted mark.
    const std::set<int>& GetDeletedBlocks() const { return MDeletedBlocks; }

    // Count entries: 15 bytes each, plus the 4-byte count unless EntriesOnly.
    static std::int64_t ComputeSize(std::int64_t count, bool entriesOnly);
    // The size block 0 needs for the blocks that stay after the running update.
    std::int64_t GetTableSize() const;

    // Moves every block by Increment bytes and writes the table at its new
    // place; for a file into whose head bytes were inserted behind the blocks' backs.
    bool MoveAllBlocks(std::int64_t increment);

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void CheckUpdating(const char* message) const;
    static void CheckBlockSize(std::int64_t size);
    bool ResizeTableBlock();
    void ReadTable(std::int64_t position);
    bool WriteTable();

    FileUtils::TFile& MFile;
    std::unique_ptr<FileUtils::TBlockManager> MBlockManager;
    std::set<int> MDeletedBlocks;
};

} // namespace KVTstat
