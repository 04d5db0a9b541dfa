#pragma once

#include "export/kvf/SysFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KVTstatExport {

class SYSDATASET;

// The values of every column of a system-file set being written, put case by
// case and held for a block of consecutive cases, column after column: the
// data file keeps each column whole, so the values reach their places a
// column piece at a time. The block holds at most BlockBytes bytes, however
// many columns and cases there are.
//
// A set with few columns writes each column's piece of a full block at its
// place. A wide set, whose pieces would be a few bytes each, writes each full
// block in one piece behind the columns instead; Finish then moves the values
// into the columns a few columns at a time and cuts the staged blocks off
// again: a few large writes in place of one small write per column and block.
class TCaseBlock {
public:
    static constexpr std::size_t BlockBytes = 512 * 1024;
    // Column pieces of a block at least this large on average are written in place.
    static constexpr std::size_t PieceBytes = 4096;

    // Column n (0 = the case-text column) of Types and Positions has the
    // storage type Types[n] and starts at Positions[n] of the set's data
    // file; every column is reserved and holds CaseCount values.
    TCaseBlock(SYSDATASET& set, const std::vector<std::uint8_t>& types, const std::vector<std::uint32_t>& positions,
               std::int32_t caseCount, std::size_t blockBytes = BlockBytes, std::size_t pieceBytes = PieceBytes);
    TCaseBlock(const TCaseBlock&) = delete;
    TCaseBlock& operator=(const TCaseBlock&) = delete;

    // Makes the next case current; its values read as missing until they are put.
    void NextCase();
    // Stores a value of the current case converted to the column's type.
    void PutValue(std::uint32_t column, double value) {
        const std::uint8_t type = MColumns[column].Type;
        // The common small codes of a byte column: rounding a value from 0 up
        // down is cutting it.
        if (type == SYS_UINT8 && value >= 0 && value < 256)
            *Slot(column) = static_cast<std::uint8_t>(value);
        else
            ConvertStorageValue(value, type, Slot(column));
    }
    void PutMissing(std::uint32_t column) { MissingCodeBytes(MColumns[column].Type, Slot(column)); }
    // Writes every value put; the set's data file then holds exactly its columns.
    void Finish();

private:
    struct TColumn {
        std::uint32_t Position;  // in the data file
        std::uint32_t CaseBytes; // bytes of the columns before this one in one case
        std::uint8_t Type;
        std::uint8_t Size;
    };

    std::uint8_t* Slot(std::uint32_t column) {
        const TColumn& c = MColumns[column];
        return MBlock.data() + std::size_t(c.CaseBytes) * MBlockCases + std::size_t(MCount - 1) * c.Size;
    }
    // Writes the full or last block: in place, or staged behind the columns.
    void WriteBlock();
    // Moves the staged blocks into the columns First to Last, which lie one after another.
    void MoveColumns(std::uint32_t first, std::uint32_t last);
    // Moves the staged blocks of one column too long for a buffer, a run of blocks at a time.
    void MoveColumnInRuns(std::uint32_t column);
    std::int64_t StagedAt(std::int32_t block, std::uint32_t column) const;
    std::int32_t CasesIn(std::int32_t block) const;

    SYSDATASET& MSet;
    std::vector<TColumn> MColumns;
    std::size_t MBlockBytes;
    std::size_t MCaseBytes = 0;   // of all columns in one case
    std::int32_t MCaseCount;
    std::int32_t MBlockCases = 1; // cases in a full block
    std::int32_t MFirst = 0;      // of the current block
    std::int32_t MCount = 0;      // cases of the current block so far
    bool MStaged = false;
    std::int64_t MStageStart = 0; // where the staged blocks begin: the end of the columns
    std::vector<std::uint8_t> MBlock;
};

} // namespace KVTstatExport
