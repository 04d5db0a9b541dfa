#pragma once

// The SPSS system-file library: a file is opened for writing, its dictionary
// defined variable by variable, frozen by spssCommitHeader, filled one case
// record at a time and written by spssCloseWrite. Every call returns a status,
// SPSS_OK (0) on success.
//
// Texts are UTF-8 and the file says so. A string variable is declared with its
// width in bytes; a longer value, value label value or missing value widens the
// variable to its byte length (up to 32767), so that no UTF-8 text is cut.
// Cases are spooled to an unlinked temporary file (in the folder spssOpenWrite
// is given) until the close, unless
// their number was announced and no string can widen any more: then they go
// straight into the file. The target is written through a temporary file beside
// it and renamed into place at the close: a failed or discarded file leaves no
// target and an old one untouched.
// spssCloseWrite ends with Shell::TStopRequest when a stop is requested while
// it copies spooled cases, and spssCommitHeader and spssCloseWrite while they
// give the variable records their short names; the file is then discarded
// like a failed one.
//
// Handles are valid on the thread that opened them; different handles may be
// used on different threads.
namespace spssio {

enum TStatus : int {
    SPSS_OK = 0,
    SPSS_FILE_OPEN_ERROR = 1,     // the target's temporary file cannot be created
    SPSS_FILE_WRITE_ERROR = 2,    // writing, flushing or renaming failed
    SPSS_INVALID_HANDLE = 3,      // no open file of that handle
    SPSS_INVALID_VARNAME = 4,     // empty, too long, bad character or reserved word
    SPSS_DUPLICATE_VAR = 5,       // a variable of that name exists (regardless of case)
    SPSS_VAR_NOT_FOUND = 6,
    SPSS_INVALID_VARTYPE = 7,     // string width outside 0..32767
    SPSS_NUMERIC_EXPECTED = 8,    // a numeric call on a string variable
    SPSS_STRING_EXPECTED = 9,     // a string call on a numeric variable
    SPSS_INVALID_FORMAT = 10,     // format type, width or decimals not allowed
    SPSS_INVALID_MISSING = 11,    // missing format outside -3..3, or too many values
    SPSS_INVALID_MEASURE = 12,
    SPSS_INVALID_COMPRESSION = 13,
    SPSS_HEADER_COMMITTED = 14,   // a dictionary call after spssCommitHeader
    SPSS_HEADER_NOT_COMMITTED = 15, // a case call before spssCommitHeader
    SPSS_DICTIONARY_EMPTY = 16,
    SPSS_INVALID_DATE = 17,
    SPSS_INVALID_VAR_HANDLE = 18,
    SPSS_LIBRARY_ERROR = 19,      // the file writer refused the dictionary or a value
    SPSS_NULL_ARGUMENT = 20,
    SPSS_NOT_COMPLETED = 21,      // the file was discarded, not written
    SPSS_INVALID_CASE_COUNT = 22, // a negative count, or not the announced number of cases
    SPSS_TEMP_FILE_ERROR = 23,    // the spool of the cases cannot be created, written or read
};

// Format types of the print and write format calls.
enum TFormatType : int { SPSS_FMT_A = 1, SPSS_FMT_F = 5, SPSS_FMT_DATE = 20, SPSS_FMT_EDATE = 38, SPSS_FMT_SDATE = 39 };

// Measurement levels.
enum TMeasure : int { SPSS_MLVL_UNKNOWN = 0, SPSS_MLVL_NOMINAL = 1, SPSS_MLVL_ORDINAL = 2, SPSS_MLVL_SCALE = 3 };

// The longest variable name in bytes, and the widest string variable.
constexpr int SPSS_MAX_VARNAME = 64;
constexpr int SPSS_MAX_STRING = 32767;

// A short message for a status, e.g. for an error dialog.
const char* spssStatusText(int status);

// The cases that must wait for the close are spooled into TempFolder; null
// or empty: the target's folder.
int spssOpenWrite(const char* fileName, int* handle, const char* tempFolder = nullptr);
// The system-missing value; SPSS_OK.
int spssHostSysmisVal(double* missing);
// LOWEST and HIGHEST, for open missing-value ranges; SPSS_OK.
int spssLowHighVal(double* lowest, double* highest);
// The file's label (its first 64 bytes are kept).
int spssSetIdString(int handle, const char* id);
// 0 uncompressed, 1 compressed by bytes.
int spssSetCompression(int handle, int compression);
// Announces, before spssCommitHeader, how many cases will be committed. The
// cases may then go straight into the file instead of waiting in the spool; a
// different number of committed cases fails with SPSS_INVALID_CASE_COUNT.
int spssSetCaseCount(int handle, long count);

// Dictionary calls, allowed until spssCommitHeader. Type is 0 for a numeric
// variable, the width in bytes (1..32767) for a string variable.
int spssSetVarName(int handle, const char* varName, int type);
int spssSetVarLabel(int handle, const char* varName, const char* label);
int spssSetVarPrintFormat(int handle, const char* varName, int formatType, int decimals, int width);
int spssSetVarWriteFormat(int handle, const char* varName, int formatType, int decimals, int width);
// MissingFormat 0..3 discrete values (Value1..3); -2 the range Value1 THRU
// Value2; -3 that range and the discrete Value3.
int spssSetVarNMissingValues(int handle, const char* varName, int missingFormat, double value1, double value2,
                             double value3);
// Up to three discrete string values; null pointers stand for unused values.
int spssSetVarCMissingValues(int handle, const char* varName, int count, const char* value1, const char* value2,
                             const char* value3);
int spssSetVarMeasureLevel(int handle, const char* varName, int level);
// A later label for the same value replaces the earlier one.
int spssSetVarNValueLabel(int handle, const char* varName, double value, const char* label);
int spssSetVarCValueLabel(int handle, const char* varName, const char* value, const char* label);
int spssCommitHeader(int handle);

// Case calls, allowed after spssCommitHeader. A value not set in a case is
// system-missing or blank.
int spssGetVarHandle(int handle, const char* varName, double* varHandle);
int spssSetValueNumeric(int handle, double varHandle, double value);
int spssSetValueChar(int handle, double varHandle, const char* value);
int spssCommitCaseRecord(int handle);
// The date number (seconds from 14 October 1582) of a Gregorian date.
int spssConvertDate(int day, int month, int year, double* date);

// Writes the file and releases the handle, whatever the result. A file on
// which a call failed with a write error is discarded and gives that error.
int spssCloseWrite(int handle);
// Releases the handle and removes everything written so far; the target is
// not touched.
int spssDiscardWrite(int handle);
// The error number (errno) behind the last SPSS_FILE_OPEN_ERROR,
// SPSS_FILE_WRITE_ERROR or SPSS_TEMP_FILE_ERROR of this thread, 0 when
// unknown: tells a full disk from other failures.
int spssLastWriteError();

} // namespace spssio
