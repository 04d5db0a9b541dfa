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

constexpr std::uint32_t ZeroBlock = 10000;

constexpr std::uint64_t MaxPosition = 0xFFFFFFFFull;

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
        const double limit = type == SYS_UINT8 ? 255 : type == SYS_INT16 ? 32767 : 2147483647.0;
        const double low = type == SYS_UINT8 ? 0 : -limit - 1;
        const auto whole = static_cast<std::int64_t>(std::clamp(std::trunc(value), low, limit));
        for (std::uint32_t i = 0; i < TypeSize(type); ++i)
            out[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(whole) >> (8 * i));
        break;
    }
    case SYS_DATE: {
        const std::uint16_t packed = PackDate(static_cast<std::int32_t>(std::trunc(value)));
        out[0] = static_cast<std::uint8_t>(packed);
        out[1] = static_cast<std::uint8_t>(packed >> 8);
        break;
    }
    case SYS_STRING8: {
        std::memset(out, 0, 8);
        std::memcpy(out, label.ValueText.data(), std::min<std::size_t>(label.ValueText.size(), 8));
        break;
    }
    default: ConvertStorageValue(value, type, out); break;
    }
}

std::string ShortString(const std::string& text) {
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
    RecordLength = version >= VERSION96_FORMATNR ? 68 : 54;
}

std::string SYSFILEINDEX::Bytes() const {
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
    for (int i = 0; i < MCategories.Count(); ++i)
        if (!MCategories.Get(i).IsNumeric())
            MMode = 2;
}

const VALUE_LABEL& SortValueLabels::Get(int index) {
    if (index < 0 || index >= MCategories.Count()) {
        MCurrent = VALUE_LABEL();
        MCurrent.Value = KVTstat::SysMissValue;
        return MCurrent;
    }
    KVTstat::TCategory& category = MCategories.Get(index);
    const bool numeric = MMode == 1 || (MMode == 0 && category.IsNumeric());
    if (numeric) {
        MCurrent.Value = category.GetNumericValue();
    } else {
        MCurrent.Value = KVTstat::SysMissValue;
        MCurrent.ValueText = Unicode::UTF8ToWindows1252(category.GetValue());
    }
    MCurrent.Label = Unicode::UTF8ToWindows1252(category.GetLabel().GetValue());
    return MCurrent;
}

