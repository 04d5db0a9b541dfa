/*
 * Keeps the dictionary a caller builds by name, then after CommitHeader takes case values by
 * numeric handle. Each case is either written straight into a temporary file beside the target
 * through TSavWriter, or spooled to TCaseSpool and copied at Close. Dictionary calls are accepted
 * only before the commit and case calls only after it. CommitHeader fixes the per-variable string
 * bits and slots that SetNumber, SetString and CommitCase rely on. Close checks the announced case
 * count, finishes the writer, syncs, closes and renames the temporary file over the target; the
 * destructor removes it when that never happened.
 */
#include "platform/spssio/SavFile.h"

#include "foundation/FileUtils.h"
#include "foundation/LateRelease.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"
#include "platform/spssio/SavWriter.h"
#include "platform/spssio/SpssIO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace spssio {

namespace {

// The file counts its cases in 32 bits.
constexpr std::int64_t MostCases = 2147483647;

// Gives Value the label in List, through Index (each labelled value's
// position in List): a value labelled before keeps its place. A new label
// joins the list before the index points at it and leaves it again when the
// index cannot take the entry, so that memory running out changes nothing.
template <class TValue>
void SetLabelAt(std::vector<std::pair<TValue, std::string>>& list, std::map<TValue, std::size_t>& index,
                const TValue& value, const char* label) {
    const auto found = index.find(value);
    // Example: labelling 1 as "Male" and then 1 as "M" finds position 0 here and replaces the
    // text, so the list keeps a single entry and its order.
    if (found != index.end()) {
        list[found->second].second = label;
        return;
    }
    list.emplace_back(value, label);
    try {
        index.emplace(value, list.size() - 1);
    } catch (...) {
        list.pop_back();
        throw;
    }
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsReservedWord(const char* name) {
    static const char* const words[] = {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE",
                                        "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    // Compared without regard to case, so "and" or "With" is refused as well as "AND".
    for (const char* word : words)
        if (::strcasecmp(word, name) == 0)
            return true;
    return false;
}

// A name SPSS accepts: a letter, "@" or a non-ASCII byte first, then letters,
// digits, non-ASCII bytes and ". _ $ # @"; no reserved word.
bool IsValidName(const char* name) {
    const std::size_t length = std::strlen(name);
    // Empty names, names longer than SPSS_MAX_VARNAME bytes and reserved words fail before any
    // byte is examined.
    if (length == 0 || length > SPSS_MAX_VARNAME || IsReservedWord(name))
        return false;
    const auto first = static_cast<unsigned char>(name[0]);
    // Bytes of 0x80 and above pass in any position, so UTF-8 names are accepted byte by byte; "2X"
    // and "_A" fail here.
    if (!IsAsciiLetter(first) && first != '@' && first < 0x80)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c < 0x80 && !std::strchr("._$#@", c))
            return false;
    }
    return true;
}

bool IsValidFormat(const TSavVariable& variable, int type, int decimals, int width) {
    // A string variable takes only format A with no decimals and a width from 1 to
    // SPSS_MAX_STRING; its own width is not compared.
    if (variable.IsString())
        return type == SPSS_FMT_A && decimals == 0 && width >= 1 && width <= SPSS_MAX_STRING;
    switch (type) {
    case SPSS_FMT_F:
        // Decimals must be fewer than the width: F8.2 passes, F2.2 fails.
        return width >= 1 && width <= 40 && decimals >= 0 && decimals <= 16 && decimals < width;
    case SPSS_FMT_DATE:
        return decimals == 0 && width >= 9 && width <= 40;
    case SPSS_FMT_EDATE:
    case SPSS_FMT_SDATE:
        return decimals == 0 && width >= 8 && width <= 40;
    default:
        return false;
    }
}

} // namespace

TSavFile::TSavFile(std::string target) : MTarget(std::move(target)) {}

TSavFile::~TSavFile() {
    // Closes the descriptor and unlinks the temporary file unless Close renamed it, which clears
    // MTemporary.
    RemoveTemporary();
    // A wide file's million variables take a while to free: not on the way
    // out of the export.
    Memory::ReleaseLater(std::move(MVariables));
    Memory::ReleaseLater(std::move(MIndex));
}

