#pragma once

#include <cstdint>

// Codes that the dataset file stores, and the translation between them and
// the values of the programming interface. Every table is total: a byte
// outside it maps to 0.
namespace KVTstat {

// Byte 0 of a variable-definition record: how the case values are stored.
enum TDataType : int {
    NODATA = 0,  // numeric without case values
    UINT4 = 1,   // integers with a range of at most 14, two to a byte
    UINT8 = 2,   // integers with a range of at most 254
    UINT16 = 3,  // integers with a range of at most 65534
    INT32 = 4,   // 32-bit integers, base 0
    FLOAT64 = 5, // doubles
    FIXED_STRING = 6,
    DYNAMIC_STRING = 7,
    DATE = 8,
};

enum TMeasure : int { UNDEFINED = 0, NOMINAL = 1, ORDINAL = 2, SCALE = 3 };

enum TMissingKind : int { NONE = 0, DISCRETE = 1, INTERVAL = 2, GREATER_EQUAL = 3, LESS_EQUAL = 4 };

// Dataset type 2..5 to the type byte 1..4; every other type gives 0.
int DatasetTypeToCode(int type);
// Type byte 0..4 to the dataset type 1..5; any other byte gives 0.
int CodeToDatasetType(int code);
// Stored data format 1 and 2 are the compressed forms; anything else is entry mode (0).
int CodeToDataFormat(int code);
int CodeToMeasure(int code);
int StringMissingToCode(int defined);
int CodeToStringMissing(int code);
// The stored codes swap two kinds: INTERVAL is stored as 4 and LESS_EQUAL as 2.
int MissingKindToCode(int kind);
int CodeToMissingKind(int code);

// Bytes per case value of a data type; 0 for NODATA and unknown codes. UINT4
// and fixed strings answer 1 and 8: their callers compute their real widths.
int GetDataTypeWidth(int dataType);

} // namespace KVTstat
