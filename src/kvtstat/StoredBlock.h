#pragma once

#include <string>

namespace KVTstat {

class TAddressTable;

// The bookkeeping of one piece stored in a block of its own whose ID a field
// holds (of the dataset header or of a variable record): the committed ID,
// the ID chosen during a save, the bytes prepared in the save's first phase
// and the modified flag.
struct TStoredBlock {
    explicit TStoredBlock(int offset) : Offset(offset) {}
    // The offset of the field that holds the block's ID.
    const int Offset;
    int ID = 0;
    int NewID = 0;
    bool Modified = false;
    std::string Packed;

    // The first save phase: keeps Content as the bytes to write; an empty
    // content frees the block, any other resizes it or allocates one. False
    // when the file cannot grow.
    bool Reserve(TAddressTable& table, std::string content);
};

} // namespace KVTstat
