#include "platform/spssio/SavWriter.h"

#include "foundation/FileUtils.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"
#include "platform/spssio/NameSeries.h"
#include "platform/spssio/SegmentNames.h"
#include "platform/spssio/SpssIO.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

namespace spssio {

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 20;

constexpr std::int32_t VariableRecord = 2;
constexpr std::int32_t ValueLabelRecord = 3;
constexpr std::int32_t ValueLabelVariablesRecord = 4;
constexpr std::int32_t InfoRecord = 7;
constexpr std::int32_t TerminationRecord = 999;

constexpr std::int32_t IntegerInfo = 3;
constexpr std::int32_t FloatingPointInfo = 4;
constexpr std::int32_t VariableDisplay = 11;
constexpr std::int32_t LongVariableNames = 13;
constexpr std::int32_t VeryLongStrings = 14;
constexpr std::int32_t NumberOfCases = 16;
constexpr std::int32_t LongStringValueLabels = 21;
constexpr std::int32_t LongStringMissingValues = 22;

constexpr std::uint64_t SysmisBits = 0xFFEFFFFFFFFFFFFFull;
constexpr std::uint64_t HighestBits = 0x7FEFFFFFFFFFFFFFull;
constexpr std::uint64_t LowestBits = 0xFFEFFFFFFFFFFFFEull;

// Row compression: a block of 8 codes, then the 8-byte values they call for.
constexpr unsigned char CodeEndOfFile = 252;
constexpr unsigned char CodeLiteral = 253;
constexpr unsigned char CodeBlanks = 254;
constexpr unsigned char CodeSysmis = 255;
constexpr int Bias = 100;                                 // the code of the whole number 0
constexpr double SmallestCoded = -99, LargestCoded = 151; // the whole numbers that have a code

constexpr std::size_t LongestLabel = 256; // of a variable label
constexpr std::size_t LongestValueLabel = 120;
// The file declares UTF-8: a label cut to its length ends on a character.
std::size_t LabelLength(const std::string& text, std::size_t longest) {
    return Unicode::UTF8PrefixLength(text, longest);
}
constexpr std::size_t LongestShortString = 255; // in one segment
constexpr std::size_t SegmentBytes = 252;       // of a long string's width per segment
constexpr int MostContinuationRecords = 31;

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A missing value as the file keeps it: infinities become the lowest and
// highest values, NaN system-missing.
std::uint64_t MissingBits(double value) {
    if (std::isinf(value))
        return value < 0 ? LowestBits : HighestBits;
    if (std::isnan(value))
        return SysmisBits;
    return Bits(value);
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

int Segments(std::uint32_t width) {
    return width > LongestShortString ? static_cast<int>(RoundUp(width, SegmentBytes) / SegmentBytes) : 1;
}

// The bytes a variable takes in a row: 8 for a number; a string's width in
// 8-byte units, each segment of a long string 256 bytes but the last.
std::size_t StorageWidth(std::uint32_t width) {
    if (width == 0)
        return 8;
    if (width > LongestShortString) {
        const std::size_t later = static_cast<std::size_t>(Segments(width) - 1);
        return later * 256 + RoundUp(width - later * SegmentBytes, 8);
    }
    return RoundUp(width, 8);
}

std::int32_t EncodedFormat(int type, int width, int decimals) {
    return (type << 16) | (std::min(width, 255) << 8) | decimals;
}

// The print format of a variable: strings A of their width, numbers F8.2
// unless set.
std::int32_t Format(const TSavVariable& variable) {
    if (variable.IsString())
        return EncodedFormat(SPSS_FMT_A, variable.Width, 0);
    const TSavVariable::TFormat& format = variable.Print;
    if (format.Type == 0)
        return EncodedFormat(SPSS_FMT_F, 8, 2);
    return EncodedFormat(format.Type, format.Width, format.Type == SPSS_FMT_F ? format.Decimals : 0);
}

int DisplayWidth(const TSavVariable& variable) {
    const int width = variable.IsString()   ? std::min(variable.Width, 255)
                      : variable.Print.Type ? variable.Print.Width
                                            : 8;
    return width > 0 ? width : 8;
}

// The missing values of a numeric variable as ranges, single values being
// ranges of one value.
struct TMissingRanges {
    std::uint64_t Low[3];
    std::uint64_t High[3];
    int Count = 0;

    explicit TMissingRanges(const TSavVariable& variable) {
        const double* values = variable.Extra().MissingValues;
        for (int k = 0; k < variable.MissingFormat; ++k)
            Add(values[k], values[k]);
        if (variable.MissingFormat <= -2)
            Add(values[0], values[1]);
        if (variable.MissingFormat == -3)
            Add(values[2], values[2]);
    }
    void Add(double low, double high) {
        Low[Count] = MissingBits(low);
        High[Count] = MissingBits(high);
        ++Count;
    }
    // The count a variable record gives: negative with a range, which takes two.
    int RecordCount() const {
        int count = Count;
        bool range = false;
        for (int k = 0; k < Count; ++k)
            if (Low[k] != High[k]) {
                ++count;
                range = true;
            }
        return range ? -count : count;
    }
};

// A string variable's missing values stand in its variable record up to 8
// bytes wide, in a record of their own when wider.
bool HasShortStorage(const TSavVariable& variable) {
    return StorageWidth(static_cast<std::uint32_t>(variable.Width)) <= 8;
}

std::int32_t MissingCount(const TSavVariable& variable) {
    if (!variable.IsString())
        return TMissingRanges(variable).RecordCount();
    return HasShortStorage(variable) ? static_cast<std::int32_t>(variable.Extra().MissingStrings.size()) : 0;
}

bool HasValueLabels(const TSavVariable& variable) {
    return !variable.Extra().NumberLabels.empty() || !variable.Extra().StringLabels.empty();
}

std::size_t LabelCount(const TSavVariable& variable) {
    return variable.IsString() ? variable.Extra().StringLabels.size() : variable.Extra().NumberLabels.size();
}

// The short names a variable record may take when the first 8 bytes of its
// name are taken: "V", the variable number below 100000, "_" and a letter
// from A (the first, which files written before had); then, should all 26 be
// taken, the names "V0000000", "V0000001", ... of a series shared by all
// variables, so that no name of it is tried twice.
class TFallbackNames {
public:
    std::string Next(std::size_t number, int attempt) {
        if (attempt < 26)
            return "V" + std::to_string(number % 100000) + "_" + static_cast<char>('A' + attempt);
        return MSeries.Next();
    }

private:
    TNameSeries MSeries{"V"};
};

// Variable record names unique among themselves without regard to case, each
// the first 8 bytes of its name in upper case where that is free, else the
// first free fallback. Keyed by file values: ordered (CONTRIBUTING.md).
std::vector<std::string> ShortNames(const std::vector<TSavVariable>& variables) {
    std::vector<std::string> names;
    names.reserve(variables.size());
    std::set<std::string> used;
    TFallbackNames fallbacks;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        Shell::CheckStop();
        std::string name = UpperAscii(variables[i].Name.substr(0, 8));
        for (int attempt = 0; used.count(name); ++attempt)
            name = fallbacks.Next(i + 1, attempt);
        used.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

TRecordName RecordName(const std::string& text, bool laterSegment) {
    TRecordName name{};
    name.Bytes.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 8), name.Bytes.begin());
    name.LaterSegment = laterSegment;
    return name;
}

// The names of all variable records but continuations, in file order: a
// long string's later segments are named by the first 5 bytes of its short
// name and the segment number modulo 36 in base 36.
std::vector<TRecordName> RecordNames(const std::vector<TSavVariable>& variables,
                                     const std::vector<std::string>& shortNames) {
    static const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<TRecordName> names;
    bool segmented = false;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        names.push_back(RecordName(shortNames[i], false));
        const int segments = Segments(static_cast<std::uint32_t>(variables[i].Width));
        const std::string stem = shortNames[i].substr(0, 5);
        for (int segment = 1; segment < segments; ++segment) {
            names.push_back(RecordName(stem + Digits[segment % 36], true));
            segmented = true;
        }
    }
    if (segmented)
        RenameRepeatedSegments(names);
    return names;
}

} // namespace