void TSavFile::RemoveTemporary() {
    if (MFd >= 0)
        ::close(MFd);
    MFd = -1;
    if (!MTemporary.empty())
        ::unlink(MTemporary.c_str());
    MTemporary.clear();
}

int TSavFile::Open(const std::string& tempFolder) {
    struct stat info {};
    // An existing target must be a regular file we may replace.
    if (::stat(MTarget.c_str(), &info) == 0) {
        // Anything but a regular file, such as a folder, reports EISDIR; a regular file this
        // process may not write reports access's errno.
        if (!S_ISREG(info.st_mode))
            MError = EISDIR;
        else if (::access(MTarget.c_str(), W_OK) != 0)
            MError = errno;
        if (MError)
            return SPSS_FILE_OPEN_ERROR;
    }
    const std::size_t slash = MTarget.rfind('/');
    // The folder keeps its trailing slash: "out/data.sav" gives "out/", and a bare "data.sav"
    // gives ".".
    const std::string folder = slash == std::string::npos ? "." : MTarget.substr(0, slash + 1);
    MTemporary = folder + "/.spssio-XXXXXX";
    // mkostemp replaces the X's in MTemporary in place with the name of the file it created,
    // opened with close-on-exec.
    MFd = ::mkostemp(MTemporary.data(), O_CLOEXEC);
    // On failure the string still holds the template, which must not reach unlink in
    // RemoveTemporary.
    if (MFd < 0)
        MTemporary.clear();
    // mkostemp creates the file with mode 0600; fchmod gives it the mode of any new file before it
    // can replace the target.
    if (MFd < 0 || ::fchmod(MFd, FileUtils::NewFileMode()) != 0) {
        MError = errno;
        RemoveTemporary();
        return SPSS_FILE_OPEN_ERROR;
    }
    // The spool goes to TempFolder or, when that is empty, the target's folder; its errno is read
    // through SpoolError, not WriteError.
    if (!MSpool.Open(tempFolder.empty() ? folder : tempFolder)) {
        RemoveTemporary();
        return SPSS_TEMP_FILE_ERROR;
    }
    return SPSS_OK;
}

int TSavFile::SetIdString(const char* id) {
    if (!id)
        return SPSS_NULL_ARGUMENT;
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    // Cut to 64 bytes, the width of the header's label field that TSavWriter pads it to.
    MFileLabel = Unicode::CutUTF8(id, 64);
    return SPSS_OK;
}

int TSavFile::SetCaseCount(std::int64_t count) {
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    // The count must fit the header's 32-bit case field.
    if (count < 0 || count > MostCases)
        return SPSS_INVALID_CASE_COUNT;
    MAnnouncedCases = count;
    return SPSS_OK;
}

int TSavFile::SetCompression(int compression) {
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    if (compression != 0 && compression != 1)
        return SPSS_INVALID_COMPRESSION;
    MCompression = compression;
    return SPSS_OK;
}

