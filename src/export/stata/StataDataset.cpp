/*
 * Writes one Stata data file of release 108, 110 or 113. TStataRelease turns storage types into
 * codes and widths, and StataCaserec holds one case's bytes in file layout. StataDataset writes a
 * placeholder header when it opens. Because DataStart can be computed from the variable count and
 * the release alone, cases go straight to fixed offsets and can be read back for changes. Close
 * then writes the descriptors, variable labels, expansion terminator and the label tables after
 * the last case, and rewrites the header with the final case count. MMode is 1 while writing, 2
 * when creation was refused and 3 once closed.
 */
#include "export/stata/StataDataset.h"

#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

namespace Stata {

namespace {

// Pure ASCII text is copied as it is and skips the code-page conversion.
bool IsAscii(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

// The program's UTF-8 texts as the file keeps them: Windows-1252, the code
// page Stata releases up to 13 read, with "?" for what it lacks.
std::string Windows1252(const std::string& text) { return Unicode::UTF8ToWindows1252(text); }

// Header bytes: 4 for release, byte order and the next two bytes, 2 for the variable count, 4 for
// the case count, 81 for the data label and 18 for the time stamp: 109.
constexpr std::uint32_t HeaderSize = 109;
constexpr std::uint32_t DataLabelWidth = 81;
constexpr std::uint32_t TimeStampWidth = 18;
constexpr std::uint32_t FormatWidth = 12;
constexpr std::uint32_t VarLabelWidth = 81;
constexpr std::uint32_t SortEntryWidth = 2;
// The name in a value-label table's head has this width in every release.
constexpr std::uint32_t TableNameWidth = 33;
// Put leaves this value alone, so the next PutAt always seeks.
constexpr std::uint64_t UnknownPosition = ~std::uint64_t(0);

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of a continuous count up to day D of year Y.
std::int64_t DayCount(std::int64_t y, std::int64_t d) {
    return d + (36525 * y - 43866525) / 100 - (y - 1201) / 100 + (y - 1201) / 400 - 139444;
}

// The time stamp "dd Mon yyyy hh:mm". Month names are the English ones that
// every reader of the format expects, whatever the user's locale.
std::string TimeStamp() {
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d %s %04d %02d:%02d", local.tm_mday, Months[local.tm_mon],
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    // "dd Mon yyyy hh:mm" is 17 characters, so with its terminator it fills the 18-byte field.
    return std::string(text).substr(0, TimeStampWidth - 1);
}

} // namespace

// Builds the day of the year from a formula that treats February as 30 days, then corrects it. For
// 1 March: 15275/100 = 152, plus 1 minus 91 is 62; a common year subtracts 2 and gets 60, a leap
// year subtracts 1 and gets 61. For 29 February of a leap year the formula gives 60, which is left
// as it is.
std::int32_t StataDate(int day, int month, int year) {
    int dayOfYear = (3055 * month + 6110) / 100 + day - 91;
    if (dayOfYear > 59)
        dayOfYear -= IsLeapYear(year) ? (dayOfYear > 60 ? 1 : 0) : 2;
    return static_cast<std::int32_t>(DayCount(year, dayOfYear) - DayCount(1960, 1));
}

// The fields are: release byte, old type codes, name width, expansion length width and longest
// value-label text.
const TStataRelease TStataRelease::Release113 = {113, false, 33, 4, 244};
const TStataRelease TStataRelease::Release110 = {110, true, 33, 4, 80};
const TStataRelease TStataRelease::Release108 = {108, true, 9, 2, 80};

// With old codes, 130 is a 3-byte string and the numeric letters (below 128) give 0. With new
// codes, 1 to 244 are their own width and 251 to 255 give 0.
std::uint32_t TStataRelease::StringWidth(std::uint8_t type) const {
    if (OldTypeCodes)
        return type >= 128 ? type - 127u : 0;
    return type >= 1 && type <= 244 ? type : 0;
}

char TStataRelease::NumericKind(std::uint8_t type) const {
    // strchr finds the terminator when searching for '\0', so type 0 has to be excluded
    // separately.
    if (OldTypeCodes)
        return std::strchr("bilfd", static_cast<char>(type)) && type != 0 ? static_cast<char>(type) : 0;
    switch (type) {
    case 251: return 'b';
    case 252: return 'i';
    case 253: return 'l';
    case 254: return 'f';
    case 255: return 'd';
    default: return 0;
    }
}

std::uint8_t TStataRelease::NumericType(char kind) const {
    if (OldTypeCodes)
        return static_cast<std::uint8_t>(kind);
    // The new code is 251 plus the kind's place in "bilfd": 'l' gives 253.
    return static_cast<std::uint8_t>(251 + (std::strchr("bilfd", kind) - "bilfd"));
}

std::uint8_t TStataRelease::StringType(std::uint32_t width) const {
    // Width 0 becomes 1, and anything past the maximum is cut to it. With old codes, 300 becomes
    // 128, which is type 255.
    width = std::clamp<std::uint32_t>(width, 1, MaxStringWidth());
    return static_cast<std::uint8_t>(OldTypeCodes ? width + 127 : width);
}

std::uint32_t TStataRelease::TypeWidth(std::uint8_t type) const {
    switch (NumericKind(type)) {
    case 'b': return 1;
    case 'i': return 2;
    case 'l':
    case 'f': return 4;
    case 'd': return 8;
    default: return StringWidth(type);
    }
}

// Lays the fields end to end. Types b, d and a 5-byte string give offsets 0, 1 and 9, for a
// 14-byte record. The missing record is built once and kept, so SetMissing is a single copy.
StataCaserec::StataCaserec(const TStataRelease& release, const std::vector<std::uint8_t>& types)
    : MRelease(release), MTypes(types) {
    std::uint32_t offset = 0;
    for (std::uint8_t type : MTypes) {
        MFields.push_back({offset, release.TypeWidth(type), release.NumericKind(type)});
        offset += MFields.back().Width;
    }
    MBytes.assign(offset, 0);
    FillMissing();
    MMissing = MBytes;
}

void StataCaserec::SetMissing() { std::memcpy(MBytes.data(), MMissing.data(), MBytes.size()); }

// The integer values differ between old and new type codes; float and double store 2^127 and
// 2^1023.
void StataCaserec::FillMissing() {
    const bool old = MRelease.OldTypeCodes;
    for (const TField& field : MFields) {
        std::uint8_t* at = MBytes.data() + field.Offset;
        switch (field.Kind) {
        case 'b': Store<std::int8_t>(at, old ? 127 : 101); break;
        case 'i': Store<std::int16_t>(at, old ? 32767 : 32741); break;
        case 'l': Store<std::int32_t>(at, old ? 2147483647 : 2147483621); break;
        case 'f': Store<float>(at, std::ldexp(1.0f, 127)); break;
        case 'd': Store<double>(at, std::ldexp(1.0, 1023)); break;
        default: std::memset(at, 0, field.Width); break;
        }
    }
}

// Text is converted before it is measured, so the width counts Windows-1252 bytes. strnlen stops
// at the width, so text that fills the field has no terminator, and the rest of the field is
// zeroed.
void StataCaserec::SetString(std::uint32_t variable, const char* text) {
    const TField& field = Field(variable);
    if (field.Kind != 0)
        return;
    std::uint8_t* at = MBytes.data() + field.Offset;
    std::string converted;
    if (text && !IsAscii(text)) {
        converted = Windows1252(text);
        text = converted.c_str();
    }
    const std::size_t length = text ? ::strnlen(text, field.Width) : 0;
    std::memcpy(at, text ? text : "", length);
    std::memset(at + length, 0, field.Width - length);
}

StataDataset::StataDataset(const std::string& fileName, std::uint32_t nvar)
    : StataDataset(fileName, nvar, TStataRelease::Release113) {}

StataDataset::StataDataset(const std::string& fileName, std::uint32_t nvar, const TStataRelease& release)
    : MRelease(&release) {
    Open(fileName, nvar);
}

// The file is opened for update ("+") because GoToCase reads earlier cases back. The "e" flag asks
// glibc to close it on exec. Too many variables or a failed fopen leave MMode at 2, with no header
// written.
void StataDataset::Open(const std::string& fileName, std::uint32_t nvar) {
    MTimeStamp = TimeStamp();
    if (nvar > MaxVariables)
        return;
    MFile = std::fopen(fileName.c_str(), "wb+e");
    if (!MFile) {
        MWriteError = errno;
        return;
    }
    // A buffer of our own: given none, the C library takes the size of a disk
    // block instead, and a wide case record goes out in several small writes.
    MBuffer = std::make_unique<char[]>(BufferSize);
    std::setvbuf(MFile, MBuffer.get(), _IOFBF, BufferSize);
    MMode = 1;
    MNvar = nvar;
    MTypes.assign(nvar, 0);
    MNames.assign(nvar, "");
    MFormats.assign(nvar, "");
    MLabelNames.assign(nvar, "");
    MLabels.assign(nvar, "");
    // The header is written now with 0 cases to hold its place, and Close writes it again.
    WriteFileHeader();
}

StataDataset::~StataDataset() { Close(); }

// A null name, format or label keeps the earlier value. Names are cut to NameLength, formats to 11
// bytes, and labels, after conversion, to 80.
int StataDataset::SetVariable(std::uint32_t n, std::uint8_t type, const char* name, const char* format,
                              const char* label) {
    if (n < 1 || n > MNvar)
        return VariableOutOfRange;
    if (MMode != 1)
        return NotWriting;
    const std::size_t i = n - 1;
    MTypes[i] = type;
    if (name)
        MNames[i] = std::string(name).substr(0, NameLength());
    if (format)
        MFormats[i] = std::string(format).substr(0, FormatWidth - 1);
    if (label)
        MLabels[i] = Windows1252(label).substr(0, VarLabelWidth - 1);
    return OK;
}

// Variable 3 with an empty name gets table "V3". The duplicate check comes before MLabelNames is
// set, so a refused table does not attach the variable to another table of that name.
int StataDataset::AddValueLabel(std::uint32_t n, const std::string& name, const std::vector<std::int32_t>& values,
                                const std::vector<std::string>& texts) {
    if (MMode != 1)
        return NotWriting;
    if (n < 1 || n > MNvar)
        return VariableOutOfRange;
    const std::string table = name.empty() ? "V" + std::to_string(n) : name.substr(0, NameLength());
    if (MTableKeys.contains(TableKey(table)))
        return TableExists;
    MLabelNames[n - 1] = table;
    return AddLabelTable(table, values, texts);
}

// A table added here belongs to no variable unless AddValueLabel names it. Pairs are cut to the
// shorter list: 3 values and 2 texts keep 2 entries.
int StataDataset::AddLabelTable(const std::string& name, const std::vector<std::int32_t>& values,
                                const std::vector<std::string>& texts) {
    if (MMode != 1)
        return NotWriting;
    const std::string table = name.substr(0, NameLength());
    if (!MTableKeys.insert(TableKey(table)).second)
        return TableExists;
    TLabelTable entry{table, values, {}};
    entry.Values.resize(std::min(values.size(), texts.size()));
    for (std::size_t i = 0; i < entry.Values.size(); ++i)
        entry.Texts.push_back(Windows1252(texts[i]).substr(0, MRelease->LabelTextCut));
    MTables.push_back(std::move(entry));
    return OK;
}

// "Sex" and "SEX" give the same key and count as duplicates.
std::string StataDataset::TableKey(const std::string& name) const { return UpperAscii(name.substr(0, NameLength())); }

// The count only bounds GoToCase and WriteCase; the header records the cases actually written.
int StataDataset::SetCaseCount(std::uint32_t count) {
    if (MMode != 1)
        return NotWriting;
    if (MCaseCountSet)
        return CaseCountSet;
    MCaseCount = count;
    MCaseCountSet = true;
    return OK;
}

const char* StataDataset::ResultText(int result) {
    switch (result) {
    case OK: return "No error";
    case WriteFailed: return "The Stata file cannot be written";
    case NotWriting: return "The Stata file cannot be created";
    case TableExists: return "Two value-label tables have the same name";
    case VariableOutOfRange: return "There is no variable at that position";
    case CaseOutOfRange: return "A case beyond the announced number of cases";
    case NoVariables: return "A Stata file needs at least one variable";
    case VariableUndefined: return "A variable has no storage type or no name";
    case CaseCountSet: return "The number of cases is already set";
    default: return "Unknown Stata file error";
    }
}

// Width 0 covers a type never set (0) and any code that is not a type.
std::uint32_t StataDataset::UndefinedVariable() const {
    for (std::uint32_t i = 0; i < MNvar; ++i)
        if (MRelease->TypeWidth(MTypes[i]) == 0 || MNames[i].empty())
            return i + 1;
    return 0;
}

int StataDataset::CheckVariables() const {
    if (MNvar == 0)
        return NoVariables;
    return UndefinedVariable() == 0 ? OK : VariableUndefined;
}

// The first call builds the case record from the types as they stand, so every variable must be
// set before it. The current case is written before the buffer is reused. Skipped cases are
// written as missing: with 0 cases written, GoToCase(3) writes cases 1 and 2 and starts case 3
// from missing. A case already written is read back, so changes to it overwrite it.
int StataDataset::GoToCase(std::uint32_t n) {
    if (n == 0 || (MCaseCountSet && n > MCaseCount))
        return CaseOutOfRange;
    if (!MCaseRec) {
        if (int code = CheckVariables())
            return code;
        MCaseRec = std::make_unique<StataCaserec>(*MRelease, MTypes);
    }
    if (MCurrentCase != 0 && MCurrentCase != n)
        WriteCase(MCurrentCase);
    while (MNobs + 1 < n) {
        MCaseRec->SetMissing();
        WriteCase(MNobs + 1);
    }
    if (n > MNobs)
        MCaseRec->SetMissing();
    else
        ReadCase(n);
    MCurrentCase = n;
    return OK;
}

// For release 110 each variable takes 1+33+2+12+33 = 81 descriptor bytes and 81 label bytes. With
// 2 variables: 109 + 162 + 2 + 162 + 5 = 440.
std::uint64_t StataDataset::DataStart() const {
    const std::uint64_t descriptors = 1 + MRelease->NameWidth + SortEntryWidth + FormatWidth + MRelease->NameWidth;
    const std::uint64_t expansion = 1 + MRelease->ExpansionWidth; // the terminator alone
    return HeaderSize + MNvar * descriptors + SortEntryWidth + std::uint64_t(MNvar) * VarLabelWidth + expansion;
}

int StataDataset::WriteCase(std::uint32_t n) {
    if (n == 0 || (MCaseCountSet && n > MCaseCount))
        return CaseOutOfRange;
    const std::uint64_t length = MCaseRec->RecordLength();
    PutAt(DataStart() + length * (n - 1), MCaseRec->Bytes(), length);
    // Rewriting an earlier case leaves the count unchanged.
    MNobs = std::max(MNobs, n);
    return OK;
}

int StataDataset::ReadCase(std::uint32_t n) {
    const std::uint64_t length = MCaseRec->RecordLength();
    // Marking the position unknown makes the next PutAt seek, which a stream opened for update
    // needs between a read and a write. A failed read is counted as a failed write.
    MFilePosition = UnknownPosition;
    if (std::fseek(MFile, static_cast<long>(DataStart() + length * (n - 1)), SEEK_SET) != 0 ||
        std::fread(MCaseRec->Bytes(), 1, length, MFile) != length)
        NoteWriteFailure();
    return OK;
}

// Only the first failure's errno is kept.
void StataDataset::NoteWriteFailure() {
    if (!MWriteFailed)
        MWriteError = errno;
    MWriteFailed = true;
}

// With size 0 nothing is written, so PutAt(position, nullptr, 0) only moves the stream. The
// position advances even when the write fails.
void StataDataset::Put(const void* data, std::size_t size) {
    if (size != 0 && std::fwrite(data, 1, size, MFile) != size)
        NoteWriteFailure();
    if (MFilePosition != UnknownPosition)
        MFilePosition += size;
}

void StataDataset::PutAt(std::uint64_t position, const void* data, std::size_t size) {
    if (position != MFilePosition) {
        if (std::fseek(MFile, static_cast<long>(position), SEEK_SET) != 0)
            NoteWriteFailure();
        MFilePosition = position;
    }
    Put(data, size);
}

// Cuts or zero-pads the text to exactly Width bytes, so text as long as the width has no
// terminator.
void StataDataset::PutText(const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    Put(field.data(), width);
}

// The second byte records the host byte order (1 big-endian, 2 little-endian), and every number
// goes out in that order. The variable count fits 16 bits because Open refuses more than
// MaxVariables.
void StataDataset::WriteFileHeader() {
    const std::uint8_t head[4] = {MRelease->Release,
                                  std::endian::native == std::endian::big ? std::uint8_t(1) : std::uint8_t(2), 1, 0};
    PutAt(0, head, sizeof head);
    const std::uint16_t nvar = static_cast<std::uint16_t>(MNvar);
    Put(&nvar, sizeof nvar);
    Put(&MNobs, sizeof MNobs);
    PutText("", DataLabelWidth);
    PutText(MTimeStamp, TimeStampWidth);
}

void StataDataset::WriteDescriptors() {
    // Seeks back to just after the header, since the stream may stand after the cases.
    PutAt(HeaderSize, MTypes.data(), MTypes.size());
    for (const std::string& name : MNames)
        PutText(name, MRelease->NameWidth);
    // Nvar+1 zero entries of 2 bytes each.
    const std::vector<std::uint8_t> sortList((MNvar + 1) * SortEntryWidth, 0);
    Put(sortList.data(), sortList.size());
    for (const std::string& format : MFormats)
        PutText(format, FormatWidth);
    for (const std::string& name : MLabelNames)
        PutText(name, MRelease->NameWidth);
}

void StataDataset::WriteVariableLabels() {
    for (const std::string& label : MLabels)
        PutText(label, VarLabelWidth);
}

void StataDataset::WriteExpansionFields() {
    const std::uint8_t terminator[5] = {0, 0, 0, 0, 0};
    // Writes 3 bytes for release 108 and 5 for 110 and 113.
    Put(terminator, 1 + MRelease->ExpansionWidth);
}

// Each text is followed by a zero, and its offset is where it starts in that block. Texts "No" and
// "Yes" give offsets 0 and 3, a length of 7, and a total of 8 + 16 + 7 = 31 after the leading
// length.
void StataDataset::WriteLabelTable(const TLabelTable& table) {
    const std::uint32_t count = static_cast<std::uint32_t>(table.Values.size());
    std::vector<std::uint32_t> offsets;
    std::uint32_t textLength = 0;
    for (const std::string& text : table.Texts) {
        offsets.push_back(textLength);
        textLength += static_cast<std::uint32_t>(text.size()) + 1;
    }
    const std::uint32_t rest = 8 + 8 * count + textLength;
    Put(&rest, sizeof rest);
    PutText(table.Name, TableNameWidth);
    PutText("", 3);
    Put(&count, sizeof count);
    Put(&textLength, sizeof textLength);
    Put(offsets.data(), offsets.size() * sizeof(std::uint32_t));
    Put(table.Values.data(), table.Values.size() * sizeof(std::int32_t));
    for (const std::string& text : table.Texts)
        Put(text.c_str(), text.size() + 1);
}

// Without a file, Close returns OK if it was already closed and WriteFailed if the file was never
// created. The last case is written first because only the record holds it.
int StataDataset::Close() {
    if (!MFile)
        return MMode == 3 ? OK : WriteFailed;
    if (MCaseRec && MCurrentCase != 0)
        WriteCase(MCurrentCase);
    WriteDescriptors();
    WriteVariableLabels();
    WriteExpansionFields();
    // The tables follow the cases actually written.
    if (!MTables.empty()) {
        // With no case ever started there is no record, so the length is summed from the types;
        // MNobs is then 0 and the tables start at DataStart.
        std::uint64_t length = MCaseRec ? MCaseRec->RecordLength() : 0;
        if (!MCaseRec)
            for (std::uint8_t type : MTypes)
                length += MRelease->TypeWidth(type);
        PutAt(DataStart() + length * MNobs, nullptr, 0);
        for (const TLabelTable& table : MTables)
            WriteLabelTable(table);
    }
    // The header is written last so that it carries the final case count.
    WriteFileHeader();
    if (std::fflush(MFile) != 0)
        NoteWriteFailure();
    if (std::fclose(MFile) != 0)
        NoteWriteFailure();
    MFile = nullptr;
    MMode = 3;
    return MWriteFailed ? WriteFailed : OK;
}

} // namespace Stata

namespace Stata7 {

// 6 and 108 select release 108; any other value selects 110.
const Stata::TStataRelease& StataDataset::ReleaseOf(int release) {
    return release == 6 || release == 108 ? Stata::TStataRelease::Release108 : Stata::TStataRelease::Release110;
}

StataDataset::StataDataset(const std::string& fileName, std::uint32_t nvar, int release)
    : Stata::StataDataset(fileName, nvar, ReleaseOf(release)) {}

} // namespace Stata7