SYSDATASET::SYSDATASET(const FileUtils::TFileName& path, std::uint16_t version) : MVersion(version) {
    for (const char* extension : {"kvf", "ind", "dkm"}) {
        FileUtils::TFileName name(path);
        name.SetExtension(extension);
        MNames.push_back(name);
    }
    MHeader.Reset();
    MHeader.SetFormatVersion(version);
    MData = std::make_unique<FileUtils::TFile>(MNames[0], FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    MIndex = std::make_unique<FileUtils::TFile>(MNames[1], FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    MDoc = std::make_unique<FileUtils::TFile>(MNames[2], FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    for (auto* file : {MData.get(), MIndex.get(), MDoc.get()})
        if (!file->SetSize(0))
            throw FileUtils::EFileError(
                EXCEPTION_INFO("SYSDATASET::SYSDATASET", "Could not empty " + file->GetFileName().GetFullName() + "."));
    MOpen = true;
    WriteHeader();
    LoadVarIndex(0);
}

SYSDATASET::~SYSDATASET() {
    try {
        Close();
    } catch (...) {
        // A destructor never throws; the export that failed here removes the files.
    }
}

void SYSDATASET::Write(FileUtils::TFile& file, std::int64_t position, const std::string& bytes) {
    if (static_cast<std::uint64_t>(position) + bytes.size() > MaxPosition + 1)
        throw FileUtils::EFileError(EXCEPTION_INFO("SYSDATASET::Write", "The file " + file.GetFileName().GetFullName() +
                                                                            " would grow past 4 GiB."));
    if (!file.Write(position, bytes))
        throw FileUtils::EFileError(
            EXCEPTION_INFO("SYSDATASET::Write", "Could not write the file " + file.GetFileName().GetFullName() + ": " +
                                                    FileUtils::WriteFailureCause(file.LastWriteError()) + "."));
}

std::uint32_t SYSDATASET::DataEnd() const { return static_cast<std::uint32_t>(MData->GetSize()); }

void SYSDATASET::WriteHeader() { Write(*MData, 0, MHeader.Bytes()); }

void SYSDATASET::StoreVarIndex() {
    if (MCurrent == 0) {
        MHeader.CaseTextColumn = MRecord.Column;
        return;
    }
    const std::int64_t position = std::int64_t(MCurrent - 1) * SYSVARINDEX::Size;
    const std::string cleared = SYSVARINDEX().Bytes();
    for (std::int64_t at = MIndex->GetSize() / SYSVARINDEX::Size * SYSVARINDEX::Size; at < position;
         at += SYSVARINDEX::Size)
        Write(*MIndex, at, cleared);
    Write(*MIndex, position, MRecord.Bytes());
}

void SYSDATASET::LoadVarIndex(std::uint32_t n) {
    MRecord = SYSVARINDEX();
    MCurrent = n;
    if (n == 0) {
        MRecord.Column = MHeader.CaseTextColumn;
        MRecord.Type = SYS_INT32;
        return;
    }
    const std::int64_t position = std::int64_t(n - 1) * SYSVARINDEX::Size;
    if (MIndex->GetSize() >= position + SYSVARINDEX::Size) {
        unsigned char bytes[SYSVARINDEX::Size];
        MIndex->Read(position, bytes, SYSVARINDEX::Size);
        MRecord.Read(bytes);
    }
    MRecord.NormaliseKinds();
}

void SYSDATASET::SelectVar(std::uint32_t n) {
    if (n == MCurrent)
        return;
    StoreVarIndex();
    if (MHeader.VarCount < n)
        MHeader.VarCount = static_cast<std::uint16_t>(n);
    LoadVarIndex(n);
}

SYSVARINDEX& SYSDATASET::GetVarIndex(std::uint32_t n) {
    if (n != 0)
        SelectVar(n);
    return MRecord;
}

void SYSDATASET::SetVarIndex(std::uint32_t n, VarDesc& desc, std::uint8_t chosen) {
    SelectVar(n);
    SYSVARINDEX& r = MRecord;
    r.Min = desc.Min;
    r.Max = desc.Max;
    std::uint8_t type = chosen != 0 ? chosen : desc.StorageType();
    if (MVersion <= VERSION96_FORMATNR && (type == SYS_STRING8 || type == SYS_TEXT)) {
        if (!desc.Recoded)
            throw ExcInfo(1, "Internal error in handling of String vars");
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
    r.Flags = static_cast<std::uint8_t>((r.Flags & ~1u) | (desc.ImplicitDecimals ? 1u : 0u));
    const int count = std::min(desc.Missing.Count(), 3);
    for (int i = 0; i < count; ++i) {
        std::memset(r.MissingValues[i], 0, 8);
        if (!desc.Missing.Strings.empty()) {
            const std::string& text = desc.Missing.Strings[static_cast<std::size_t>(i)].Value;
            std::memcpy(r.MissingValues[i], text.data(), std::min<std::size_t>(text.size(), 8));
            r.MissingKinds[i] = desc.Missing.Strings[static_cast<std::size_t>(i)].Kind == KVTstat::DISCRETE ? 1 : 0;
        } else {
            const KVTstat::TMissing& missing = desc.Missing.Values[static_cast<std::size_t>(i)];
            const auto bits = std::bit_cast<std::uint64_t>(missing.Value);
            for (int b = 0; b < 8; ++b)
                r.MissingValues[i][b] = static_cast<std::uint8_t>(bits >> (8 * b));
            r.MissingKinds[i] = FileKind(missing.Kind);
        }
    }
    StoreVarIndex();
}

std::uint32_t SYSDATASET::WriteTextBlock(const std::vector<std::string>& lines, std::uint8_t flag) {
    if (lines.empty())
        return 0;
    if (MDoc->GetSize() == 0) {
        std::string head;
        PutLE(head, MVersion, 2);
        head.push_back('\0');
        Write(*MDoc, 0, head);
    }
    const auto position = static_cast<std::uint32_t>(MDoc->GetSize());
    std::string text;
    for (const std::string& line : lines)
        text += Unicode::UTF8ToWindows1252(line) + "\n";
    std::string block(1, static_cast<char>(flag));
    PutLE(block, text.size() + 1, 4);
    block += text;
    block.push_back('\0');
    Write(*MDoc, position, block);
    return position;
}

std::uint32_t SYSDATASET::WriteVarDocumentation(const std::vector<std::string>& lines, std::uint32_t n,
                                                std::uint8_t flag) {
    const std::uint32_t position = WriteTextBlock(lines, flag);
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
    if (position == 0) {
        position = DataEnd();
        if (MVersion >= VERSION96_FORMATNR && !name.empty()) {
            const std::string record = ShortString(name);
            MRecord.NameLength = static_cast<std::uint8_t>(record.size());
            Write(*MData, position, record);
            position += static_cast<std::uint32_t>(record.size());
        }
        MRecord.LabelPosition = position;
    }
    if (MVersion >= VERSION96_FORMATNR)
        Write(*MData, position, ShortString(Unicode::UTF8ToWindows1252(label)));
}

std::uint32_t SYSDATASET::WriteValueLabels(SortValueLabels& labels, std::uint8_t type) {
    const std::uint32_t position = DataEnd();
    std::string block;
    PutLE(block, static_cast<std::uint32_t>(labels.Count()), 4);
    std::uint8_t value[8];
    for (int i = 0; i < labels.Count(); ++i) {
        const VALUE_LABEL& label = labels.Get(i);
        LabelValueBytes(label, type, value);
        block.append(reinterpret_cast<const char*>(value), TypeSize(type));
        block += ShortString(label.Label);
    }
    Write(*MData, position, block);
    return position;
}

void SYSDATASET::ReserveColumn(std::uint32_t n, std::uint32_t size, std::uint32_t count, std::uint32_t extra) {
    if (MVersion < VERSION96_FORMATNR && n == 0)
        return;
    SelectVar(n);
    if (MRecord.Column != 0)
        return;
    const std::uint64_t position = DataEnd();
    const std::uint64_t length = std::uint64_t(size) * count + extra;
    if (position + length + 1 > MaxPosition + 1)
        throw FileUtils::EFileError(EXCEPTION_INFO("SYSDATASET::ReserveColumn", "The file " + MNames[0].GetFullName() +
                                                                                    " would grow past 4 GiB."));
    // The column and the zero byte after it, in whole blocks of zeros of up
    // to ZeroBlock bytes, the last of which may reach past that byte: grown
    // with room taken on the disk at once, not written as zeros that the
    // values overwrite.
    const std::uint64_t block = std::min<std::uint64_t>(length, ZeroBlock);
    const std::uint64_t blocks = block == 0 ? 0 : (length + block - 1) / block;
    const std::uint64_t end = std::max(position + blocks * block, position + length + 1);
    if (end > MaxPosition + 1)
        throw FileUtils::EFileError(EXCEPTION_INFO("SYSDATASET::ReserveColumn",
                                                   "The file " + MNames[0].GetFullName() + " would grow past 4 GiB."));
    if (static_cast<std::uint64_t>(MData->GetSize()) < end && !MData->SetSize(static_cast<std::int64_t>(end)))
        throw FileUtils::EFileError(EXCEPTION_INFO(
            "SYSDATASET::ReserveColumn", "Could not write the file " + MData->GetFileName().GetFullName() + ": " +
                                             FileUtils::WriteFailureCause(MData->LastWriteError()) + "."));
    if (MHeader.CaseCount == 0 && count != 0)
        MHeader.CaseCount = static_cast<std::int32_t>(count);
    MRecord.Column = static_cast<std::uint32_t>(position);
    StoreVarIndex();
    if (MHeader.VarCount < n)
        ++MHeader.VarCount;
}

void SYSDATASET::WriteColumn(std::uint32_t n, std::uint32_t first, std::uint32_t count, const std::uint8_t* values) {
    if (count == 0)
        return;
    SelectVar(n);
    const std::uint32_t size = TypeSize(MRecord.Type);
    const std::int64_t position = std::int64_t(MRecord.Column) + std::int64_t(size) * first;
    Write(*MData, position, std::string(reinterpret_cast<const char*>(values), std::size_t(size) * count));
}

void SYSDATASET::Close() {
    if (!MOpen)
        return;
    MOpen = false;
    StoreVarIndex();
    WriteHeader();
    MData->Flush();
    MIndex->Flush();
    MDoc->Flush();
    MData.reset();
    MIndex.reset();
    MDoc.reset();
}

} // namespace KVTstatExport