std::ptrdiff_t TSavFile::IndexOf(const char* name) const {
    // Keys are ASCII upper case, so "age" and "Age" find the same variable.
    auto found = MIndex.find(UpperAscii(name));
    return found == MIndex.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

TSavVariable* TSavFile::Find(const char* name) {
    const std::ptrdiff_t index = IndexOf(name);
    return index < 0 ? nullptr : &MVariables[static_cast<std::size_t>(index)];
}

int TSavFile::AddVariable(const char* name, int type) {
    if (!name)
        return SPSS_NULL_ARGUMENT;
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    if (!IsValidName(name))
        return SPSS_INVALID_VARNAME;
    // Type 0 makes a number; 1 to SPSS_MAX_STRING makes a string of that many bytes, which values
    // and labels may later widen.
    if (type < 0 || type > SPSS_MAX_STRING)
        return SPSS_INVALID_VARTYPE;
    std::string key = UpperAscii(name);
    // Duplicates are judged on the upper-cased key, so "AGE" after "age" fails.
    if (MIndex.count(key))
        return SPSS_DUPLICATE_VAR;
    TSavVariable variable;
    variable.Name = name;
    variable.Width = type;
    MVariables.push_back(std::move(variable));
    // The index holds the new variable's position, which after the commit is its handle minus one.
    MIndex.emplace(std::move(key), MVariables.size() - 1);
    return SPSS_OK;
}

int TSavFile::DictionaryVariable(const char* name, TSavVariable*& found) {
    if (!name)
        return SPSS_NULL_ARGUMENT;
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    found = Find(name);
    return found ? SPSS_OK : SPSS_VAR_NOT_FOUND;
}

void TSavFile::Widen(TSavVariable& variable, std::size_t bytes) {
    // Only strings grow, never shrink, and stop at SPSS_MAX_STRING: a width-8 variable given 12
    // bytes becomes 12 wide.
    if (variable.IsString() && bytes > static_cast<std::size_t>(variable.Width))
        variable.Width = static_cast<int>(std::min<std::size_t>(bytes, SPSS_MAX_STRING));
}

int TSavFile::SetLabel(const char* name, const char* label) {
    TSavVariable* variable = nullptr;
    // A nonzero status covers a null name, a committed header or an unknown variable, checked in
    // that order.
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (!label)
        return SPSS_NULL_ARGUMENT;
    variable->Label = label;
    return SPSS_OK;
}

int TSavFile::SetFormat(const char* name, bool print, int type, int decimals, int width) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (!IsValidFormat(*variable, type, decimals, width))
        return SPSS_INVALID_FORMAT;
    (print ? variable->Print : variable->Write) = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(decimals),
                                                   static_cast<std::uint16_t>(width)};
    return SPSS_OK;
}

int TSavFile::SetNumericMissing(const char* name, int format, double v1, double v2, double v3) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (variable->IsString())
        return SPSS_NUMERIC_EXPECTED;
    // Formats 0 to 3 are that many single values, -2 a range v1..v2 and -3 a range plus v3; -1
    // fails, as does a range with v1 above v2.
    if (format < -3 || format > 3 || format == -1 || ((format == -2 || format == -3) && v1 > v2))
        return SPSS_INVALID_MISSING;
    variable->MissingFormat = static_cast<std::int8_t>(format);
    // The values of format 0 are never read: most variables need no extras.
    if (format != 0) {
        double* values = variable->Extra().MissingValues;
        values[0] = v1;
        values[1] = v2;
        values[2] = v3;
    }
    return SPSS_OK;
}

int TSavFile::SetStringMissing(const char* name, int count, const char* v1, const char* v2, const char* v3) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (!variable->IsString())
        return SPSS_STRING_EXPECTED;
    if (count < 0 || count > 3)
        return SPSS_INVALID_MISSING;
    const char* values[] = {v1, v2, v3};
    std::vector<std::string> strings;
    for (int i = 0; i < count; ++i) {
        // The file keeps 8 bytes of a string missing value.
        if (!values[i] || std::strlen(values[i]) > 8)
            return SPSS_INVALID_MISSING;
        strings.emplace_back(values[i]);
    }
    // Widened only after every value passed, so a rejected call leaves the width unchanged; a
    // 6-byte value makes a width-4 variable 6 wide.
    for (const std::string& text : strings)
        Widen(*variable, text.size());
    // With count 0 and no extras nothing is allocated; with extras the earlier missing strings are
    // replaced by none.
    if (!strings.empty() || variable->Extras)
        variable->Extra().MissingStrings = std::move(strings);
    return SPSS_OK;
}

int TSavFile::SetMeasure(const char* name, int level) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (level < SPSS_MLVL_UNKNOWN || level > SPSS_MLVL_SCALE)
        return SPSS_INVALID_MEASURE;
    variable->Measure = static_cast<std::int8_t>(level);
    return SPSS_OK;
}

int TSavFile::SetNumberLabel(const char* name, double value, const char* label) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (!label)
        return SPSS_NULL_ARGUMENT;
    if (variable->IsString())
        return SPSS_NUMERIC_EXPECTED;
    TSavVariable::TExtras& extras = variable->Extra();
    // NaN equals nothing and so cannot be found in the index: each NaN label is appended as a new
    // entry.
    if (std::isnan(value))
        extras.NumberLabels.emplace_back(value, label);
    else
        SetLabelAt(extras.NumberLabels, extras.NumberLabelAt, value, label);
    return SPSS_OK;
}