TSavWriter::TSavWriter(int fd, bool compressed) : MFd(fd), MCompressed(compressed) {}

TSavWriter::~TSavWriter() = default;

int TSavWriter::Status() const { return MError ? SPSS_FILE_WRITE_ERROR : SPSS_OK; }

// The buffer is written out when the next bytes do not fit, and grows only
// for a row longer than it.
char* TSavWriter::Reserve(std::size_t bytes) {
    if (MUsed + bytes > MCapacity) {
        Flush();
        if (bytes > MCapacity) {
            MCapacity = std::max(bytes, BufferSize);
            MBuffer.reset(new char[MCapacity]);
        }
    }
    return MBuffer.get() + MUsed;
}

void TSavWriter::Flush() {
    if (MUsed > 0 && !MError)
        MError = FileUtils::WriteAll(MFd, MBuffer.get(), MUsed);
    MUsed = 0;
}

void TSavWriter::Put(const void* data, std::size_t bytes) {
    if (bytes == 0)
        return;
    std::memcpy(Reserve(bytes), data, bytes);
    MUsed += bytes;
}

void TSavWriter::PutRepeated(char byte, std::size_t count) {
    if (count == 0)
        return;
    std::memset(Reserve(count), byte, count);
    MUsed += count;
}

void TSavWriter::PutPadded(const std::string& text, std::size_t length, char pad) {
    const std::size_t used = std::min(text.size(), length);
    Put(text.data(), used);
    PutRepeated(pad, length - used);
}

