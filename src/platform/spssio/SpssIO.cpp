/*
 * Exposes a C-style spss* API over a table of open TSavFile objects keyed by integer handles.
 * spssOpenWrite creates a file and issues a handle. Each handle call finds the file, runs one
 * TSavFile method, and passes its status back. Failing statuses also record the file's errno for
 * spssLastWriteError. spssCloseWrite and spssDiscardWrite both remove the handle from the table,
 * so any later call with it answers SPSS_INVALID_HANDLE.
 */
#include "platform/spssio/SpssIO.h"

#include "foundation/DateConversion.h"
#include "platform/HandleTable.h"
#include "platform/spssio/SavFile.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace spssio {

namespace {

// Owns the open files: Add takes ownership and returns a new handle, Find borrows, and Release
// hands ownership back and frees the handle.
Platform::THandleTable<int, TSavFile> Files;
// Per thread, so a thread reads only errors from its own calls. Successful calls never reset it,
// so it keeps the last noted failure.
thread_local int LastWriteError = 0;

// Keeps the error number behind a failure of a file for spssLastWriteError.
int Noted(const TSavFile& file, int status) {
    // Open and write failures take the file's write errno, and a temporary-file failure takes its
    // spool errno. Any other status leaves LastWriteError unchanged.
    if (status == SPSS_FILE_OPEN_ERROR || status == SPSS_FILE_WRITE_ERROR)
        LastWriteError = file.WriteError();
    else if (status == SPSS_TEMP_FILE_ERROR)
        LastWriteError = file.SpoolError();
    return status;
}

// Calls Operation on the open file of Handle.
template <class TOperation>
int OnFile(int handle, TOperation operation) {
    TSavFile* file = Files.Find(handle);
    // An unknown or already released handle skips the operation and leaves LastWriteError as it
    // was.
    return file ? Noted(*file, operation(*file)) : SPSS_INVALID_HANDLE;
}

} // namespace

const char* spssStatusText(int status) {
    switch (status) {
    // Returns static strings. Any code not listed maps to the default text.
    case SPSS_OK: return "No error";
    case SPSS_FILE_OPEN_ERROR: return "The SPSS file cannot be created";
    case SPSS_FILE_WRITE_ERROR: return "The SPSS file cannot be written";
    case SPSS_INVALID_HANDLE: return "No SPSS file is open with this handle";
    case SPSS_INVALID_VARNAME: return "Invalid SPSS variable name";
    case SPSS_DUPLICATE_VAR: return "Duplicate SPSS variable name";
    case SPSS_VAR_NOT_FOUND: return "Unknown SPSS variable name";
    case SPSS_INVALID_VARTYPE: return "Invalid SPSS variable type or width";
    case SPSS_NUMERIC_EXPECTED: return "The SPSS variable is not numeric";
    case SPSS_STRING_EXPECTED: return "The SPSS variable is not a string";
    case SPSS_INVALID_FORMAT: return "Invalid SPSS print or write format";
    case SPSS_INVALID_MISSING: return "Invalid SPSS missing values";
    case SPSS_INVALID_MEASURE: return "Invalid SPSS measurement level";
    case SPSS_INVALID_COMPRESSION: return "Invalid SPSS compression switch";
    case SPSS_HEADER_COMMITTED: return "The SPSS dictionary is already committed";
    case SPSS_HEADER_NOT_COMMITTED: return "The SPSS dictionary is not committed";
    case SPSS_DICTIONARY_EMPTY: return "The SPSS dictionary is empty";
    case SPSS_INVALID_DATE: return "Invalid date";
    case SPSS_INVALID_VAR_HANDLE: return "Invalid SPSS variable handle";
    case SPSS_LIBRARY_ERROR: return "The SPSS file writer refused the data";
    case SPSS_NULL_ARGUMENT: return "Missing argument";
    case SPSS_NOT_COMPLETED: return "The SPSS file was not completed";
    case SPSS_INVALID_CASE_COUNT: return "Not the announced number of SPSS cases";
    case SPSS_TEMP_FILE_ERROR: return "The temporary file of the SPSS cases cannot be written";
    default: return "Unknown SPSS file error";
    }
}

int spssOpenWrite(const char* fileName, int* handle, const char* tempFolder) {
    // An empty file name is rejected the same way as a null pointer.
    if (!fileName || !handle || !*fileName)
        return SPSS_NULL_ARGUMENT;
    auto file = std::make_unique<TSavFile>(fileName);
    // If Open fails, the unique_ptr destroys the file on return, so no handle is issued and
    // *handle is left untouched. A null temp folder is passed on as an empty string.
    if (int status = Noted(*file, file->Open(tempFolder ? tempFolder : "")))
        return status;
    *handle = Files.Add(std::move(file));
    return SPSS_OK;
}

