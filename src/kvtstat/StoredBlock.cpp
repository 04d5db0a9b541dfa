/*
 * Prepares one block for a save: it keeps the content to write and frees, resizes or allocates the
 * block in the address table.
 */
#include "kvtstat/StoredBlock.h"

#include "kvtstat/AddressTable.h"

#include <utility>

namespace KVTstat {

bool TStoredBlock::Reserve(TAddressTable& table, std::string content) {
    NewID = ID;
    if (content.empty()) {
        Packed.clear();
        if (NewID > 0) {
            table.EraseBlock(NewID);
            NewID = 0;
        }
        return true;
    }
    Packed = std::move(content);
    std::int64_t size = static_cast<std::int64_t>(Packed.size());
    if (NewID > 0)
        return table.ResizeBlock(NewID, size);
    int id = table.AllocateBlock(0, size);
    // An ID below 1 means no block could be allocated.
    if (id < 1)
        return false;
    NewID = id;
    return true;
}

} // namespace KVTstat