// Every record goes into the buffer; a failed write of the buffer is kept and
// answered once the dictionary is complete.
int TSavWriter::Begin(const std::vector<TSavVariable>& variables, const std::string& fileLabel, std::int64_t cases) {
    MCases = cases;
    std::size_t longest = 0;
    MRuns.push_back({0, 0});
    for (const TSavVariable& variable : variables) {
        const auto width = static_cast<std::uint32_t>(variable.Width);
        MRowLength += StorageWidth(width);
        if (width == 0) {
            ++MRuns.back().Numbers;
            continue;
        }
        MRuns.back().StringWidth = width;
        MRuns.push_back({0, 0});
        longest = std::max(longest, StorageWidth(width));
    }
    MScratch.resize(longest);

    const std::vector<std::string> shortNames = ShortNames(variables);
    EmitHeader(MRowLength, cases, fileLabel);
    EmitVariableRecords(variables, RecordNames(variables, shortNames));
    EmitValueLabelRecords(variables);
    EmitIntegerInfoRecord();
    EmitFloatingPointInfoRecord();
    EmitVariableDisplayRecord(variables);
    EmitLongVariableNamesRecord(variables, shortNames);
    EmitVeryLongStringRecord(variables, shortNames);
    EmitLongStringValueLabelsRecord(variables);
    EmitLongStringMissingValuesRecord(variables);
    EmitNumberOfCasesRecord(cases);
    EmitTerminationRecord();
    return Status();
}

