/*
 * Translates stored codes to interface values and back; anything outside a table maps to 0, which
 * equals UNDEFINED and NONE, so a damaged byte reads as unset rather than failing.
 */
#include "kvtstat/Codes.h"

namespace KVTstat {

int DatasetTypeToCode(int type) {
    // For example, type 3 gives code 2 and code 2 gives type 3, but code 0 reads back as type 1,
    // so the round trip holds only for types 2 to 5.
    return (type >= 2 && type <= 5) ? type - 1 : 0;
}

int CodeToDatasetType(int code) {
    return (code >= 0 && code <= 4) ? code + 1 : 0;
}

int CodeToDataFormat(int code) {
    return (code == 1 || code == 2) ? code : 0;
}

int CodeToMeasure(int code) {
    return (code >= NOMINAL && code <= SCALE) ? code : UNDEFINED;
}

int StringMissingToCode(int defined) {
    return defined == 1 ? 1 : 0;
}

int CodeToStringMissing(int code) {
    return code == 1 ? 1 : 0;
}

int MissingKindToCode(int kind) {
    switch (kind) {
    case DISCRETE: return 1;
    case INTERVAL: return 4;
    case GREATER_EQUAL: return 3;
    case LESS_EQUAL: return 2;
    default: return 0;
    }
}

int CodeToMissingKind(int code) {
    switch (code) {
    case 1: return DISCRETE;
    case 2: return LESS_EQUAL;
    case 3: return GREATER_EQUAL;
    case 4: return INTERVAL;
    default: return NONE;
    }
}

int GetDataTypeWidth(int dataType) {
    switch (dataType) {
    case UINT4: return 1;
    case UINT8: return 1;
    case UINT16: return 2;
    case INT32: return 4;
    case FLOAT64: return 8;
    case FIXED_STRING: return 8;
    case DYNAMIC_STRING: return 4;
    case DATE: return 4;
    default: return 0;
    }
}

} // namespace KVTstat
