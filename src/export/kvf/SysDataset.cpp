/*
 * Writes a KVTstat system-file set made of three files. The data file holds the header at position
 * 0, followed by names, labels, value labels and columns. The index file holds one fixed-size
 * record per variable, and the documentation file holds text blocks. Bytes appended to a file
 * gather in its Pending buffer until 64 KiB or until a write elsewhere flushes them. Only one
 * variable record is held in memory, in MRecord with its number in MCurrent; SelectVar stores it
 * before loading another. Record 0, the case-text column, lives in the header, and Close stores
 * the last record and rewrites the header.
 */
#include "export/kvf/SysDataset.h"

#include "export/ExcInfo.h"
#include "export/VarDesc.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/Unicode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace KVTstatExport {

namespace {

// Columns are reserved in whole blocks of up to this many zero bytes; see ColumnEnd.
constexpr std::uint32_t ZeroBlock = 10000;

// The largest 32-bit position, so no file may exceed MaxPosition + 1 bytes.
constexpr std::uint64_t MaxPosition = 0xFFFFFFFFull;

// Bytes written at the end of a file gather up to this size before they reach it.
constexpr std::size_t PendingBytes = 64 * 1024;

// Missing-value kinds map to their file codes 1 to 4; any other kind is stored as 0.
std::uint8_t FileKind(int kind) {
    switch (kind) {
    case KVTstat::DISCRETE: return 1;
    case KVTstat::LESS_EQUAL: return 2;
    case KVTstat::GREATER_EQUAL: return 3;
    case KVTstat::INTERVAL: return 4;
    default: return 0;
    }
}

// A value of a value-label block: integer types take the value truncated toward zero.
void LabelValueBytes(const VALUE_LABEL& label, std::uint8_t type, std::uint8_t* out) {
    const double value = label.Value;
    switch (type) {
    case SYS_UINT8:
    case SYS_INT16:
    case SYS_INT32: {
        // For example, 300.7 in a SYS_UINT8 column truncates to 300 and is clamped to 255. In a
        // SYS_INT16 column, -3.9 becomes -3 and is written as the little-endian bytes FD FF.
        const double limit = type == SYS_UINT8 ? 255 : type == SYS_INT16 ? 32767 : 2147483647.0;
        const double low = type == SYS_UINT8 ? 0 : -limit - 1;
        const auto whole = static_cast<std::int64_t>(std::clamp(std::trunc(value), low, limit));
        for (std::uint32_t i = 0; i < TypeSize(type); ++i)
            out[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(whole) >> (8 * i));
        break;
    }
    case SYS_DATE: {
        // Dates are stored as their 2-byte packed form, low byte first.
        const std::uint16_t packed = PackDate(static_cast<std::int32_t>(std::trunc(value)));
        out[0] = static_cast<std::uint8_t>(packed);
        out[1] = static_cast<std::uint8_t>(packed >> 8);
        break;
    }
    case SYS_STRING8: {
        // The text is padded with zeros to 8 bytes; anything beyond 8 bytes is cut.
        std::memset(out, 0, 8);
        std::memcpy(out, label.ValueText.data(), std::min<std::size_t>(label.ValueText.size(), 8));
        break;
    }
    default: ConvertStorageValue(value, type, out); break;
    }
}

std::string ShortString(const std::string& text) {
    // The result is a length byte followed by up to 255 bytes of text. For example, "Age" becomes
    // 4 bytes, 3 followed by "Age"; longer text is cut to 255 bytes.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    return std::string(1, static_cast<char>(length)) + text.substr(0, length);
}

} // namespace

void SYSFILEINDEX::Reset() {
    *this = SYSFILEINDEX();
    Version = 3595;
    Is96 = 1;
}

void SYSFILEINDEX::SetFormatVersion(std::uint16_t version) {
    Version = version;
    Is96 = version >= VERSION96_FORMATNR ? 1 : 0;
    // 68 is the size of a SYSVARINDEX record as Bytes writes it: 4+4+4+8+8+24+3+8+2+1+1+1.
    RecordLength = version >= VERSION96_FORMATNR ? 68 : 54;
}