void TSavWriter::EmitHeader(std::size_t rowLength, std::int64_t cases, const std::string& fileLabel) {
    static const char Months[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[10];
    char time[9];
    const auto twoDigits = [](int value) { return static_cast<unsigned>(value) % 100; };
    std::snprintf(date, sizeof date, "%02u %3.3s %02u", twoDigits(local.tm_mday), Months[local.tm_mon],
                  twoDigits(local.tm_year));
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", twoDigits(local.tm_hour), twoDigits(local.tm_min),
                  twoDigits(local.tm_sec));

    Put("$FL2", 4);
    PutPadded("@(#) SPSS DATA FILE - Dravono Data Reader spssio", 60, ' ');
    PutInt32(2); // layout code
    PutInt32(static_cast<std::int32_t>(rowLength / 8));
    PutInt32(MCompressed ? 1 : 0);
    PutInt32(0); // no weight variable
    PutInt32(static_cast<std::int32_t>(cases));
    const double bias = Bias;
    Put(&bias, sizeof bias);
    Put(date, 9);
    Put(time, 8);
    PutPadded(fileLabel, 64, ' ');
    PutRepeated('\0', 3);
}

void TSavWriter::EmitVariableRecords(const std::vector<TSavVariable>& variables,
                                     const std::vector<TRecordName>& names) {
    const auto record = [this](std::int32_t type, bool labelled, std::int32_t missing, std::int32_t format,
                               const char* name) {
        const std::int32_t fields[] = {VariableRecord, type, labelled ? 1 : 0, missing, format, format};
        Put(fields, sizeof fields);
        Put(name, 8);
    };
    const auto continuations = [&record](std::size_t count) {
        for (std::size_t k = 0; k < std::min<std::size_t>(count, MostContinuationRecords); ++k)
            record(-1, false, 0, 0x011d01, "        ");
    };
    std::size_t next = 0; // in names
    for (const TSavVariable& variable : variables) {
        Shell::CheckStop();
        const auto width = static_cast<std::uint32_t>(variable.Width);
        const std::int32_t type = static_cast<std::int32_t>(std::min<std::size_t>(width, LongestShortString));
        const std::int32_t missing = MissingCount(variable);
        record(type, !variable.Label.empty(), missing, Format(variable), names[next++].Bytes.data());
        if (!variable.Label.empty()) {
            const std::size_t length = LabelLength(variable.Label, LongestLabel);
            PutInt32(static_cast<std::int32_t>(length));
            Put(variable.Label.data(), length);
            PutRepeated('\0', RoundUp(length, 4) - length);
        }
        if (!variable.IsString()) {
            const TMissingRanges ranges(variable);
            int written = 0;
            for (int k = 0; k < ranges.Count; ++k)
                if (ranges.Low[k] != ranges.High[k]) {
                    Put(&ranges.Low[k], 8);
                    Put(&ranges.High[k], 8);
                    written = 2;
                    break;
                }
            for (int k = 0; k < ranges.Count && written < 3; ++k)
                if (ranges.Low[k] == ranges.High[k]) {
                    Put(&ranges.Low[k], 8);
                    ++written;
                }
        } else if (missing > 0) {
            for (const std::string& value : variable.Extra().MissingStrings)
                PutPadded(value, 8, ' ');
        }
        continuations(StorageWidth(width) / 8 - 1);

        const int segments = Segments(width);
        for (int segment = 1; segment < segments; ++segment) {
            const std::size_t bytes = segment == segments - 1
                                          ? width - static_cast<std::size_t>(segments - 1) * SegmentBytes
                                          : LongestShortString;
            record(static_cast<std::int32_t>(bytes), false, 0, EncodedFormat(SPSS_FMT_A, static_cast<int>(bytes), 0),
                   names[next++].Bytes.data());
            continuations((bytes + 7) / 8 - 1);
        }
    }
}

