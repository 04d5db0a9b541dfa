/*
 * Reads the study file's block address table and hands it to a block manager that answers block
 * lookups. The table is a 32-bit count followed by 15-byte entries: a 32-bit ID, a 48-bit
 * position, a 32-bit size and a flag byte. The table's own extent becomes the first record, with
 * ID 0, and the entries follow in file order. IDs whose flag byte is set are collected in
 * MMarkedIDs. Before any memory is reserved, the code checks that the count and all of the entries
 * fit in the file.
 */
#include "study/AddressTable.h"

#include "foundation/DataBuffer.h"
#include "foundation/File.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "study/Exceptions.h"

#include <climits>

namespace DravonoImpl {

TAddressTable::TAddressTable(FileUtils::TFile* File, std::int64_t Position) : MFile(File) {
    TRACK("TAddressTable::TAddressTable");
    ReadFromFile(Position);
}

TAddressTable::~TAddressTable() = default;

void TAddressTable::ReadFromFile(std::int64_t Position) {
    TRACK("TAddressTable::ReadFromFile");
    // The constructor is the only caller, so the table is read once per object.
    INVARIANT(MBlockManager==NULL, "MBlockManager is already initialized.", "TAddressTable::ReadFromFile");
    std::int64_t fileSize = MFile->GetSize();
    // The 4-byte count must lie inside the file.
    if (Position + 4 > fileSize)
        Dravono::InvalidFile("The block address table at position " + std::to_string(Position) +
                             " lies past the end of the file.");
    std::int64_t count = FileUtils::TDataBuffer(*MFile, Position, 4).Read_uint32(0);
    // The entries must fit in the file before room is made for them.
    if (Position + 4 + 15 * count > fileSize)
        Dravono::InvalidFile("The block address table is corrupted. Its " + std::to_string(count) +
                             " entries do not fit in the file.");

    auto table = std::make_unique<FileUtils::TBlockInfoTable>();
    // The reservation leaves room for 10000 records beyond the count, the table's own record
    // included.
    table->reserve(static_cast<std::size_t>(count) + 10000);
    // The table's own extent; for example, 1000 entries give 4 + 15000 = 15004 bytes.
    table->push_back(FileUtils::TBlockInfo(0, Position, 4 + 15 * count));
    if (count > 0) {
        std::unique_ptr<FileUtils::TDataBuffer> entries;
        // One data buffer holds at most INT_MAX bytes; larger tables are read in parts.
        const std::int64_t entriesPerRead = INT_MAX / 15;
        // INT_MAX / 15 is 143165576 entries, so 15 times that, 2147483640 bytes, still fits an
        // int.
        for (std::int64_t first = 0; first < count; first += entriesPerRead) {
            std::int64_t n = std::min(entriesPerRead, count - first);
            FileUtils::TDataBuffer buffer(*MFile, Position + 4 + 15 * first, static_cast<int>(15 * n));
            for (std::int64_t k = 0; k < n; ++k) {
                int at = static_cast<int>(15 * k);
                std::int64_t id = buffer.Read_uint32(at);
                // Within an entry, the position starts at byte 4, the size at byte 10 and the flag
                // at byte 14.
                std::int64_t position = buffer.Read_uint48(at + 4);
                std::int64_t size = buffer.Read_uint32(at + 10);
                // IDs are stored as int, so larger values are refused.
                if (id > INT_MAX)
                    Dravono::InvalidFile("The block address table is corrupted. Block ID=" + std::to_string(id) +
                                         " is out of range.");
                if (size == 0)
                    Dravono::InvalidFile("The block address table is corrupted. Block ID=" + std::to_string(id) +
                                         " has the size 0.");
                if (buffer.ReadBool(at + 14))
                    MMarkedIDs.insert(static_cast<int>(id));
                table->push_back(FileUtils::TBlockInfo(static_cast<int>(id), position, size));
            }
        }
    }
    // The block manager receives the table through release, so only it holds the table from here
    // on.
    MBlockManager = std::make_unique<FileUtils::TBlockManager>(MFile, table.release(), true, false);
}

FileUtils::TBlockInfo TAddressTable::GetBlockInfo(int ID) const { return MBlockManager->GetBlockInfo(ID); }

} // namespace DravonoImpl