int TSavFile::SetStringLabel(const char* name, const char* value, const char* label) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (!label || !value)
        return SPSS_NULL_ARGUMENT;
    if (!variable->IsString())
        return SPSS_STRING_EXPECTED;
    SetLabelAt(variable->Extra().StringLabels, variable->Extra().StringLabelAt, std::string(value), label);
    // Only once the label is set: a failed call leaves the width too.
    Widen(*variable, std::strlen(value));
    return SPSS_OK;
}

bool TSavFile::CanWiden(const TSavVariable& variable) const {
    // A string already at SPSS_MAX_STRING cannot grow, since Widen caps there; numbers never
    // widen.
    return variable.IsString() && variable.Width < SPSS_MAX_STRING;
}

int TSavFile::CommitHeader() {
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    if (MVariables.empty())
        return SPSS_DICTIONARY_EMPTY;
    MCommitted = true;
    // Handle 1 with index 0 is expected first, so the first value of each case takes the fast path
    // of CaseVariable.
    MNextHandle = 1;
    // Each case starts with every number system-missing and every string empty.
    MNumbers.assign(MVariables.size(), SysMis);
    // One bit per variable, rounded up to whole words: 65 variables take 2 words, and variable 70
    // is bit 6 of word 1.
    MStringBits.assign((MVariables.size() + 63) / 64, 0);
    MStringSlot.reserve(MVariables.size());
    std::int32_t strings = 0;
    for (std::size_t i = 0; i < MVariables.size(); ++i) {
        const bool isString = MVariables[i].IsString();
        MStringBits[i / 64] |= std::uint64_t(isString) << (i % 64);
        // String variables get consecutive slots in dictionary order: number, string, number,
        // string gives -1, 0, -1, 1.
        MStringSlot.push_back(isString ? strings++ : -1);
    }
    MStrings.assign(static_cast<std::size_t>(strings), std::string());
    // With no string able to widen, the widths TSavWriter writes at the commit stay true for every
    // later case.
    const bool fixedWidths =
        std::none_of(MVariables.begin(), MVariables.end(), [this](const TSavVariable& v) { return CanWiden(v); });
    // A dictionary that could not be written fails the first case, or the close.
    if (MAnnouncedCases >= 0 && fixedWidths)
        if (int status = BeginFile(MAnnouncedCases))
            MFailure = status;
    return SPSS_OK;
}

int TSavFile::VarHandle(const char* name, double* handle) {
    if (!name || !handle)
        return SPSS_NULL_ARGUMENT;
    if (!MCommitted)
        return SPSS_HEADER_NOT_COMMITTED;
    const std::ptrdiff_t index = IndexOf(name);
    if (index < 0)
        return SPSS_VAR_NOT_FOUND;
    *handle = static_cast<double>(index + 1);
    return SPSS_OK;
}

int TSavFile::SetString(double handle, const char* value) {
    std::size_t index = 0;
    if (int status = CaseVariable(handle, index))
        return status;
    if (!value)
        return SPSS_NULL_ARGUMENT;
    TSavVariable& variable = MVariables[index];
    if (!variable.IsString())
        return SPSS_STRING_EXPECTED;
    std::string text = Unicode::CutUTF8(value, SPSS_MAX_STRING);
    // Trailing blanks are padding in the file.
    text.erase(text.find_last_not_of(' ') + 1);
    // Trimming runs first: "ab  " widens to 2, and an all-blank value, where npos + 1 wraps to 0,
    // becomes empty. On the direct path no string can widen, so this changes nothing there.
    Widen(variable, text.size());
    MStrings[static_cast<std::size_t>(MStringSlot[index])] = std::move(text);
    return SPSS_OK;
}

int TSavFile::CommitCase() {
    if (!MCommitted)
        return SPSS_HEADER_NOT_COMMITTED;
    if (MFailure)
        return MFailure;
    // One case past an announced count dooms the file: MFailure makes every later CommitCase and
    // Close fail with it.
    if (MAnnouncedCases >= 0 && MCaseCount >= MAnnouncedCases)
        return MFailure = SPSS_INVALID_CASE_COUNT;
    // The writer exists only when BeginFile ran at the commit; the case then goes straight into
    // the file, and WriteRow clears it.
    if (MWriter) {
        if (int status = WriteRow())
            return MFailure = status;
        ++MCaseCount;
        return SPSS_OK;
    }
    // Spooled values follow dictionary order, strings through their slots; WriteFile reads them
    // back in the same order.
    for (std::size_t i = 0; i < MVariables.size(); ++i) {
        const std::int32_t slot = MStringSlot[i];
        const bool ok =
            slot >= 0 ? MSpool.PutString(MStrings[static_cast<std::size_t>(slot)]) : MSpool.PutNumber(MNumbers[i]);
        if (!ok)
            return MFailure = SPSS_TEMP_FILE_ERROR;
    }
    // Cleared here because WriteRow, which clears on the direct path, is not called on this one.
    ClearCase();
    ++MCaseCount;
    return SPSS_OK;
}