// Value labels of numbers and of strings up to 8 bytes wide; each variable
// has a set of its own.
void TSavWriter::EmitValueLabelRecords(const std::vector<TSavVariable>& variables) {
    std::size_t offset = 0; // of the variable in a row
    for (const TSavVariable& variable : variables) {
        Shell::CheckStop();
        const std::size_t storage = StorageWidth(static_cast<std::uint32_t>(variable.Width));
        const std::size_t index = offset / 8 + 1;
        offset += storage;
        if (!HasValueLabels(variable) || storage > 8)
            continue;
        PutInt32(ValueLabelRecord);
        PutInt32(static_cast<std::int32_t>(LabelCount(variable)));
        const auto label = [this](const std::string& text) {
            const std::size_t length = LabelLength(text, LongestValueLabel);
            const auto byte = static_cast<unsigned char>(length);
            Put(&byte, 1);
            Put(text.data(), length);
            PutRepeated(' ', RoundUp(length + 1, 8) - 1 - length);
        };
        for (const auto& [value, text] : variable.Extra().NumberLabels) {
            Put(&value, 8);
            label(text);
        }
        for (const auto& [value, text] : variable.Extra().StringLabels) {
            PutPadded(value, 8, ' ');
            label(text);
        }
        PutInt32(ValueLabelVariablesRecord);
        PutInt32(1);
        PutInt32(static_cast<std::int32_t>(index));
    }
}

void TSavWriter::EmitIntegerInfoRecord() {
    // Every number goes into the file in the host's byte order.
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    const std::int32_t byteOrder = std::endian::native == std::endian::big ? 1 : 2;
    const std::int32_t utf8 = 65001;
    // Version 20.0.0, machine -1, IEEE floating point, compression 1.
    const std::int32_t record[] = {InfoRecord, IntegerInfo, 4, 8, 20, 0, 0, -1, 1, 1, byteOrder, utf8};
    Put(record, sizeof record);
}

void TSavWriter::EmitFloatingPointInfoRecord() {
    const std::int32_t header[] = {InfoRecord, FloatingPointInfo, 8, 3};
    const std::uint64_t values[] = {SysmisBits, HighestBits, LowestBits};
    Put(header, sizeof header);
    Put(values, sizeof values);
}

// Measure, display width and alignment of each segment.
void TSavWriter::EmitVariableDisplayRecord(const std::vector<TSavVariable>& variables) {
    std::size_t segments = 0;
    for (const TSavVariable& variable : variables)
        segments += static_cast<std::size_t>(Segments(static_cast<std::uint32_t>(variable.Width)));
    const std::int32_t header[] = {InfoRecord, VariableDisplay, 4, static_cast<std::int32_t>(3 * segments)};
    Put(header, sizeof header);
    for (const TSavVariable& variable : variables) {
        Shell::CheckStop();
        const std::int32_t measure = variable.Measure >= 1 && variable.Measure <= 3 ? variable.Measure : 0;
        const std::int32_t left = 0, right = 1;
        const std::int32_t fields[] = {measure, DisplayWidth(variable), variable.IsString() ? left : right};
        for (int k = Segments(static_cast<std::uint32_t>(variable.Width)); k > 0; --k)
            Put(fields, sizeof fields);
    }
}

// "SHORT=Long name" for every variable, separated by tabs.
void TSavWriter::EmitLongVariableNamesRecord(const std::vector<TSavVariable>& variables,
                                             const std::vector<std::string>& shortNames) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < variables.size(); ++i)
        bytes += shortNames[i].size() + 1 + std::min<std::size_t>(variables[i].Name.size(), 64) + 1;
    const std::int32_t header[] = {InfoRecord, LongVariableNames, 1, static_cast<std::int32_t>(bytes - 1)};
    Put(header, sizeof header);
    for (std::size_t i = 0; i < variables.size(); ++i) {
        Shell::CheckStop();
        if (i > 0)
            Put("\t", 1);
        Put(shortNames[i].data(), shortNames[i].size());
        Put("=", 1);
        Put(variables[i].Name.data(), std::min<std::size_t>(variables[i].Name.size(), 64));
    }
}

