#pragma once

#include <bit>
#include <cstdint>

// The fixed layout of a KVTstat dataset file: a 10-byte lead-in, the dataset
// header, then blocks whose positions the address table (always the last
// block) records. Every field is little-endian.
namespace KVTstat {

// True on a big-endian host; every typed access then reverses the bytes.
inline constexpr bool HostIsBigEndian = std::endian::native == std::endian::big;

namespace Format {

// Lead-in at file offset 0.
inline constexpr char Tag[] = "KVTS";
inline constexpr int TagLength = 4;
inline constexpr std::int32_t CheckNumber = 0x0122B5A9;
inline constexpr int LeadInTagOffset = 0;
inline constexpr int LeadInCheckOffset = 4;
inline constexpr int LeadInHeaderLengthOffset = 8;
inline constexpr int LeadInSize = 10;

// The header follows the lead-in.
inline constexpr std::int64_t HeaderPosition = LeadInSize;
inline constexpr int HeaderSize = 66;
// A header this short cannot even be upgraded: the upgrade reads offsets 13 to 53.
inline constexpr int MinUpgradableHeaderSize = 54;
// Lead-in and header together: where the first block of a new file starts.
inline constexpr std::int64_t FixedHeadSize = LeadInSize + HeaderSize;

// Versions.
inline constexpr std::int32_t CurrentVersion = 200401;
inline constexpr std::int32_t MinVersion = 200203;
// Compatibility versions must stay below this number.
inline constexpr std::int32_t IncompatibleVersion = 200402;

// Header offsets.
inline constexpr int HdrVersion = 0;
inline constexpr int HdrCompatibility = 4;
inline constexpr int HdrCompatibilityType4 = 8;
inline constexpr int HdrType = 12;
inline constexpr int HdrVariableCount = 13;
inline constexpr int HdrCaseCount = 17;
inline constexpr int HdrCaseCapacity = 21;
inline constexpr int HdrAddressTable = 25;
inline constexpr int HdrDocumentDescription = 31;
inline constexpr int HdrStudyDescription = 35;
inline constexpr int HdrFileDescription = 39;
inline constexpr int HdrOtherMaterials = 43;
inline constexpr int HdrState = 47;
inline constexpr int HdrRecordSize = 48;
inline constexpr int HdrVariableIndices = 50;
inline constexpr int HdrCaseDocumentation = 54;
inline constexpr int HdrExtendedDatasetInfo = 58;
inline constexpr int HdrVarGroups = 62;

// The type byte holding this value switches the compatibility test to offset 8.
inline constexpr int TypeByteWithOwnCompatibility = 4;

// Variable-definition records.
inline constexpr int RecordSize = 128;
inline constexpr int RecDataType = 0;
inline constexpr int RecDataFormat = 1;
inline constexpr int RecBase = 2;
inline constexpr int RecCaseData = 6;
inline constexpr int RecFlag1 = 10;
inline constexpr int RecFlag2 = 11;
inline constexpr int RecMeasure = 12;
inline constexpr int RecMin = 13;
inline constexpr int RecMax = 21;
inline constexpr int RecMissing1 = 29;
inline constexpr int RecMissing2 = 37;
inline constexpr int RecMissing3 = 45;
inline constexpr int RecMissingKind1 = 53;
inline constexpr int RecMissingKind2 = 54;
inline constexpr int RecMissingKind3 = 55;
inline constexpr int RecName = 56;
inline constexpr int RecNameLength = 32;
inline constexpr int RecLabel = 88;
inline constexpr int RecCategories = 92;
inline constexpr int RecDocumentation = 96;
inline constexpr int RecFormatCode = 100;
inline constexpr int RecDecimals = 101;
inline constexpr int RecImplicitDecimals = 102;
inline constexpr int RecRecord = 103;
inline constexpr int RecStartPos = 107;
inline constexpr int RecWidth = 111;
inline constexpr int RecExtendedVarInfo = 115;
// Bytes each value of a fixed string takes (uint16); 0 when that is its length.
inline constexpr int RecFixedStringBytes = 119;
inline constexpr int RecReserved = 121;
inline constexpr int RecFixedStringLength = 127;

// Address table: a count, then 15-byte entries (ID, u48 position, size, deleted mark).
inline constexpr int TableCountSize = 4;
inline constexpr int TableEntrySize = 15;
inline constexpr int TableEntryID = 0;
inline constexpr int TableEntryPosition = 4;
inline constexpr int TableEntrySizeField = 10;
inline constexpr int TableEntryDeleted = 14;
// The table is written through one buffer of this many entries (2,097,150 bytes).
inline constexpr int TableChunkEntries = 139810;
// Loading reserves room for this many blocks beyond the stored ones.
inline constexpr int TableReserve = 10000;

// Stored form of documentation blocks.
inline constexpr char XmlDeclaration[] = "<?xml version='1.0'?>";

} // namespace Format

// The state byte at header offset 47.
enum TDatasetState : int {
    Clean = 0,                          // the file holds the whole dataset
    Modified = 1,                       // changed, but every change is in the file
    Updating = 2,                       // an update or a save runs; the file may be inconsistent
    ValuesModified = 3,                 // changed case values are held in memory
    DocumentationModified = 4,          // changed documentation is held in memory
    ValuesAndDocumentationModified = 5, // both
};

} // namespace KVTstat