int spssHostSysmisVal(double* missing) {
    if (!missing)
        return SPSS_NULL_ARGUMENT;
    *missing = -DBL_MAX;
    return SPSS_OK;
}

int spssLowHighVal(double* lowest, double* highest) {
    if (!lowest || !highest)
        return SPSS_NULL_ARGUMENT;
    *lowest = std::nextafter(-DBL_MAX, 0.0);
    *highest = DBL_MAX;
    return SPSS_OK;
}

int spssSetIdString(int handle, const char* id) {
    // The lambdas capture by reference, which is sound because OnFile calls them before returning.
    return OnFile(handle, [&](TSavFile& file) { return file.SetIdString(id); });
}

int spssSetCompression(int handle, int compression) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetCompression(compression); });
}

int spssSetCaseCount(int handle, long count) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetCaseCount(count); });
}

int spssSetVarName(int handle, const char* varName, int type) {
    return OnFile(handle, [&](TSavFile& file) { return file.AddVariable(varName, type); });
}

int spssSetVarLabel(int handle, const char* varName, const char* label) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetLabel(varName, label); });
}

int spssSetVarPrintFormat(int handle, const char* varName, int formatType, int decimals, int width) {
    // True selects the print format, and spssSetVarWriteFormat passes false for the write format.
    return OnFile(handle, [&](TSavFile& file) { return file.SetFormat(varName, true, formatType, decimals, width); });
}

int spssSetVarWriteFormat(int handle, const char* varName, int formatType, int decimals, int width) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetFormat(varName, false, formatType, decimals, width); });
}

int spssSetVarNMissingValues(int handle, const char* varName, int missingFormat, double value1, double value2,
                             double value3) {
    return OnFile(handle, [&](TSavFile& file) {
        return file.SetNumericMissing(varName, missingFormat, value1, value2, value3);
    });
}

int spssSetVarCMissingValues(int handle, const char* varName, int count, const char* value1, const char* value2,
                             const char* value3) {
    return OnFile(handle,
                  [&](TSavFile& file) { return file.SetStringMissing(varName, count, value1, value2, value3); });
}

int spssSetVarMeasureLevel(int handle, const char* varName, int level) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetMeasure(varName, level); });
}

int spssSetVarNValueLabel(int handle, const char* varName, double value, const char* label) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetNumberLabel(varName, value, label); });
}

int spssSetVarCValueLabel(int handle, const char* varName, const char* value, const char* label) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetStringLabel(varName, value, label); });
}

int spssCommitHeader(int handle) {
    return OnFile(handle, [&](TSavFile& file) { return file.CommitHeader(); });
}

int spssGetVarHandle(int handle, const char* varName, double* varHandle) {
    return OnFile(handle, [&](TSavFile& file) { return file.VarHandle(varName, varHandle); });
}

int spssSetValueNumeric(int handle, double varHandle, double value) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetNumber(varHandle, value); });
}

int spssSetValueChar(int handle, double varHandle, const char* value) {
    return OnFile(handle, [&](TSavFile& file) { return file.SetString(varHandle, value); });
}

int spssCommitCaseRecord(int handle) {
    return OnFile(handle, [&](TSavFile& file) { return file.CommitCase(); });
}

int spssConvertDate(int day, int month, int year, double* date) {
    if (!date)
        return SPSS_NULL_ARGUMENT;
    // February allows 29 here, and the next condition rejects 29 February in a non-leap year.
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1582 || year > 9999 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !IsLeapYear(year)))
        return SPSS_INVALID_DATE;
    // A day count below zero is also refused. The count is turned into seconds, so day 1 gives
    // 86400.0.
    const int days = DaysSinceGregorianStart(year, GetDayOfYear(year, month, day));
    if (days < 0)
        return SPSS_INVALID_DATE;
    *date = double(days) * 86400.0;
    return SPSS_OK;
}

int spssCloseWrite(int handle) {
    // The handle is released before Close runs, so even a failed Close frees it. The file is
    // destroyed when this function returns.
    std::unique_ptr<TSavFile> file = Files.Release(handle);
    return file ? Noted(*file, file->Close()) : SPSS_INVALID_HANDLE;
}

// Returns 0 until a failure on this thread has been noted.
int spssLastWriteError() { return LastWriteError; }

int spssDiscardWrite(int handle) {
    // The file's destructor removes what was written.
    return Files.Release(handle) ? SPSS_OK : SPSS_INVALID_HANDLE;
}

} // namespace spssio