std::string SYSFILEINDEX::Bytes() const {
    // The fields are written little-endian in a fixed order taking 26 bytes, and resize then pads
    // the result with zeros to Size.
    std::string out;
    PutLE(out, VarCount, 2);
    PutLE(out, static_cast<std::uint32_t>(CaseCount), 4);
    PutLE(out, Version, 2);
    PutLE(out, 0, 2);
    PutLE(out, CaseTextColumn, 4);
    out.push_back(static_cast<char>(Is96));
    out.push_back('\0');
    out += "KVTS";
    PutLE(out, DatasetText, 4);
    out.push_back('\0');
    out.push_back(static_cast<char>(RecordLength));
    out.resize(Size, '\0');
    return out;
}

std::string SYSVARINDEX::Bytes() const {
    // The result is 68 bytes. The three missing values start at byte 28, the kinds at byte 52 and
    // the type at byte 55; byte 62 is zero, StartPos sits at 63, Record at 65, Flags at 66, and
    // byte 67 is zero.
    std::string out;
    PutLE(out, Column, 4);
    PutLE(out, LabelPosition, 4);
    PutLE(out, DocPosition, 4);
    PutLE(out, std::bit_cast<std::uint64_t>(Min), 8);
    PutLE(out, std::bit_cast<std::uint64_t>(Max), 8);
    for (const auto& value : MissingValues)
        out.append(reinterpret_cast<const char*>(value), 8);
    out.append(reinterpret_cast<const char*>(MissingKinds), 3);
    for (std::uint8_t byte : {Type, Decimals, Width, CarriedCode, ValueColWidth, LabelColWidth, NameLength,
                              std::uint8_t(0)})
        out.push_back(static_cast<char>(byte));
    PutLE(out, StartPos, 2);
    out.push_back(static_cast<char>(Record));
    out.push_back(static_cast<char>(Flags));
    out.push_back('\0');
    return out;
}

void SYSVARINDEX::Read(const unsigned char* b) {
    // This reads the layout that Bytes writes; the zero bytes 62 and 67 are skipped.
    Column = static_cast<std::uint32_t>(GetLE(b, 4));
    LabelPosition = static_cast<std::uint32_t>(GetLE(b + 4, 4));
    DocPosition = static_cast<std::uint32_t>(GetLE(b + 8, 4));
    Min = std::bit_cast<double>(GetLE(b + 12, 8));
    Max = std::bit_cast<double>(GetLE(b + 20, 8));
    for (int i = 0; i < 3; ++i) {
        std::memcpy(MissingValues[i], b + 28 + 8 * i, 8);
        MissingKinds[i] = b[52 + i];
    }
    Type = b[55];
    Decimals = b[56];
    Width = b[57];
    CarriedCode = b[58];
    ValueColWidth = b[59];
    LabelColWidth = b[60];
    NameLength = b[61];
    StartPos = static_cast<std::uint16_t>(GetLE(b + 63, 2));
    Record = b[65];
    Flags = b[66];
}

void SYSVARINDEX::NormaliseKinds() {
    // A pair of kinds 2 and 2 becomes 4 and 4, and a lone 4 becomes 2. If the third kind is then
    // 4, the kinds and values rotate left by one. For example, kinds {2,2,4} become {4,4,4} and
    // the values rotate; every later call rotates the values once more, so the number of calls
    // matters.
    std::uint8_t* k = MissingKinds;
    for (int i = 0; i < 2; ++i) {
        if (k[i] == 2 && k[i + 1] == 2) {
            k[i] = k[i + 1] = 4;
            break;
        }
        if (k[i] == 4) {
            if (k[i + 1] != 4)
                k[i] = 2;
            break;
        }
    }
    if (k[2] == 4) {
        std::rotate(k, k + 1, k + 3);
        std::uint8_t first[8];
        std::memcpy(first, MissingValues[0], 8);
        std::memmove(MissingValues[0], MissingValues[1], 16);
        std::memcpy(MissingValues[2], first, 8);
    }
}

void SortValueLabels::Assign(const KVTstat::TCategories& categories) {
    MCategories = categories;
    MMode = 0;
    // Mode 2 means at least one category is not numeric; otherwise the mode stays 0.
    for (int i = 0; i < MCategories.Count(); ++i)
        if (!MCategories.Get(i).IsNumeric())
            MMode = 2;
}