// "SHORT=width" and a zero byte and a tab for every string wider than 255 bytes.
void TSavWriter::EmitVeryLongStringRecord(const std::vector<TSavVariable>& variables,
                                          const std::vector<std::string>& shortNames) {
    std::string entries;
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (static_cast<std::size_t>(variables[i].Width) > LongestShortString) {
            entries += shortNames[i] + "=" + std::to_string(variables[i].Width % 100000);
            entries.append("\0\t", 2);
        }
    if (entries.empty())
        return;
    const std::int32_t header[] = {InfoRecord, VeryLongStrings, 1, static_cast<std::int32_t>(entries.size())};
    Put(header, sizeof header);
    Put(entries.data(), entries.size());
}

// Value labels of strings wider than 8 bytes: the variable's width, and each
// value as wide as the variable (no value is wider: it widened the variable).
void TSavWriter::EmitLongStringValueLabelsRecord(const std::vector<TSavVariable>& variables) {
    std::size_t bytes = 0;
    for (const TSavVariable& variable : variables) {
        const std::size_t storage = StorageWidth(static_cast<std::uint32_t>(variable.Width));
        if (!HasValueLabels(variable) || storage <= 8)
            continue;
        bytes += 4 + variable.Name.size() + 4 + 4;
        for (const auto& entry : variable.Extra().StringLabels)
            bytes += 4 + static_cast<std::size_t>(variable.Width) + 4 + LabelLength(entry.second, LongestValueLabel);
    }
    if (bytes == 0)
        return;
    const std::int32_t header[] = {InfoRecord, LongStringValueLabels, 1, static_cast<std::int32_t>(bytes)};
    Put(header, sizeof header);
    for (const TSavVariable& variable : variables) {
        const std::size_t storage = StorageWidth(static_cast<std::uint32_t>(variable.Width));
        if (!HasValueLabels(variable) || storage <= 8)
            continue;
        const auto width = static_cast<std::size_t>(variable.Width);
        PutInt32(static_cast<std::int32_t>(variable.Name.size()));
        Put(variable.Name.data(), variable.Name.size());
        PutInt32(variable.Width);
        PutInt32(static_cast<std::int32_t>(LabelCount(variable)));
        for (const auto& [value, text] : variable.Extra().StringLabels) {
            PutInt32(variable.Width);
            PutPadded(value, width, ' ');
            const std::size_t length = LabelLength(text, LongestValueLabel);
            PutInt32(static_cast<std::int32_t>(length));
            Put(text.data(), length);
        }
    }
}

// Missing values of strings wider than 8 bytes.
void TSavWriter::EmitLongStringMissingValuesRecord(const std::vector<TSavVariable>& variables) {
    std::size_t bytes = 0;
    for (const TSavVariable& variable : variables)
        if (!HasShortStorage(variable) && !variable.Extra().MissingStrings.empty())
            bytes += 4 + variable.Name.size() + 1 + 4 + 8 * variable.Extra().MissingStrings.size();
    if (bytes == 0)
        return;
    const std::int32_t header[] = {InfoRecord, LongStringMissingValues, 1, static_cast<std::int32_t>(bytes)};
    Put(header, sizeof header);
    for (const TSavVariable& variable : variables) {
        if (HasShortStorage(variable) || variable.Extra().MissingStrings.empty())
            continue;
        PutInt32(static_cast<std::int32_t>(variable.Name.size()));
        Put(variable.Name.data(), variable.Name.size());
        const auto count = static_cast<std::int8_t>(variable.Extra().MissingStrings.size());
        Put(&count, 1);
        PutInt32(8);
        for (const std::string& value : variable.Extra().MissingStrings)
            PutPadded(value, 8, ' ');
    }
}

void TSavWriter::EmitNumberOfCasesRecord(std::int64_t cases) {
    const std::int32_t header[] = {InfoRecord, NumberOfCases, 8, 2};
    const std::uint64_t values[] = {1, static_cast<std::uint64_t>(static_cast<std::int32_t>(cases))};
    Put(header, sizeof header);
    Put(values, sizeof values);
}

void TSavWriter::EmitTerminationRecord() {
    const std::int32_t record[] = {TerminationRecord, 0};
    Put(record, sizeof record);
}

