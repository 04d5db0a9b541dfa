#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TDatasetImpl;

// Reads the compressed XML block of a variable's part; a root element of
// another name is refused with EInvalidFile "Expected '<name>' element, got
// '<found>' element.". The caller owns the result.
std::unique_ptr<XML::TElement> ReadVariablePart(const TDatasetImpl& Dataset, int BlockID, const std::string& RootName);

// Refuses with EInvalidFile a case-data block that holds fewer bytes than the
// dataset's cases need; NeededBytes of 0 needs no block.
void CheckCaseDataBlock(const TDatasetImpl& Dataset, int VariableID, int BlockID, std::int64_t NeededBytes);

} // namespace DravonoImpl
