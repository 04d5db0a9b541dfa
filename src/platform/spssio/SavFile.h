#pragma once

#include "platform/spssio/CaseSpool.h"
#include "platform/spssio/SavVariable.h"
#include "platform/spssio/SpssIO.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace spssio {

class TSavWriter;

// The state of one file opened for writing: the dictionary, the current case
// and the spooled cases. Every operation returns a TStatus.
//
// When the number of cases is announced before the dictionary is committed
// and no string variable can still widen (there is none, or each is as wide
// as a string can be), the file is begun at the commit and every case goes
// straight into it; otherwise the cases wait in the spool until the close.
class TSavFile {
public:
    explicit TSavFile(std::string target);
    TSavFile(const TSavFile&) = delete;
    TSavFile& operator=(const TSavFile&) = delete;
    // Removes the temporary target when the file was not written.
    ~TSavFile();

    // Opens the target's temporary file beside it and the spool in
    // TempFolder (empty: the target's folder).
    int Open(const std::string& tempFolder);
    int SetIdString(const char* id);
    int SetCompression(int compression);
    int SetCaseCount(std::int64_t count);
    int AddVariable(const char* name, int type);
    int SetLabel(const char* name, const char* label);
    int SetFormat(const char* name, bool print, int type, int decimals, int width);
    int SetNumericMissing(const char* name, int format, double v1, double v2, double v3);
    int SetStringMissing(const char* name, int count, const char* v1, const char* v2, const char* v3);
    int SetMeasure(const char* name, int level);
    int SetNumberLabel(const char* name, double value, const char* label);
    int SetStringLabel(const char* name, const char* value, const char* label);
    int CommitHeader();
    int VarHandle(const char* name, double* handle);
    // Inline with the variable check: the export calls it for every value.
    int SetNumber(double handle, double value) {
        std::size_t index = 0;
        if (int status = CaseVariable(handle, index))
            return status;
        if ((MStringBits[index / 64] >> (index % 64)) & 1)
            return SPSS_NUMERIC_EXPECTED;
        MNumbers[index] = std::isfinite(value) ? value : SysMis;
        return SPSS_OK;
    }
    int SetString(double handle, const char* value);
    int CommitCase();
    int Close();
    // The error number behind SPSS_FILE_OPEN_ERROR or SPSS_FILE_WRITE_ERROR; 0 when unknown.
    int WriteError() const;
    // The error number behind SPSS_TEMP_FILE_ERROR.
    int SpoolError() const { return MSpool.Error(); }

private:
    // A number's value when it has none.
    static constexpr double SysMis = -DBL_MAX;

    // The index of the variable of Name (regardless of case), or -1.
    std::ptrdiff_t IndexOf(const char* name) const;
    // The variable of Name (regardless of case), or null.
    TSavVariable* Find(const char* name);
    // Status of a dictionary call on Name: the variable in Found.
    int DictionaryVariable(const char* name, TSavVariable*& found);
    // The export sets a case's values in variable order: the handle after the
    // one before is taken without the test for a whole number in range.
    int CaseVariable(double handle, std::size_t& index) {
        if (handle == MNextHandle) {
            index = MNextIndex;
        } else {
            if (!MCommitted)
                return SPSS_HEADER_NOT_COMMITTED;
            if (!(handle >= 1 && handle <= static_cast<double>(MNumbers.size())))
                return SPSS_INVALID_VAR_HANDLE;
            const auto number = static_cast<std::size_t>(handle);
            if (static_cast<double>(number) != handle)
                return SPSS_INVALID_VAR_HANDLE;
            index = number - 1;
        }
        const bool last = index + 1 == MNumbers.size();
        MNextHandle = last ? 1 : handle + 1;
        MNextIndex = last ? 0 : index + 1;
        return SPSS_OK;
    }
    void Widen(TSavVariable& variable, std::size_t bytes);
    // A variable whose values may still make it wider.
    bool CanWiden(const TSavVariable& variable) const;
    // A new file writer, and the header and dictionary of a file of Cases cases.
    int BeginFile(std::int64_t cases);
    // The current case as the file's next row; the case is then emptied.
    int WriteRow();
    void ClearCase();
    int WriteFile();
    void RemoveTemporary();

    std::string MTarget;
    std::string MTemporary; // the file written beside the target
    int MFd = -1;
    std::string MFileLabel;
    int MCompression = 1;
    bool MCommitted = false;
    // The handle likely to come next and its variable; NaN until the commit.
    double MNextHandle = std::numeric_limits<double>::quiet_NaN();
    std::size_t MNextIndex = 0;
    int MFailure = 0; // a write error that dooms the file
    int MError = 0;   // errno of a failed creation, sync, close or rename
    std::vector<TSavVariable> MVariables;
    // Index in MVariables by upper-cased name: dictionary calls name their
    // variable, and a wide dictionary must not search it at every call.
    // Keyed by file values: ordered (CONTRIBUTING.md).
    std::map<std::string, std::size_t> MIndex;
    // Per variable whether it is a string, beside the dictionary and in a
    // bit each: the case calls ask it for every value, and a wide dictionary
    // does not stay in the cache. (A vector<bool> takes 4 times the
    // instructions to index.)
    std::vector<std::uint64_t> MStringBits;
    std::vector<std::int32_t> MStringSlot; // per variable its place in MStrings, -1 for a number
    std::vector<double> MNumbers;      // current case, per variable
    std::vector<std::string> MStrings; // current case, per string variable in order
    std::int64_t MCaseCount = 0;
    std::int64_t MAnnouncedCases = -1; // -1: not announced
    TCaseSpool MSpool;
    std::unique_ptr<TSavWriter> MWriter; // the file being written, from the commit or the close
};

} // namespace spssio
