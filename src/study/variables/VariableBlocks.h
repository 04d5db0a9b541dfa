#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace FileUtils {
class TDataBuffer;
}

namespace DravonoImpl {

class TDatasetImpl;

// Refuses with EInvalidFile a case-data block that holds fewer bytes than the
// dataset's cases need; NeededBytes of 0 needs no block.
void CheckCaseDataBlock(const TDatasetImpl& Dataset, int VariableID, int BlockID, std::int64_t NeededBytes);

// The ID of the case-data block named by the variable record at VarIndex.
int CaseDataBlockID(const TDatasetImpl& Dataset, int VarIndex);

// Reads Bytes bytes of the case-data block BlockID from StartByte on.
std::unique_ptr<FileUtils::TDataBuffer> ReadCaseWindow(const TDatasetImpl& Dataset, int BlockID, std::int64_t StartByte,
                                                       std::int32_t Bytes);

// Values[k] = Get(From + k) for the cases From to To, swapped when To < From.
template <typename TValue, typename TGet>
void ReadCasesOneByOne(int From, int To, std::vector<TValue>& Values, TGet Get) {
    if (To < From)
        std::swap(From, To);
    Values.resize(static_cast<std::size_t>(To - From) + 1);
    for (int k = 0; From + k <= To; ++k)
        Values[k] = Get(From + k);
}

// All CaseCount cases through GetRange(0, CaseCount - 1, Values); none when
// the dataset has no cases.
template <typename TValue, typename TGetRange>
void ReadAllCases(int CaseCount, std::vector<TValue>& Values, TGetRange GetRange) {
    if (CaseCount <= 0) {
        Values.clear();
        return;
    }
    GetRange(0, CaseCount - 1, Values);
}

} // namespace DravonoImpl
