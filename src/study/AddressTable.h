#pragma once

#include "foundation/BlockManager.h"
#include "foundation/CopyProtected.h"

#include <cstdint>
#include <memory>
#include <set>

namespace FileUtils {
class TFile;
}

namespace DravonoImpl {

// The study file's block address table (block 0, the last block of the file):
// read when a study opens, it becomes the block table of a block manager that
// answers where each block lies.
class TAddressTable : public TCopyProtected {
public:
    // Reads the table at block 0's position. A table that cannot belong to the
    // file (a count that does not fit, an entry of size 0 or with an ID above
    // 2147483647) is refused with EInvalidFile before anything is allocated;
    // the block manager refuses IDs out of order and blocks outside the file.
    TAddressTable(FileUtils::TFile* File, std::int64_t Position);
    ~TAddressTable() override;

    // The record of a block; the block manager's error for an ID it does not hold.
    FileUtils::TBlockInfo GetBlockInfo(int ID) const;
    // IDs whose entry carries the flag byte.
    const std::set<int>& GetMarkedIDs() const { return MMarkedIDs; }

private:
    void ReadFromFile(std::int64_t Position);

    FileUtils::TFile* MFile;
    std::unique_ptr<FileUtils::TBlockManager> MBlockManager;
    std::set<int> MMarkedIDs;
};

} // namespace DravonoImpl
