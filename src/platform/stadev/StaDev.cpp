/*
 * Writes a file as a 32-byte header, a dense block of little-endian doubles laid out case by case,
 * then a dictionary. StaCreateFile writes a header whose dictionary offset is 0 and registers a
 * TStaFile in a handle table. The naming, format, missing-code and label calls only fill that
 * file's in-memory TColumn entries. StaSetData writes each value straight to its fixed offset, and
 * consecutive cells are gathered into one write. StaCloseFile flushes the gathered cells, appends
 * the dictionary, and rewrites the header with the dictionary's offset. Write failures are
 * recorded on the file and reported by StaSetData and StaCloseFile.
 */
#include "platform/stadev/StaDev.h"

#include "platform/HandleTable.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace StaDev {

namespace {

constexpr char Magic[8] = {'D', 'R', 'V', 'S', 'T', 'A', '0', '1'};
// 8 magic bytes, then two 4-byte counts and two 8-byte numbers, as PutHeader writes them: 8 + 4 +
// 4 + 8 + 8 = 32.
constexpr std::uint64_t HeaderSize = 32;
// Position starts at this value, so the first PutAt always seeks; Put does not advance an unknown
// position.
constexpr std::uint64_t UnknownPosition = ~std::uint64_t(0);

// HasLong tells a null long label from an empty one; it becomes a flag byte before the optional
// long text.
struct TLabel {
    double Value;
    std::string Short;
    bool HasLong;
    std::string Long;
};

// Kept in memory until StaCloseFile. A column never described is written with empty texts, zero
// formats, missing code 0 and no labels.
struct TColumn {
    std::string Name;
    std::string Label;
    std::int32_t Width = 0;
    std::int32_t Decimals = 0;
    std::int32_t DateFlag = 0;
    std::int32_t DateFormat = 0;
    double MissingCode = 0;
    std::vector<TLabel> Labels;
};

// One open file: the values go straight to their place, the dictionary waits for the close.
struct TStaFile {
    std::FILE* File = nullptr;
    std::uint32_t VarCount = 0;
    std::uint32_t CaseCount = 0;
    std::vector<TColumn> Columns;
    // The stream's offset as tracked by Put and PutAt; it lets sequential writes skip the fseek.
    std::uint64_t Position = UnknownPosition;
    bool Failed = false;
    int Error = 0; // errno of the first failed write
    // 1 MiB holds 131072 doubles. It is a multiple of 8, so RunSize reaches the capacity exactly
    // and never passes it.
    static constexpr std::size_t RunCapacity = std::size_t(1) << 20;
    // A plain array filled by length: a vector's insert costs more than the copy itself.
    std::unique_ptr<unsigned char[]> Run = std::make_unique<unsigned char[]>(RunCapacity);
    std::size_t RunSize = 0;
    // The file offset of the first byte in Run; it is meaningful only while RunSize is not 0.
    std::uint64_t RunStart = 0;

