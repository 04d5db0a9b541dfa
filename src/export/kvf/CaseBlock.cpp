/*
 * Gathers cases in a block buffer and writes them to a SYSDATASET, where case i of a column stands
 * at Position + Size * i. Each column's values fill their own stretch of the buffer. NextCase
 * writes a full block out and pre-fills a fresh one with missing codes; Finish writes the last
 * block. A block goes out in one of two ways. It may go as one write per column straight to the
 * column's place. Or it may go whole to a staging area past the data's end, and Finish then
 * gathers each column, or each run of adjacent columns, into single writes and cuts the area off.
 */
#include "export/kvf/CaseBlock.h"

#include "export/kvf/SysDataset.h"
#include "foundation/StopRequest.h"

#include <algorithm>
#include <cstring>

namespace KVTstatExport {

TCaseBlock::TCaseBlock(SYSDATASET& set, const std::vector<std::uint8_t>& types,
                       const std::vector<std::uint32_t>& positions, std::int32_t caseCount, std::size_t blockBytes,
                       std::size_t pieceBytes)
    : MSet(set), MBlockBytes(blockBytes), MCaseCount(caseCount) {
    MColumns.reserve(types.size());
    for (std::size_t n = 0; n < types.size(); ++n) {
        const auto size = static_cast<std::uint8_t>(TypeSize(types[n]));
        // CaseBytes is the column's offset within one case, so its stretch in the block starts at
        // CaseBytes * MBlockCases.
        MColumns.push_back({positions[n], static_cast<std::uint32_t>(MCaseBytes), types[n], size});
        MCaseBytes += size;
    }
    const std::size_t byBytes = MBlockBytes / std::max<std::size_t>(MCaseBytes, 1);
    // A block holds as many cases as MBlockBytes allows, but at least one and no more than the set
    // has. For example, 1,048,576 bytes of 100-byte cases give 10,485, cut to 500 for a 500-case
    // set.
    MBlockCases = static_cast<std::int32_t>(std::clamp<std::size_t>(byBytes, 1, std::max(caseCount, 1)));
    const std::size_t averagePiece = std::size_t(MBlockCases) * MCaseBytes / std::max<std::size_t>(MColumns.size(), 1);
    // Staging applies only when there is more than one block and the pieces are small. For
    // example, 10,485 cases of 100 bytes over 50 columns average 20,970 bytes a piece, which is
    // staged when PieceBytes is larger.
    MStaged = caseCount > MBlockCases && averagePiece < pieceBytes;
    MStageStart = MSet.DataEnd();
}

void TCaseBlock::NextCase() {
    // A full block is written before the next case begins, so MFirst stays the index of the
    // block's first case.
    if (MCount == MBlockCases) {
        WriteBlock();
        MFirst += MCount;
        MCount = 0;
    }
    if (MCount == 0) {
        // A value never put reads as the missing code.
        MBlock.resize(std::size_t(MBlockCases) * MCaseBytes);
        std::uint8_t code[8];
        for (const TColumn& column : MColumns) {
            std::uint8_t* slot = MBlock.data() + std::size_t(column.CaseBytes) * MBlockCases;
            if (!MissingCodeBytes(column.Type, code))
                std::memset(code, 0, sizeof code);
            if (column.Size == 1)
                std::memset(slot, code[0], std::size_t(MBlockCases));
            else
                for (std::int32_t i = 0; i < MBlockCases; ++i, slot += column.Size)
                    std::memcpy(slot, code, column.Size);
        }
    }
    ++MCount;
}

// For example, with 1,000 cases a block, 12 bytes a case and CaseBytes 4, block 2 starts at
// MStageStart + 24,000 and this column's piece at + 28,000.
std::int64_t TCaseBlock::StagedAt(std::int32_t block, std::uint32_t column) const {
    return MStageStart + std::int64_t(block) * MBlockCases * std::int64_t(MCaseBytes) +
           std::int64_t(MBlockCases) * MColumns[column].CaseBytes;
}

std::int32_t TCaseBlock::CasesIn(std::int32_t block) const {
    // The last block may be short: 2,500 cases in blocks of 1,000 leave 500 in block 2.
    return std::min(MBlockCases, MCaseCount - block * MBlockCases);
}

void TCaseBlock::WriteBlock() {
    if (MStaged) {
        // A staged block is written whole, its unused tail included, into the slot of its index.
        MSet.WriteData(StagedAt(MFirst / MBlockCases, 0), MBlock.data(), MBlock.size());
        return;
    }
    for (std::uint32_t n = 0; n < MColumns.size(); ++n) {
        const TColumn& column = MColumns[n];
        // Each column's piece continues exactly where the previous block's piece of that column
        // ended.
        MSet.WriteData(std::int64_t(column.Position) + std::int64_t(column.Size) * MFirst,
                       MBlock.data() + std::size_t(column.CaseBytes) * MBlockCases, std::size_t(MCount) * column.Size);
    }
}

void TCaseBlock::Finish() {
    if (MCount == 0)
        return;
    WriteBlock();
    MCount = 0;
    if (MStaged) {
        const std::uint64_t cases = static_cast<std::uint64_t>(MCaseCount);
        for (std::uint32_t first = 0; first < MColumns.size();) {
            // A column larger than MBlockBytes does not fit one gathering buffer, so it is moved
            // block by block in runs.
            if (MColumns[first].Size * cases > MBlockBytes) {
                MoveColumnInRuns(first++);
                continue;
            }
            // Columns that follow one another with only their reserved zeros
            // between them move together.
            std::uint32_t last = first;
            while (last + 1 < MColumns.size()) {
                const TColumn& next = MColumns[last + 1];
                const TColumn& column = MColumns[last];
                if (next.Position != SYSDATASET::ColumnEnd(column.Position, column.Size * cases) ||
                    next.Position + next.Size * cases - MColumns[first].Position > MBlockBytes)
                    break;
                ++last;
            }
            MoveColumns(first, last);
            first = last + 1;
        }
        MSet.CutData(MStageStart);
    }
    std::vector<std::uint8_t>().swap(MBlock);
}

void TCaseBlock::MoveColumns(std::uint32_t first, std::uint32_t last) {
    const TColumn& from = MColumns[first];
    const TColumn& to = MColumns[last];
    const std::size_t length = to.Position + std::size_t(to.Size) * MCaseCount - from.Position;
    // The zeros reserved between the columns stay zeros.
    std::vector<std::uint8_t> columns(length, 0);
    // Columns follow one another inside a staged block, so the pieces of First to Last lie
    // together. For example, sizes 8 and 4 at CaseBytes 0 and 8 give a 12,000-byte slice for 1,000
    // cases.
    const std::size_t slice = std::size_t(MBlockCases) * (to.CaseBytes + to.Size - from.CaseBytes);
    const std::int32_t blocks = (MCaseCount + MBlockCases - 1) / MBlockCases;
    for (std::int32_t block = 0; block < blocks; ++block) {
        // Moving a wide set's blocks takes about as long as writing them.
        Shell::CheckStop();
        // The block buffer is free once the last block is staged.
        MSet.ReadData(StagedAt(block, first), MBlock.data(), slice);
        const std::size_t cases = static_cast<std::size_t>(CasesIn(block));
        for (std::uint32_t n = first; n <= last; ++n) {
            const TColumn& column = MColumns[n];
            // Only CasesIn values are copied, so a short last block's unused tail never reaches
            // the file.
            std::memcpy(columns.data() + (column.Position - from.Position) +
                            std::size_t(column.Size) * block * MBlockCases,
                        MBlock.data() + std::size_t(MBlockCases) * (column.CaseBytes - from.CaseBytes),
                        cases * column.Size);
        }
    }
    MSet.WriteData(from.Position, columns.data(), columns.size());
}

void TCaseBlock::MoveColumnInRuns(std::uint32_t n) {
    const TColumn& column = MColumns[n];
    const std::size_t blockBytes = std::size_t(MBlockCases) * column.Size;
    // For example, 1,048,576 bytes over 10,000-case pieces of 8 bytes give runs of 13 blocks,
    // 1,040,000 bytes a write.
    const auto run = static_cast<std::int32_t>(std::max<std::size_t>(1, MBlockBytes / blockBytes));
    const std::int32_t blocks = (MCaseCount + MBlockCases - 1) / MBlockCases;
    std::vector<std::uint8_t> values;
    for (std::int32_t first = 0; first < blocks; first += run) {
        Shell::CheckStop();
        const std::int32_t end = std::min(blocks, first + run);
        values.resize(blockBytes * std::size_t(end - first));
        std::size_t length = 0;
        for (std::int32_t block = first; block < end; ++block) {
            const std::size_t bytes = std::size_t(CasesIn(block)) * column.Size;
            MSet.ReadData(StagedAt(block, n), values.data() + length, bytes);
            length += bytes;
        }
        // Every block before the last is full, so the pieces read lie in case order and one write
        // at the run's first case places them all.
        MSet.WriteData(std::int64_t(column.Position) + std::int64_t(column.Size) * first * MBlockCases, values.data(),
                       length);
    }
}

} // namespace KVTstatExport