const VALUE_LABEL& SortValueLabels::Get(int index) {
    // An index out of range yields a label with the system-missing value.
    if (index < 0 || index >= MCategories.Count()) {
        MCurrent = VALUE_LABEL();
        MCurrent.Value = KVTstat::SysMissValue;
        return MCurrent;
    }
    KVTstat::TCategory& category = MCategories.Get(index);
    // Mode 1 reads every category as a number and mode 2 reads every category as text; mode 0
    // decides per category. Text categories keep the system-missing value and carry their text
    // converted to Windows-1252.
    const bool numeric = MMode == 1 || (MMode == 0 && category.IsNumeric());
    if (numeric) {
        MCurrent.Value = category.GetNumericValue();
    } else {
        MCurrent.Value = KVTstat::SysMissValue;
        MCurrent.ValueText = Unicode::UTF8ToWindows1252(category.GetValue());
    }
    MCurrent.Label = Unicode::UTF8ToWindows1252(category.GetLabel().GetValue());
    // MCurrent is reused, so the reference returned is valid only until the next call to Get.
    return MCurrent;
}

SYSDATASET::SYSDATASET(const FileUtils::TFileName& path, std::uint16_t version) : MVersion(version) {
    // The three file names share the path and differ only in the extensions kvf, ind and dkm, in
    // that order; index 0 is the data file.
    for (const char* extension : {"kvf", "ind", "dkm"}) {
        FileUtils::TFileName name(path);
        name.SetExtension(extension);
        MNames.push_back(name);
    }
    MHeader.Reset();
    MHeader.SetFormatVersion(version);
    MData.File = std::make_unique<FileUtils::TFile>(MNames[0], FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    MIndex.File = std::make_unique<FileUtils::TFile>(MNames[1], FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    MDoc.File = std::make_unique<FileUtils::TFile>(MNames[2], FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    // Each file is opened for exclusive read and write and emptied; if any file cannot be emptied,
    // the constructor throws before the set counts as open.
    for (auto* file : {MData.File.get(), MIndex.File.get(), MDoc.File.get()})
        if (!file->SetSize(0))
            throw FileUtils::EFileError(
                EXCEPTION_INFO("SYSDATASET::SYSDATASET", "Could not empty " + file->GetFileName().GetFullName() + "."));
    // Set before the header write so that Close, and with it the destructor, completes a set built
    // this far.
    MOpen = true;
    WriteHeader();
    // Record 0, the case-text column, starts as the current record.
    LoadVarIndex(0);
}

SYSDATASET::~SYSDATASET() {
    try {
        Close();
    } catch (...) {
        // A destructor never throws; the export that failed here removes the files.
    }
}

void SYSDATASET::Write(TSetFile& file, std::int64_t position, const std::string& bytes) {
    // This refuses any write that would end past 4 GiB; for example, 10 bytes at position
    // 0xFFFFFFF8 reach 2^32 + 2.
    if (static_cast<std::uint64_t>(position) + bytes.size() > MaxPosition + 1)
        throw FileUtils::EFileError(EXCEPTION_INFO(
            "SYSDATASET::Write", "The file " + file.File->GetFileName().GetFullName() + " would grow past 4 GiB."));
    WriteAt(file, position, bytes.data(), bytes.size());
}

void SYSDATASET::WriteAt(TSetFile& file, std::int64_t position, const char* bytes, std::size_t n) {
    const std::int64_t written = file.File->GetSize();
    // Writing at or past the bytes on disk, but no further than the end of the pending bytes,
    // changes them in memory. A large write with nothing pending goes straight to disk instead of
    // being copied.
    if (position >= written && position <= file.Size() && !(file.Pending.empty() && n >= PendingBytes)) {
        // At the end or over bytes still pending: they change in memory.
        const auto at = static_cast<std::size_t>(position - written);
        if (at + n > file.Pending.size())
            file.Pending.resize(at + n);
        std::memcpy(file.Pending.data() + at, bytes, n);
        if (file.Pending.size() >= PendingBytes)
            Flush(file);
        return;
    }
    // The pending bytes are flushed first because Flush writes them at the current disk size; a
    // direct write that grew the file first would push them out of place.
    Flush(file);
    WriteNow(file, position, bytes, n);
}

void SYSDATASET::WriteNow(TSetFile& file, std::int64_t position, const char* bytes, std::size_t n) {
    // A failed write throws through WriteFailed.
    if (!file.File->Write(position, bytes, static_cast<std::int64_t>(n)))
        WriteFailed(file, "SYSDATASET::Write");
}

void SYSDATASET::WriteFailed(const TSetFile& file, const std::string& where) const {
    // The message includes the file name and the cause of the last write error, and this call
    // always throws.
    throw FileUtils::EFileError(EXCEPTION_INFO(where, "Could not write the file " +
                                                          file.File->GetFileName().GetFullName() + ": " +
                                                          FileUtils::WriteFailureCause(file.File->LastWriteError()) +
                                                          "."));
}

void SYSDATASET::Flush(TSetFile& file) {
    if (file.Pending.empty())
        return;
    // The pending bytes started at the disk size, so they are written there.
    WriteNow(file, file.File->GetSize(), file.Pending.data(), file.Pending.size());
    file.Pending.clear();
}

void SYSDATASET::Read(TSetFile& file, std::int64_t position, char* bytes, std::size_t n) {
    const std::int64_t written = file.File->GetSize();
    // A range lying wholly in the pending bytes is copied from memory. A range touching the disk
    // flushes first, so the disk read sees every byte written.
    if (position >= written && position + static_cast<std::int64_t>(n) <= file.Size()) {
        std::memcpy(bytes, file.Pending.data() + (position - written), n);
        return;
    }
    Flush(file);
    file.File->Read(position, bytes, static_cast<std::int64_t>(n));
}

// This is the data file's size including pending bytes, which is where the next label or column is
// appended.
std::uint32_t SYSDATASET::DataEnd() const { return static_cast<std::uint32_t>(MData.Size()); }

void SYSDATASET::WriteHeader() { Write(MData, 0, MHeader.Bytes()); }

void SYSDATASET::StoreVarIndex() {
    // Record 0 is not in the index file; its column becomes the header's case-text column.
    if (MCurrent == 0) {
        MHeader.CaseTextColumn = MRecord.Column;
        return;
    }
    const std::int64_t position = std::int64_t(MCurrent - 1) * SYSVARINDEX::Size;
    const std::string cleared = SYSVARINDEX().Bytes();
    // Any gap before the record is filled with cleared records. For example, with 2 records in the
    // file and record 5 current, records 3 and 4 are written as cleared before record 5 goes in at
    // byte 272.
    for (std::int64_t at = MIndex.Size() / SYSVARINDEX::Size * SYSVARINDEX::Size; at < position;
         at += SYSVARINDEX::Size)
        Write(MIndex, at, cleared);
    Write(MIndex, position, MRecord.Bytes());
}

void SYSDATASET::LoadVarIndex(std::uint32_t n) {
    // A record not yet in the index file starts cleared.
    MRecord = SYSVARINDEX();
    MCurrent = n;
    if (n == 0) {
        MRecord.Column = MHeader.CaseTextColumn;
        MRecord.Type = SYS_INT32;
        return;
    }
    const std::int64_t position = std::int64_t(n - 1) * SYSVARINDEX::Size;
    if (MIndex.Size() >= position + SYSVARINDEX::Size) {
        unsigned char bytes[SYSVARINDEX::Size];
        Read(MIndex, position, reinterpret_cast<char*>(bytes), SYSVARINDEX::Size);
        MRecord.Read(bytes);
    }
    // Every load normalises the missing kinds, including the load of a cleared record.
    MRecord.NormaliseKinds();
}

void SYSDATASET::SelectVar(std::uint32_t n) {
    if (n == MCurrent)
        return;
    // The current record is stored before it is replaced, and the variable count grows to cover n.
    StoreVarIndex();
    if (MHeader.VarCount < n)
        MHeader.VarCount = static_cast<std::uint16_t>(n);
    LoadVarIndex(n);
}

SYSVARINDEX& SYSDATASET::GetVarIndex(std::uint32_t n) {
    // For n = 0 this returns the current record, whichever variable that is.
    if (n != 0)
        SelectVar(n);
    return MRecord;
}

void SYSDATASET::SetVarIndex(std::uint32_t n, VarDesc& desc, std::uint8_t chosen) {
    SelectVar(n);
    SYSVARINDEX& r = MRecord;
    r.Min = desc.Min;
    r.Max = desc.Max;
    // A chosen type of 0 means the description's own storage type.
    std::uint8_t type = chosen != 0 ? chosen : desc.StorageType();
    if (MVersion <= VERSION96_FORMATNR && (type == SYS_STRING8 || type == SYS_TEXT)) {
        if (!desc.Recoded)
            throw ExcInfo(1, "Internal error in handling of String vars");
        // These are the same thresholds OpenOutput uses for text codes: below 254 a byte, below
        // 32766 two bytes, otherwise four.
        type = desc.Max >= 32766 ? SYS_INT32 : desc.Max >= 254 ? SYS_INT16 : SYS_UINT8;
    }
    if (MVersion < VERSION96_FORMATNR && (type == SYS_INT32 || type == SYS_DOUBLE))
        type = SYS_FLOAT;
    r.Type = type;
    r.Decimals = static_cast<std::uint8_t>(desc.Decimals);
    r.Width = static_cast<std::uint8_t>(std::min<std::uint32_t>(desc.Width, 255));
    r.CarriedCode = desc.CarriedCode;
    r.ValueColWidth = desc.ValueColWidth;
    r.LabelColWidth = desc.LabelColWidth;
    r.StartPos = static_cast<std::uint16_t>(desc.StartPos);
    r.Record = static_cast<std::uint8_t>(desc.Record);
    // Only bit 0 of Flags follows ImplicitDecimals; the other bits keep their values.
    r.Flags = static_cast<std::uint8_t>((r.Flags & ~1u) | (desc.ImplicitDecimals ? 1u : 0u));
    // At most three missing values fit in a record; slots beyond the count keep whatever they
    // held.
    const int count = std::min(desc.Missing.Count(), 3);
    for (int i = 0; i < count; ++i) {
        std::memset(r.MissingValues[i], 0, 8);
        if (!desc.Missing.Strings.empty()) {
            const std::string& text = desc.Missing.Strings[static_cast<std::size_t>(i)].Value;
            std::memcpy(r.MissingValues[i], text.data(), std::min<std::size_t>(text.size(), 8));
            // A string missing value is stored as up to 8 bytes of text, with kind 1 for a
            // discrete value and 0 for anything else.
            r.MissingKinds[i] = desc.Missing.Strings[static_cast<std::size_t>(i)].Kind == KVTstat::DISCRETE ? 1 : 0;
        } else {
            const KVTstat::TMissing& missing = desc.Missing.Values[static_cast<std::size_t>(i)];
            // A numeric missing value is stored as the 8 bytes of the double, low byte first.
            const auto bits = std::bit_cast<std::uint64_t>(missing.Value);
            for (int b = 0; b < 8; ++b)
                r.MissingValues[i][b] = static_cast<std::uint8_t>(bits >> (8 * b));
            r.MissingKinds[i] = FileKind(missing.Kind);
        }
    }
    StoreVarIndex();
}

std::uint32_t SYSDATASET::WriteTextBlock(const std::vector<std::string>& lines, std::uint8_t flag) {
    // Position 0 therefore means that there is no text.
    if (lines.empty())
        return 0;
    if (MDoc.Size() == 0) {
        // The file starts with a 3-byte head, the version and a zero byte, so no block begins at
        // 0.
        std::string head;
        PutLE(head, MVersion, 2);
        head.push_back('\0');
        Write(MDoc, 0, head);
    }
    const auto position = static_cast<std::uint32_t>(MDoc.Size());
    std::string text;
    for (const std::string& line : lines)
        text += Unicode::UTF8ToWindows1252(line) + "\n";
    std::string block(1, static_cast<char>(flag));
    // The block is a flag byte, a 4-byte length, and the lines each ending in a newline followed
    // by a closing zero. For example, the lines {"ab"} give text "ab\n", length 4 and a 9-byte
    // block.
    PutLE(block, text.size() + 1, 4);
    block += text;
    block.push_back('\0');
    Write(MDoc, position, block);
    return position;
}

std::uint32_t SYSDATASET::WriteVarDocumentation(const std::vector<std::string>& lines, std::uint32_t n,
                                                std::uint8_t flag) {
    const std::uint32_t position = WriteTextBlock(lines, flag);
    // The block is written first and its position then goes into the variable's record; for no
    // lines, that position is 0.
    SelectVar(n);
    MRecord.DocPosition = position;
    StoreVarIndex();
    return position;
}

std::uint32_t SYSDATASET::WriteCaseText(const std::vector<std::string>& lines, std::uint8_t flag) {
    return WriteTextBlock(lines, flag);
}

std::uint32_t SYSDATASET::WriteDatasetText(const std::vector<std::string>& lines, std::uint8_t flag) {
    MHeader.DatasetText = WriteTextBlock(lines, flag);
    return MHeader.DatasetText;
}

void SYSDATASET::WriteVarLabel(std::uint32_t n, const std::string& label, const std::string& name) {
    SelectVar(n);
    std::uint32_t position = MRecord.LabelPosition;
    // The first label of a variable is appended at the data end, after the name written as a short
    // string. LabelPosition points at the label, and NameLength gives the size of the name record
    // just before it.
    if (position == 0) {
        position = DataEnd();
        if (MVersion >= VERSION96_FORMATNR && !name.empty()) {
            const std::string record = ShortString(name);
            MRecord.NameLength = static_cast<std::uint8_t>(record.size());
            Write(MData, position, record);
            position += static_cast<std::uint32_t>(record.size());
        }
        // The record is only changed in memory here; it reaches the index file when another
        // variable is selected or the set closes.
        MRecord.LabelPosition = position;
    }
    if (MVersion >= VERSION96_FORMATNR)
        Write(MData, position, ShortString(Unicode::UTF8ToWindows1252(label)));
}

std::uint32_t SYSDATASET::WriteValueLabels(SortValueLabels& labels, std::uint8_t type) {
    const std::uint32_t position = DataEnd();
    std::string block;
    // The block is a 4-byte count followed, for each label, by its value in TypeSize(type) bytes
    // and its short-string label. For example, two byte-valued labels "Yes" and "No" take 4 + 5 +
    // 4 = 13 bytes.
    PutLE(block, static_cast<std::uint32_t>(labels.Count()), 4);
    std::uint8_t value[8];
    for (int i = 0; i < labels.Count(); ++i) {
        const VALUE_LABEL& label = labels.Get(i);
        LabelValueBytes(label, type, value);
        block.append(reinterpret_cast<const char*>(value), TypeSize(type));
        block += ShortString(label.Label);
    }
    Write(MData, position, block);
    return position;
}

std::uint64_t SYSDATASET::ColumnEnd(std::uint64_t position, std::uint64_t length) {
    // The column plus one zero byte, rounded up to whole blocks. For example, length 25000 gives
    // blocks of 10000 and an end at position + 30000; length 20000 gives position + 20001; length
    // 0 gives position + 1.
    const std::uint64_t block = std::min<std::uint64_t>(length, ZeroBlock);
    const std::uint64_t blocks = block == 0 ? 0 : (length + block - 1) / block;
    return std::max(position + blocks * block, position + length + 1);
}

void SYSDATASET::GrowData(std::uint64_t end, const char* where) {
    // This checks the limit before any size changes.
    if (end > MaxPosition + 1)
        throw FileUtils::EFileError(
            EXCEPTION_INFO(where, "The file " + MNames[0].GetFullName() + " would grow past 4 GiB."));
    // Pending bytes are written before the size changes, because Flush writes them at the disk
    // size.
    Flush(MData);
    // The file only grows here, never shrinks.
    if (static_cast<std::uint64_t>(MData.File->GetSize()) < end &&
        !MData.File->SetSize(static_cast<std::int64_t>(end)))
        WriteFailed(MData, where);
}

void SYSDATASET::ReserveColumn(std::uint32_t n, std::uint32_t size, std::uint32_t count, std::uint32_t extra) {
    // Formats before 9600 have no case-text column.
    if (MVersion < VERSION96_FORMATNR && n == 0)
        return;
    SelectVar(n);
    // A column that already has a position is not reserved again.
    if (MRecord.Column != 0)
        return;
    const std::uint64_t position = DataEnd();
    const std::uint64_t length = std::uint64_t(size) * count + extra;
    // The column and the zero byte after it, in whole blocks of zeros of up
    // to ZeroBlock bytes, the last of which may reach past that byte: grown
    // with room taken on the disk at once, not written as zeros that the
    // values overwrite.
    GrowData(ColumnEnd(position, length), "SYSDATASET::ReserveColumn");
    // The first reservation with a nonzero count also sets the header's case count.
    if (MHeader.CaseCount == 0 && count != 0)
        MHeader.CaseCount = static_cast<std::int32_t>(count);
    MRecord.Column = static_cast<std::uint32_t>(position);
    StoreVarIndex();
    if (MHeader.VarCount < n)
        ++MHeader.VarCount;
}

std::vector<std::uint32_t> SYSDATASET::ReserveColumns(const std::vector<std::uint8_t>& types, std::uint32_t count,
                                                      int loads) {
    std::vector<std::uint32_t> positions(types.size(), 0);
    // Position 0 is the case-text column already reserved in the header.
    positions[0] = MHeader.CaseTextColumn;
    if (types.size() < 2)
        return positions;
    const auto last = static_cast<std::uint32_t>(types.size() - 1);
    std::uint64_t end = DataEnd();
    for (std::uint32_t n = 1; n <= last; ++n) {
        // Columns are laid out back to back from the data end, each padded as in ColumnEnd.
        positions[n] = static_cast<std::uint32_t>(end);
        end = ColumnEnd(end, std::uint64_t(TypeSize(types[n])) * count);
    }
    // Past 4 GiB, GrowData throws before any position is used.
    GrowData(end, "SYSDATASET::ReserveColumn");

    // Every record is in the index file once the current one is stored: the
    // column positions go in a stretch of records at a time.
    StoreVarIndex();
    // Every record from 1 to last has to be in the index file by now, because the stretches below
    // read them back.
    Flush(MIndex);
    constexpr std::uint32_t Stretch = 1024;
    std::string bytes;
    // For example, 2500 variables take three stretches of 1024, 1024 and 452 records.
    for (std::uint32_t first = 1; first <= last; first += Stretch) {
        const std::uint32_t n = std::min(Stretch, last - first + 1);
        const std::int64_t at = std::int64_t(first - 1) * SYSVARINDEX::Size;
        bytes.resize(std::size_t(n) * SYSVARINDEX::Size);
        Read(MIndex, at, bytes.data(), bytes.size());
        for (std::uint32_t i = 0; i < n; ++i) {
            SYSVARINDEX record;
            record.Read(reinterpret_cast<const unsigned char*>(bytes.data()) + std::size_t(i) * SYSVARINDEX::Size);
            // Each record is normalised as many times as loads says, and then takes its column
            // position.
            for (int load = 0; load < loads; ++load)
                record.NormaliseKinds();
            record.Column = positions[first + i];
            bytes.replace(std::size_t(i) * SYSVARINDEX::Size, SYSVARINDEX::Size, record.Bytes());
        }
        // The index bytes are all on disk after the flush above, so the stretch is written over
        // them in place.
        WriteNow(MIndex, at, bytes.data(), bytes.size());
    }
    // The case-text record becomes current, so that no stale record is stored over the written ones.
    LoadVarIndex(0);
    if (MHeader.CaseCount == 0 && count != 0)
        MHeader.CaseCount = static_cast<std::int32_t>(count);
    MHeader.VarCount = std::max<std::uint16_t>(MHeader.VarCount, static_cast<std::uint16_t>(last));
    return positions;
}

void SYSDATASET::WriteData(std::int64_t position, const std::uint8_t* bytes, std::size_t n) {
    // An empty write is skipped before it can touch the pending bytes.
    if (n != 0)
        WriteAt(MData, position, reinterpret_cast<const char*>(bytes), n);
}

void SYSDATASET::ReadData(std::int64_t position, std::uint8_t* bytes, std::size_t n) {
    if (n != 0)
        Read(MData, position, reinterpret_cast<char*>(bytes), n);
}

void SYSDATASET::CutData(std::int64_t size) {
    // The data file is set to the given size after the pending bytes reach the disk.
    Flush(MData);
    if (!MData.File->SetSize(size))
        WriteFailed(MData, "SYSDATASET::CutData");
}

void SYSDATASET::Close() {
    // Only the first call does any work, so the destructor's Close after an explicit Close does
    // nothing.
    if (!MOpen)
        return;
    MOpen = false;
    // This stores the last current record and rewrites the header, now holding the final counts,
    // the case-text column and the dataset text position.
    StoreVarIndex();
    WriteHeader();
    for (TSetFile* file : {&MData, &MIndex, &MDoc}) {
        Flush(*file);
        // Each file's pending bytes are written, and then the file's own buffers are flushed.
        file->File->Flush();
    }
    MData.File.reset();
    MIndex.File.reset();
    MDoc.File.reset();
}

} // namespace KVTstatExport