    // Keeps the errno of the first failure only, so a later error cannot hide the original cause.
    void Fail() {
        if (!Failed)
            Error = errno;
        Failed = true;
    }
    // A zero size skips fwrite, which lets PutAt(position, nullptr, 0) only seek. Position
    // advances even when the write failed.
    void Put(const void* data, std::size_t size) {
        if (size != 0 && std::fwrite(data, 1, size, File) != size)
            Fail();
        if (Position != UnknownPosition)
            Position += size;
    }
    void PutAt(std::uint64_t position, const void* data, std::size_t size) {
        if (position != Position) {
            if (std::fseek(File, static_cast<long>(position), SEEK_SET) != 0)
                Fail();
            Position = position;
        }
        Put(data, size);
    }
    // Always writes little-endian: on a big-endian host the bytes are reversed before the write.
    template <class T> void PutNumber(T value) {
        if constexpr (std::endian::native == std::endian::big) {
            unsigned char bytes[sizeof value];
            std::memcpy(bytes, &value, sizeof value);
            for (std::size_t i = 0; i < sizeof value / 2; ++i)
                std::swap(bytes[i], bytes[sizeof value - 1 - i]);
            Put(bytes, sizeof value);
        } else {
            Put(&value, sizeof value);
        }
    }
    // A 32-bit byte count, then the bytes with no terminator.
    void PutText(const std::string& text) {
        PutNumber<std::uint32_t>(static_cast<std::uint32_t>(text.size()));
        Put(text.data(), text.size());
    }
    // Values of consecutive cells gather in Run and go to the file in one write.
    void PutCell(std::uint64_t position, double value) {
        // Example: cells at offsets 32 and 40 form one 16-byte run. A cell at 56 is not at 32 + 16
        // = 48, so the run is written first and a new run starts at 56.
        if (RunSize != 0 && position != RunStart + RunSize)
            FlushRun();
        if (RunSize == 0)
            RunStart = position;
        unsigned char* bytes = Run.get() + RunSize;
        std::memcpy(bytes, &value, sizeof value);
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof value);
        RunSize += sizeof value;
        if (RunSize >= RunCapacity)
            FlushRun();
    }
    void FlushRun() {
        if (RunSize != 0)
            PutAt(RunStart, Run.get(), RunSize);
        RunSize = 0;
    }
    // The magic, the two counts, the dictionary offset and a zero, 32 bytes in all, always at
    // offset 0.
    void PutHeader(std::uint64_t dictionary) {
        PutAt(0, Magic, sizeof Magic);
        PutNumber<std::uint32_t>(VarCount);
        PutNumber<std::uint32_t>(CaseCount);
        PutNumber<std::uint64_t>(dictionary);
        PutNumber<std::uint64_t>(0);
    }
};

Platform::THandleTable<THandle, TStaFile>& Files() {
    static Platform::THandleTable<THandle, TStaFile> files;
    return files;
}

thread_local int LastWriteError = 0;
thread_local TCreateFailure LastCreateFailure = StaCreated;

// Returns 0 as the handle and keeps the reason and errno for this thread.
THandle CreateFailed(TCreateFailure why, int error = 0) {
    LastCreateFailure = why;
    LastWriteError = error;
    return 0;
}

// 1, or 0 for a file on which a write failed, keeping its cause for StaLastWriteError.
std::int16_t Result(const TStaFile& file) {
    if (!file.Failed)
        return 1;
    LastWriteError = file.Error;
    return 0;
}

// Columns count from 1. Column 0, a column past VarCount or an unknown handle gives null.
TColumn* FindColumn(THandle handle, std::uint32_t column) {
    TStaFile* file = Files().Find(handle);
    if (!file || column < 1 || column > file->VarCount)
        return nullptr;
    return &file->Columns[column - 1];
}

} // namespace

// Resets both of this thread's failure records, so they describe only this call.
THandle StaCreateFile(std::uint32_t varCount, std::uint32_t caseCount, const char* path) {
    LastWriteError = 0;
    LastCreateFailure = StaCreated;
    if (!path)
        return CreateFailed(StaNotOpened);
    if (varCount == 0)
        return CreateFailed(StaNoVariables);
    if (varCount > MaxVariables)
        return CreateFailed(StaTooManyVariables);
    // Computed in 64 bits. Example: 1000 variables × 536870 cases × 8 + 32 = 4,294,960,032 fits in
    // MaxFileSize, but 536871 cases gives 4,294,968,032 and fails.
    if (HeaderSize + std::uint64_t(varCount) * caseCount * sizeof(double) > MaxFileSize)
        return CreateFailed(StaTooLarge);
    // The "e" asks glibc for close-on-exec; "+" allows the seeks back for cells and the header.
    std::FILE* stream = std::fopen(path, "wb+e");
    if (!stream)
        return CreateFailed(StaNotOpened, errno);
    std::setvbuf(stream, nullptr, _IOFBF, 1 << 20);
    auto file = std::make_unique<TStaFile>();
    file->File = stream;
    file->VarCount = varCount;
    file->CaseCount = caseCount;
    // Sized once so FindColumn can index any column from 1 to VarCount.
    file->Columns.resize(varCount);
    // An incomplete file: its dictionary offset stays 0 until the close.
    file->PutHeader(0);
    // A failure here still returns a handle. It shows up later as 0 from StaSetData or
    // StaCloseFile.
    if (std::fflush(stream) != 0)
        file->Fail();
    return Files().Add(std::move(file));
}