const char* TSavWriter::StringBytes(const std::string& value, std::uint32_t width) {
    char* bytes = MScratch.data();
    std::memset(bytes, ' ', StorageWidth(width));
    // A long string's segments take 255 bytes of the value each, in 256.
    std::size_t from = 0, to = 0;
    while (value.size() - from > LongestShortString) {
        std::memcpy(bytes + to, value.data() + from, LongestShortString);
        from += LongestShortString;
        to += 256;
    }
    std::memcpy(bytes + to, value.data() + from, value.size() - from);
    return bytes;
}

int TSavWriter::WriteRow(const std::vector<double>& numbers, const std::vector<std::string>& strings) {
    if (MError)
        return SPSS_FILE_WRITE_ERROR;
    if (MCompressed)
        WriteCompressedRow(numbers, strings);
    else
        WriteUncompressedRow(numbers, strings);
    ++MRow;
    return Status();
}

// Codes go into the current block of 8; a literal's 8 bytes follow the
// block, and a full block is followed by a new one at once, so that a row
// whose codes fill their last block ends with an empty block. The last row
// ends its codes with the end-of-file code.
void TSavWriter::WriteCompressedRow(const std::vector<double>& numbers, const std::vector<std::string>& strings) {
    const std::size_t units = MRowLength / 8;
    char* const start = Reserve(MRowLength + 8 * (units / 8 + 2));
    auto* out = reinterpret_cast<unsigned char*>(start);
    unsigned char* codes = out;
    std::memset(codes, 0, 8);
    out += 8;
    int used = 0;
    const auto code = [&](unsigned char value, const void* literal) {
        codes[used] = value;
        if (literal) {
            std::memcpy(out, literal, 8);
            out += 8;
        }
        if (++used == 8) {
            codes = out;
            std::memset(codes, 0, 8);
            out += 8;
            used = 0;
        }
    };
    const double* values = numbers.data();
    const std::string* texts = strings.data();
    for (const TRun& run : MRuns) {
        for (const double* end = values + run.Numbers; values != end; ++values) {
            const double value = *values;
            if (Bits(value) == SysmisBits)
                code(CodeSysmis, nullptr);
            else if (value >= SmallestCoded && value <= LargestCoded && static_cast<int>(value) == value)
                code(static_cast<unsigned char>(static_cast<int>(value) + Bias), nullptr);
            else
                code(CodeLiteral, values);
        }
        if (run.StringWidth == 0)
            continue;
        ++values; // the string's unused slot
        const std::size_t storage = StorageWidth(run.StringWidth);
        const char* bytes = StringBytes(*texts++, run.StringWidth);
        for (std::size_t at = 0; at < storage; at += 8) {
            if (std::memcmp(bytes + at, "        ", 8) == 0)
                code(CodeBlanks, nullptr);
            else
                code(CodeLiteral, bytes + at);
        }
    }
    if (MRow + 1 == MCases)
        codes[used] = CodeEndOfFile;
    MUsed += static_cast<std::size_t>(reinterpret_cast<char*>(out) - start);
}

void TSavWriter::WriteUncompressedRow(const std::vector<double>& numbers, const std::vector<std::string>& strings) {
    char* out = Reserve(MRowLength);
    const double* values = numbers.data();
    const std::string* texts = strings.data();
    for (const TRun& run : MRuns) {
        std::memcpy(out, values, 8 * std::size_t(run.Numbers));
        out += 8 * std::size_t(run.Numbers);
        values += run.Numbers;
        if (run.StringWidth == 0)
            continue;
        ++values;
        const std::size_t storage = StorageWidth(run.StringWidth);
        std::memcpy(out, StringBytes(*texts++, run.StringWidth), storage);
        out += storage;
    }
    MUsed += MRowLength;
}

int TSavWriter::Finish() {
    Flush();
    return Status();
}

} // namespace spssio
