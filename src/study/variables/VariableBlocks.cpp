/*
 * Helpers for a variable's case-data block: finding its ID in the variable's index record,
 * checking the block's size against the cases, and reading a byte window from the study file.
 */
#include "study/variables/VariableBlocks.h"

#include "foundation/BlockManager.h"
#include "foundation/DataBuffer.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/StudyImpl.h"

namespace DravonoImpl {

void CheckCaseDataBlock(const TDatasetImpl& Dataset, int VariableID, int BlockID, std::int64_t NeededBytes) {
    // A variable that needs no bytes passes without its block being looked up.
    if (NeededBytes <= 0)
        return;
    std::int64_t size = Dataset.GetStudy().GetBlockInfo(BlockID).GetSize();
    if (size < NeededBytes)
        Dravono::InvalidFile("The case data block ID=" + std::to_string(BlockID) + " of the variable with ID=" +
                             std::to_string(VariableID) + " holds " + std::to_string(size) + " bytes, but its " +
                             std::to_string(Dataset.CaseCount()) + " cases need " + std::to_string(NeededBytes) +
                             " bytes.");
}

int CaseDataBlockID(const TDatasetImpl& Dataset, int VarIndex) {
    // The stored field is unsigned 32-bit, and the cast returns it as signed, so a value above
    // 2147483647 comes out negative.
    return static_cast<std::int32_t>(Dataset.GetVarIndexRecord(VarIndex).Read_uint32(15));
}

std::unique_ptr<FileUtils::TDataBuffer> ReadCaseWindow(const TDatasetImpl& Dataset, int BlockID, std::int64_t StartByte,
                                                       std::int32_t Bytes) {
    TStudyImpl& study = Dataset.GetStudy();
    FileUtils::TBlockInfo info = study.GetBlockInfo(BlockID);
    // The window starts at the block's file position plus StartByte, e.g. a block at 4096 read
    // from byte 100 starts at 4196.
    return std::make_unique<FileUtils::TDataBuffer>(study.GetFile(), info.GetPosition() + StartByte, Bytes);
}

} // namespace DravonoImpl