// Name, label, format and missing-code setters overwrite earlier values and return 1 even on a
// file whose writes failed.
std::int16_t StaSetVarName(THandle file, std::uint32_t column, const char* name) {
    TColumn* entry = FindColumn(file, column);
    if (!entry || !name)
        return 0;
    entry->Name = name;
    return 1;
}

std::int16_t StaSetVarLongName(THandle file, std::uint32_t column, const char* label) {
    TColumn* entry = FindColumn(file, column);
    if (!entry || !label)
        return 0;
    entry->Label = label;
    return 1;
}

std::int16_t StaSetVarFormat(THandle file, std::uint32_t column, std::int32_t width, std::int32_t decimals,
                             std::int32_t dateFlag, std::int32_t dateFormat) {
    TColumn* entry = FindColumn(file, column);
    if (!entry)
        return 0;
    entry->Width = width;
    entry->Decimals = decimals;
    entry->DateFlag = dateFlag;
    entry->DateFormat = dateFormat;
    return 1;
}

std::int16_t StaSetVarMd(THandle file, std::uint32_t column, double code) {
    TColumn* entry = FindColumn(file, column);
    if (!entry)
        return 0;
    entry->MissingCode = code;
    return 1;
}

std::int16_t StaAddTextLabel(THandle file, std::uint32_t column, double value, const char* shortText,
                             const char* longLabel) {
    TColumn* entry = FindColumn(file, column);
    if (!entry || !shortText)
        return 0;
    // Labels append in call order; a repeated value is kept twice.
    entry->Labels.push_back({value, shortText, longLabel != nullptr, longLabel ? longLabel : ""});
    return 1;
}

// Cells are case-major. Example: VarCount 3, case 2, column 1 gives cell 3, offset 32 + 3 × 8 =
// 56. Because writes are gathered, a 0 may come from an earlier cell's write.
std::int16_t StaSetData(THandle handle, std::uint32_t column, std::uint32_t caseNumber, double value) {
    TStaFile* file = Files().Find(handle);
    if (!file || column < 1 || column > file->VarCount || caseNumber < 1 || caseNumber > file->CaseCount)
        return 0;
    const std::uint64_t cell = std::uint64_t(caseNumber - 1) * file->VarCount + (column - 1);
    file->PutCell(HeaderSize + cell * sizeof(double), value);
    return Result(*file);
}

std::int16_t StaCloseFile(THandle handle) {
    // Taken out of the table first, so the handle is gone whatever the result.
    std::unique_ptr<TStaFile> file = Files().Release(handle);
    if (!file)
        return 0;
    // Cells still waiting in Run must reach their places before the seek to the dictionary.
    file->FlushRun();
    // Cells never stored read as 0: the data part is extended to its full size.
    const std::uint64_t dictionary = HeaderSize + std::uint64_t(file->VarCount) * file->CaseCount * sizeof(double);
    file->PutAt(dictionary, nullptr, 0);
    for (const TColumn& column : file->Columns) {
        file->PutText(column.Name);
        file->PutText(column.Label);
        file->PutNumber<std::int32_t>(column.Width);
        file->PutNumber<std::int32_t>(column.Decimals);
        file->PutNumber<std::int32_t>(column.DateFlag);
        file->PutNumber<std::int32_t>(column.DateFormat);
        file->PutNumber<double>(column.MissingCode);
        file->PutNumber<std::uint32_t>(static_cast<std::uint32_t>(column.Labels.size()));
        for (const TLabel& label : column.Labels) {
            file->PutNumber<double>(label.Value);
            file->PutText(label.Short);
            const std::uint8_t hasLong = label.HasLong ? 1 : 0;
            file->Put(&hasLong, 1);
            if (label.HasLong)
                file->PutText(label.Long);
        }
    }
    // The dictionary goes to the file before the header can name its offset.
    if (std::fflush(file->File) != 0)
        file->Fail();
    // The header names the dictionary last, so only a whole file carries its offset.
    file->PutHeader(dictionary);
    // fclose also writes out the rewritten header; its failure counts like any other write.
    if (std::fclose(file->File) != 0)
        file->Fail();
    return Result(*file);
}

int StaLastWriteError() { return LastWriteError; }

TCreateFailure StaLastCreateFailure() { return LastCreateFailure; }

} // namespace StaDev
