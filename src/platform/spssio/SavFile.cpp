#include "platform/spssio/SavFile.h"

#include "foundation/FileUtils.h"
#include "platform/spssio/SegmentNames.h"
#include "platform/spssio/SpssIO.h"

#include <readstat.h>

#include <algorithm>
#include <cfloat>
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

constexpr double SysMis = -DBL_MAX;

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The key of a name regardless of case.
std::string UpperName(const char* name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsReservedWord(const char* name) {
    static const char* const words[] = {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE",
                                        "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    for (const char* word : words)
        if (::strcasecmp(word, name) == 0)
            return true;
    return false;
}

// A name SPSS accepts: a letter, "@" or a non-ASCII byte first, then letters,
// digits, non-ASCII bytes and ". _ $ # @"; no reserved word.
bool IsValidName(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 0 || length > SPSS_MAX_VARNAME || IsReservedWord(name))
        return false;
    const auto first = static_cast<unsigned char>(name[0]);
    if (!IsAsciiLetter(first) && first != '@' && first < 0x80)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c < 0x80 && !std::strchr("._$#@", c))
            return false;
    }
    return true;
}

// The first Limit bytes of Text, never ending inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// 0666 less the process's file-creation mask, read without changing it.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return 0666 & ~mask;
}

bool IsValidFormat(const TSavVariable& variable, int type, int decimals, int width) {
    if (variable.IsString())
        return type == SPSS_FMT_A && decimals == 0 && width >= 1 && width <= SPSS_MAX_STRING;
    switch (type) {
    case SPSS_FMT_F:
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

std::string FormatText(const TSavVariable& variable, const TSavVariable::TFormat& format) {
    if (variable.IsString())
        return "A" + std::to_string(variable.Width);
    if (format.Type == 0)
        return "F8.2";
    const char* name = format.Type == SPSS_FMT_DATE ? "DATE" : format.Type == SPSS_FMT_EDATE ? "EDATE"
                       : format.Type == SPSS_FMT_SDATE ? "SDATE" : "F";
    std::string text = name + std::to_string(format.Width);
    if (format.Type == SPSS_FMT_F)
        text += "." + std::to_string(format.Decimals);
    return text;
}

// Where readstat's bytes go: through the renaming of repeated segment names
// into a buffer, since readstat hands over a few bytes at a time (a row, a
// header field). Failed is set by any failed write.
struct TOutput {
    static constexpr std::size_t Capacity = std::size_t(1) << 20;

    int Fd = -1;
    bool Failed = false;
    int Error = 0; // of the failed write
    TSegmentNames* Names = nullptr;
    std::string Pending;

    // Writes Pending out; false (and Failed) when that fails.
    bool Flush() {
        if (Failed)
            return false;
        if (const int error = FileUtils::WriteAll(Fd, Pending.data(), Pending.size())) {
            Failed = true;
            Error = error;
            return false;
        }
        Pending.clear();
        return true;
    }
};

// Answers 0 on failure: readstat compares the answer as an unsigned size, so
// -1 would pass for success. The flag catches any path that does not check.
ssize_t WriteBytes(const void* bytes, size_t length, void* context) {
    auto* output = static_cast<TOutput*>(context);
    if (output->Failed)
        return 0;
    output->Names->Take(static_cast<const char*>(bytes), length, output->Pending);
    if (output->Pending.size() >= TOutput::Capacity && !output->Flush())
        return 0;
    return static_cast<ssize_t>(length);
}

// The segments readstat stores a variable of Width bytes in.
int Segments(const TSavVariable& variable) {
    return variable.IsString() && variable.Width > 255 ? (variable.Width + 251) / 252 : 1;
}

struct TWriterDeleter {
    void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

// A readstat write error as a status: write failures are file errors, the
// rest a refusal of the dictionary or a value.
int Status(readstat_error_t error) {
    if (error == READSTAT_OK)
        return SPSS_OK;
    return error == READSTAT_ERROR_WRITE || error == READSTAT_ERROR_SEEK ? SPSS_FILE_WRITE_ERROR
                                                                        : SPSS_LIBRARY_ERROR;
}

} // namespace

// A file being written by readstat: the writer, its columns and the output.
struct TSavStream {
    std::unique_ptr<readstat_writer_t, TWriterDeleter> Writer;
    std::vector<readstat_variable_t*> Columns;
    std::unique_ptr<TSegmentNames> Names;
    TOutput Output;
};

TSavFile::TSavFile(std::string target) : MTarget(std::move(target)) {}

TSavFile::~TSavFile() { RemoveTemporary(); }

void TSavFile::RemoveTemporary() {
    if (MFd >= 0)
        ::close(MFd);
    MFd = -1;
    if (!MTemporary.empty())
        ::unlink(MTemporary.c_str());
    MTemporary.clear();
}

int TSavFile::Open() {
    struct stat info {};
    // An existing target must be a regular file we may replace.
    if (::stat(MTarget.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || ::access(MTarget.c_str(), W_OK) != 0))
        return SPSS_FILE_OPEN_ERROR;
    const std::size_t slash = MTarget.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : MTarget.substr(0, slash + 1);
    MTemporary = folder + "/.spssio-XXXXXX";
    MFd = ::mkostemp(MTemporary.data(), O_CLOEXEC);
    if (MFd < 0) {
        MTemporary.clear();
        return SPSS_FILE_OPEN_ERROR;
    }
    if (::fchmod(MFd, NewFileMode()) != 0 || !MSpool.Open()) {
        RemoveTemporary();
        return SPSS_FILE_OPEN_ERROR;
    }
    return SPSS_OK;
}

int TSavFile::SetIdString(const char* id) {
    if (!id)
        return SPSS_NULL_ARGUMENT;
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    MFileLabel = CutUtf8(id, 64);
    return SPSS_OK;
}

int TSavFile::SetCaseCount(std::int64_t count) {
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    // readstat counts rows in an int.
    if (count < 0 || count > 2147483647)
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
    auto found = MIndex.find(UpperName(name));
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
    if (type < 0 || type > SPSS_MAX_STRING)
        return SPSS_INVALID_VARTYPE;
    std::string key = UpperName(name);
    if (MIndex.count(key))
        return SPSS_DUPLICATE_VAR;
    TSavVariable variable;
    variable.Name = name;
    variable.Width = type;
    MIsString.reserve(MVariables.size() + 1);
    MVariables.push_back(std::move(variable));
    MIsString.push_back(type > 0);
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
    if (variable.IsString() && bytes > static_cast<std::size_t>(variable.Width))
        variable.Width = static_cast<int>(std::min<std::size_t>(bytes, SPSS_MAX_STRING));
}

int TSavFile::SetLabel(const char* name, const char* label) {
    TSavVariable* variable = nullptr;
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
    (print ? variable->Print : variable->Write) = {type, decimals, width};
    return SPSS_OK;
}

int TSavFile::SetNumericMissing(const char* name, int format, double v1, double v2, double v3) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (variable->IsString())
        return SPSS_NUMERIC_EXPECTED;
    if (format < -3 || format > 3 || format == -1 || ((format == -2 || format == -3) && v1 > v2))
        return SPSS_INVALID_MISSING;
    variable->MissingFormat = format;
    variable->MissingValues[0] = v1;
    variable->MissingValues[1] = v2;
    variable->MissingValues[2] = v3;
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
    for (const std::string& text : strings)
        Widen(*variable, text.size());
    variable->MissingStrings = std::move(strings);
    return SPSS_OK;
}

int TSavFile::SetMeasure(const char* name, int level) {
    TSavVariable* variable = nullptr;
    if (int status = DictionaryVariable(name, variable))
        return status;
    if (level < SPSS_MLVL_UNKNOWN || level > SPSS_MLVL_SCALE)
        return SPSS_INVALID_MEASURE;
    variable->Measure = level;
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
    for (auto& entry : variable->NumberLabels)
        if (entry.first == value) {
            entry.second = label;
            return SPSS_OK;
        }
    variable->NumberLabels.emplace_back(value, label);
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
    Widen(*variable, std::strlen(value));
    for (auto& entry : variable->StringLabels)
        if (entry.first == value) {
            entry.second = label;
            return SPSS_OK;
        }
    variable->StringLabels.emplace_back(value, label);
    return SPSS_OK;
}

bool TSavFile::CanWiden(const TSavVariable& variable) const {
    return variable.IsString() && variable.Width < SPSS_MAX_STRING;
}

int TSavFile::CommitHeader() {
    if (MCommitted)
        return SPSS_HEADER_COMMITTED;
    if (MVariables.empty())
        return SPSS_DICTIONARY_EMPTY;
    MCommitted = true;
    MNumbers.assign(MVariables.size(), SysMis);
    MStrings.assign(MVariables.size(), std::string());
    const bool fixedWidths =
        std::none_of(MVariables.begin(), MVariables.end(), [this](const TSavVariable& v) { return CanWiden(v); });
    // A dictionary the file writer refuses goes the spooled way, so that the
    // refusal comes at the close as it does there.
    if (MAnnouncedCases >= 0 && fixedWidths && BeginFile(MAnnouncedCases) != SPSS_OK) {
        MStream.reset();
        if (::ftruncate(MFd, 0) != 0 || ::lseek(MFd, 0, SEEK_SET) != 0) {
            MError = errno;
            MFailure = SPSS_FILE_WRITE_ERROR;
        }
    }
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

int TSavFile::CaseVariable(double handle, std::size_t& index) {
    if (!MCommitted)
        return SPSS_HEADER_NOT_COMMITTED;
    if (!(handle >= 1 && handle <= static_cast<double>(MVariables.size())))
        return SPSS_INVALID_VAR_HANDLE;
    // A whole number, tested without a library call: this runs for every value.
    const auto number = static_cast<std::size_t>(handle);
    if (static_cast<double>(number) != handle)
        return SPSS_INVALID_VAR_HANDLE;
    index = number - 1;
    return SPSS_OK;
}

int TSavFile::SetNumber(double handle, double value) {
    std::size_t index = 0;
    if (int status = CaseVariable(handle, index))
        return status;
    if (MIsString[index])
        return SPSS_NUMERIC_EXPECTED;
    MNumbers[index] = std::isfinite(value) ? value : SysMis;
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
    std::string text = CutUtf8(value, SPSS_MAX_STRING);
    // Trailing blanks are padding in the file.
    text.erase(text.find_last_not_of(' ') + 1);
    Widen(variable, text.size());
    MStrings[index] = std::move(text);
    return SPSS_OK;
}

int TSavFile::CommitCase() {
    if (!MCommitted)
        return SPSS_HEADER_NOT_COMMITTED;
    if (MFailure)
        return MFailure;
    if (MAnnouncedCases >= 0 && MCaseCount >= MAnnouncedCases)
        return MFailure = SPSS_INVALID_CASE_COUNT;
    if (MStream) {
        if (int status = WriteRow())
            return MFailure = status;
        ++MCaseCount;
        return SPSS_OK;
    }
    for (std::size_t i = 0; i < MVariables.size(); ++i) {
        const bool ok = MIsString[i] ? MSpool.PutString(MStrings[i]) : MSpool.PutNumber(MNumbers[i]);
        if (!ok)
            return MFailure = SPSS_FILE_WRITE_ERROR;
        MNumbers[i] = SysMis;
        MStrings[i].clear();
    }
    ++MCaseCount;
    return SPSS_OK;
}

int TSavFile::WriteError() const {
    if (MError)
        return MError;
    if (MStream && MStream->Output.Error)
        return MStream->Output.Error;
    return MSpool.Error();
}

int TSavFile::Close() {
    if (MFailure)
        return MFailure;
    if (!MCommitted)
        return SPSS_HEADER_NOT_COMMITTED;
    if (MAnnouncedCases >= 0 && MCaseCount != MAnnouncedCases)
        return SPSS_INVALID_CASE_COUNT;
    if (int status = MStream ? EndFile() : WriteFile())
        return status;
    const int fd = MFd;
    MFd = -1;
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(MTemporary.c_str(), MTarget.c_str()) != 0) {
        MError = errno;
        return SPSS_FILE_WRITE_ERROR;
    }
    MTemporary.clear();
    return SPSS_OK;
}

// Hands the dictionary to readstat, checking every result, and begins the file.
int TSavFile::BeginFile(std::int64_t cases) {
    MStream = std::make_unique<TSavStream>();
    MStream->Writer.reset(readstat_writer_init());
    if (!MStream->Writer)
        return SPSS_LIBRARY_ERROR;
    readstat_writer_t* w = MStream->Writer.get();
    if (int status = Status(readstat_set_data_writer(w, WriteBytes)))
        return status;
    if (int status = Status(readstat_writer_set_file_label(w, MFileLabel.c_str())))
        return status;
    if (int status = Status(readstat_writer_set_compression(w, MCompression ? READSTAT_COMPRESS_ROWS
                                                                            : READSTAT_COMPRESS_NONE)))
        return status;

    std::vector<readstat_variable_t*>& columns = MStream->Columns;
    for (std::size_t i = 0; i < MVariables.size(); ++i) {
        const TSavVariable& variable = MVariables[i];
        readstat_variable_t* column =
            readstat_add_variable(w, variable.Name.c_str(), variable.IsString() ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                  static_cast<size_t>(variable.Width));
        if (!column)
            return SPSS_LIBRARY_ERROR;
        columns.push_back(column);
        if (!variable.Label.empty())
            readstat_variable_set_label(column, variable.Label.c_str());
        const std::string format = FormatText(variable, variable.Print);
        readstat_variable_set_format(column, format.c_str());
        readstat_variable_set_measure(column, static_cast<readstat_measure_t>(variable.Measure));
        readstat_variable_set_alignment(column, variable.IsString() ? READSTAT_ALIGNMENT_LEFT : READSTAT_ALIGNMENT_RIGHT);
        const int displayWidth = variable.IsString() ? std::min(variable.Width, 255)
                                 : variable.Print.Type ? variable.Print.Width : 8;
        readstat_variable_set_display_width(column, displayWidth);

        readstat_error_t error = READSTAT_OK;
        const double* values = variable.MissingValues;
        if (variable.MissingFormat > 0)
            for (int k = 0; k < variable.MissingFormat && !error; ++k)
                error = readstat_variable_add_missing_double_value(column, values[k]);
        if (variable.MissingFormat <= -2)
            error = readstat_variable_add_missing_double_range(column, values[0], values[1]);
        if (variable.MissingFormat == -3 && !error)
            error = readstat_variable_add_missing_double_value(column, values[2]);
        for (const std::string& text : variable.MissingStrings)
            if (!error)
                error = readstat_variable_add_missing_string_value(column, text.c_str());
        if (int status = Status(error))
            return status;

        if (!variable.NumberLabels.empty() || !variable.StringLabels.empty()) {
            const std::string setName = "labels" + std::to_string(i + 1);
            readstat_label_set_t* set =
                readstat_add_label_set(w, variable.IsString() ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                       setName.c_str());
            if (!set)
                return SPSS_LIBRARY_ERROR;
            for (const auto& [value, label] : variable.NumberLabels)
                readstat_label_double_value(set, value, label.c_str());
            for (const auto& [value, label] : variable.StringLabels)
                readstat_label_string_value(set, value.c_str(), label.c_str());
            readstat_variable_set_label_set(column, set);
        }
    }

    std::vector<int> segments;
    for (const TSavVariable& variable : MVariables)
        segments.push_back(Segments(variable));
    MStream->Names = std::make_unique<TSegmentNames>(std::move(segments));
    MStream->Output.Fd = MFd;
    MStream->Output.Names = MStream->Names.get();
    MStream->Output.Pending.reserve(TOutput::Capacity);
    const int status = Status(readstat_begin_writing_sav(w, &MStream->Output, static_cast<long>(cases)));
    return MStream->Output.Failed ? SPSS_FILE_WRITE_ERROR : status;
}

int TSavFile::WriteRow() {
    readstat_writer_t* w = MStream->Writer.get();
    if (int status = Status(readstat_begin_row(w)))
        return status;
    for (std::size_t i = 0; i < MVariables.size(); ++i) {
        readstat_variable_t* column = MStream->Columns[i];
        readstat_error_t error;
        if (MIsString[i]) {
            error = readstat_insert_string_value(w, column, MStrings[i].c_str());
            MStrings[i].clear();
        } else {
            const double value = MNumbers[i];
            error = value == SysMis ? readstat_insert_missing_value(w, column)
                                    : readstat_insert_double_value(w, column, value);
            MNumbers[i] = SysMis;
        }
        if (int status = Status(error))
            return status;
    }
    const int status = Status(readstat_end_row(w));
    return MStream->Output.Failed ? SPSS_FILE_WRITE_ERROR : status;
}

int TSavFile::EndFile() {
    const int status = Status(readstat_end_writing(MStream->Writer.get()));
    MStream->Names->Finish(MStream->Output.Pending);
    if (!MStream->Output.Flush())
        return SPSS_FILE_WRITE_ERROR;
    return status;
}

// Writes the dictionary and the spooled cases.
int TSavFile::WriteFile() {
    if (int status = BeginFile(MCaseCount))
        return status;
    if (MCaseCount > 0 && !MSpool.Rewind())
        return SPSS_FILE_WRITE_ERROR;
    for (std::int64_t row = 0; row < MCaseCount; ++row) {
        for (std::size_t i = 0; i < MVariables.size(); ++i) {
            const bool ok = MIsString[i] ? MSpool.GetString(MStrings[i]) : MSpool.GetNumber(MNumbers[i]);
            if (!ok)
                return SPSS_FILE_WRITE_ERROR;
        }
        if (int status = WriteRow())
            return status;
    }
    return EndFile();
}

} // namespace spssio
