/*
 * TRawDataset holds a header buffer that tests patch at chosen offsets, plus a list of blocks.
 * Build writes the lead-in, the header, each block in order, and then an address table giving each
 * block's position and size. Build also writes the table position into the header. Setting
 * HeaderLength, TableCount or TablePosition to zero or more overrides the value Build would
 * derive, so tests can make files whose fields disagree. PutLE and GetLE read and write the
 * little-endian fields of both the header and the table.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds dataset files byte by byte, independently of the module's own
// writers: lead-in, header, blocks in the given order, address table last.
struct TRawBlock {
    int ID;
    std::string Bytes;
    bool Deleted = false;
};

inline void PutLE(std::string& bytes, std::size_t offset, std::uint64_t value, int width) {
    // Writing past the end first grows the buffer with zero bytes, so a field can be set at any
    // offset.
    if (bytes.size() < offset + width)
        bytes.resize(offset + width, '\0');
    // The low byte comes first: 0x0122B5A9 at width 4 becomes A9 B5 22 01.
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint64_t GetLE(const std::string& bytes, std::size_t offset, int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    return value;
}

class TRawDataset {
public:
    // The header starts as 66 zero bytes with these defaults, which tests then override field by
    // field.
    TRawDataset() : Header(66, '\0') {
        SetI32(0, 200401);
        SetI32(4, 200401);
        SetI32(8, 200401);
        PutLE(Header, 48, 128, 2);
    }

    // The value is cut to 32 bits, so -1 is written as FF FF FF FF.
    void SetI32(int offset, std::int64_t value) { PutLE(Header, offset, static_cast<std::uint32_t>(value), 4); }
    void SetU8(int offset, int value) { PutLE(Header, offset, value, 1); }
    void SetU16(int offset, int value) { PutLE(Header, offset, value, 2); }

    // The whole file; header offset 25 gets the table's position unless TablePosition is set.
    std::string Build() const {
        std::string file("KVTS", 4);
        PutLE(file, 4, 0x0122B5A9, 4);
        // The two-byte header length follows the 4-byte tag and a 4-byte field, so the header
        // begins at file offset 10.
        PutLE(file, 8, HeaderLength >= 0 ? HeaderLength : Header.size(), 2);
        file += Header;
        std::vector<std::uint64_t> positions;
        for (const auto& block : Blocks) {
            positions.push_back(file.size());
            file += block.Bytes;
        }
        std::uint64_t table = file.size();
        // The table position goes to header offset 25, i.e. file offset 35, and only when the
        // header is at least 31 bytes long, enough to hold that 6-byte field.
        if (Header.size() >= 31)
            PutLE(file, 10 + 25, TablePosition >= 0 ? TablePosition : table, 6);
        std::string entries;
        // The table has a 4-byte count, then 15 bytes per block: ID (4), position (6), size (4)
        // and deleted flag (1). For example, the entry for block 1 starts at byte 19.
        PutLE(entries, 0, TableCount >= 0 ? TableCount : Blocks.size(), 4);
        for (std::size_t k = 0; k < Blocks.size(); ++k) {
            std::size_t at = 4 + 15 * k;
            PutLE(entries, at, static_cast<std::uint32_t>(Blocks[k].ID), 4);
            PutLE(entries, at + 4, positions[k], 6);
            PutLE(entries, at + 10, Blocks[k].Bytes.size(), 4);
            PutLE(entries, at + 14, Blocks[k].Deleted ? 1 : 0, 1);
        }
        return file + entries;
    }

    std::string Header;
    std::vector<TRawBlock> Blocks;
    // -1 means Build derives the value itself; a value of 0 or more is written as given.
    int HeaderLength = -1;
    std::int64_t TableCount = -1;
    std::int64_t TablePosition = -1;
};

// A variable-definition record of Size bytes with a name and a storage type.
inline std::string RawRecord(const std::string& name, int dataType = 5, int size = 128) {
    // The type byte is at 0 and the name at 56, cut to 32 bytes; the rest of the record stays
    // zero.
    std::string record(size, '\0');
    record[0] = static_cast<char>(dataType);
    std::memcpy(&record[56], name.data(), std::min<std::size_t>(name.size(), 32));
    return record;
}