void TSavFile::ClearCase() {
    std::fill(MNumbers.begin(), MNumbers.end(), SysMis);
    for (std::string& text : MStrings)
        text.clear();
}

int TSavFile::WriteError() const {
    // An errno from creation, sync, close or rename comes before the writer's own.
    if (MError)
        return MError;
    return MWriter ? MWriter->Error() : 0;
}

int TSavFile::Close() {
    // A doomed file fails before anything else, so no rename happens and the destructor removes
    // the temporary file.
    if (MFailure)
        return MFailure;
    if (!MCommitted)
        return SPSS_HEADER_NOT_COMMITTED;
    // An unannounced count is accepted as it is; an announced one must have been met exactly.
    if (MAnnouncedCases >= 0 && MCaseCount != MAnnouncedCases)
        return SPSS_INVALID_CASE_COUNT;
    // The direct path only needs the writer's buffer flushed; the spooled path writes the whole
    // file now.
    if (int status = MWriter ? MWriter->Finish() : WriteFile())
        return status;
    const int fd = MFd;
    // Cleared before closing so that RemoveTemporary cannot close the descriptor a second time.
    MFd = -1;
    // The descriptor is closed whether the sync failed or not; the first
    // failure is the one reported.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced || closed || ::rename(MTemporary.c_str(), MTarget.c_str()) != 0) {
        // The sync's errno wins over the close's, which wins over the rename's.
        MError = synced ? synced : closed ? closed : errno;
        return SPSS_FILE_WRITE_ERROR;
    }
    // Emptied so that the destructor unlinks nothing once the file carries the target's name.
    MTemporary.clear();
    return SPSS_OK;
}

int TSavFile::BeginFile(std::int64_t cases) {
    // The writer writes through the temporary file's descriptor and compresses rows unless
    // SetCompression(0) was called.
    MWriter = std::make_unique<TSavWriter>(MFd, MCompression != 0);
    return MWriter->Begin(MVariables, MFileLabel, cases);
}

int TSavFile::WriteRow() {
    // The case is cleared even when the write failed.
    const int status = MWriter->WriteRow(MNumbers, MStrings);
    ClearCase();
    return status;
}

// Writes the dictionary and the spooled cases.
int TSavFile::WriteFile() {
    // Without an announced count the spool can hold more cases than the 32-bit case field takes;
    // such a file is refused here.
    if (MCaseCount > MostCases)
        return SPSS_LIBRARY_ERROR;
    if (int status = BeginFile(MCaseCount))
        return status;
    // With no cases nothing was spooled, so there is nothing to rewind.
    if (MCaseCount > 0 && !MSpool.Rewind())
        return SPSS_TEMP_FILE_ERROR;
    for (std::int64_t row = 0; row < MCaseCount; ++row) {
        // The copy of a large spool takes as long as the cases took to come:
        // a request to stop is answered between rows, and the file's
        // destructor removes the temporary target.
        Shell::CheckStop();
        // Read in the order CommitCase spooled them, which the spool's plain sequence of values
        // depends on.
        for (std::size_t i = 0; i < MVariables.size(); ++i) {
            const std::int32_t slot = MStringSlot[i];
            const bool ok =
                slot >= 0 ? MSpool.GetString(MStrings[static_cast<std::size_t>(slot)]) : MSpool.GetNumber(MNumbers[i]);
            if (!ok)
                return SPSS_TEMP_FILE_ERROR;
        }
        if (int status = WriteRow())
            return status;
    }
    // Flushes the last buffered rows; Close then syncs and renames.
    return MWriter->Finish();
}

} // namespace spssio
