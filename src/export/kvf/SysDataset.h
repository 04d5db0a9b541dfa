#pragma once

#include "export/kvf/SysFormat.h"
#include "foundation/File.h"
#include "foundation/FileName.h"
#include "kvtstat/variables/Categories.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KVTstatExport {

class VarDesc;

// The 128-byte header at the start of the data file.
struct SYSFILEINDEX {
    std::uint16_t VarCount = 0;
    std::int32_t CaseCount = 0;
    std::uint16_t Version = 0;
    std::uint32_t CaseTextColumn = 0; // data-file position of the case-text column
    std::uint8_t Is96 = 0;
    std::uint32_t DatasetText = 0; // documentation-file position of the dataset's text block
    std::uint8_t RecordLength = 0;

    // Zeroes the header: version 3595, the 9600 flag set.
    void Reset();
    void SetFormatVersion(std::uint16_t version);
    std::string Bytes() const;
    static constexpr std::uint32_t Size = 128;
};

// One 68-byte record of the index file.
struct SYSVARINDEX {
    std::uint32_t Column = 0;
    std::uint32_t LabelPosition = 0;
    std::uint32_t DocPosition = 0;
    double Min = 0;
    double Max = 0;
    std::uint8_t MissingValues[3][8] = {};
    std::uint8_t MissingKinds[3] = {};
    std::uint8_t Type = 0;
    std::uint8_t Decimals = 0;
    std::uint8_t Width = 0;
    std::uint8_t CarriedCode = 0;
    std::uint8_t ValueColWidth = 0;
    std::uint8_t LabelColWidth = 0;
    std::uint8_t NameLength = 0; // name length + 1, 0 = no name
    std::uint16_t StartPos = 0;
    std::uint8_t Record = 0;
    std::uint8_t Flags = 0;

    std::string Bytes() const;
    void Read(const unsigned char* bytes);
    // The kinds as a loaded record carries them: paired "at or below" kinds
    // become interval bounds, and an interval in the last slots moves to the front.
    void NormaliseKinds();
    static constexpr std::uint32_t Size = 68;
};

// The value labels of one variable in category order.
struct VALUE_LABEL {
    double Value = 0;
    std::string ValueText;
    std::string Label; // Windows-1252, as the file keeps every text
};

class SortValueLabels {
public:
    // Mode 2 (text values) when any category is not numeric, else 0.
    void Assign(const KVTstat::TCategories& categories);
    void SetMode(int mode) { MMode = mode; }
    int GetMode() const { return MMode; }
    int Count() const { return MCategories.Count(); }
    const VALUE_LABEL& Get(int index);

private:
    VALUE_LABEL MCurrent;
    int MMode = 0;
    KVTstat::TCategories MCategories;
};

// One system-file set opened for creation (the only mode this system uses):
// the data file (.kvf) with its header, labels, value labels and columns, the
// index file (.ind) with one record per variable and the documentation file
// (.dkm) with text blocks. Record 0 stands for the case-text column. The
// header and the current record reach the files at Close. Bytes written at
// the end of a file gather in memory and reach it in large writes, so that
// the many small records and blocks of a wide set cost few system calls.
class SYSDATASET {
public:
    // Truncates or creates the three files beside Path (its extension replaced).
    SYSDATASET(const FileUtils::TFileName& path, std::uint16_t version);
    ~SYSDATASET();
    SYSDATASET(const SYSDATASET&) = delete;
    SYSDATASET& operator=(const SYSDATASET&) = delete;

    // The .kvf, .ind and .dkm names.
    const std::vector<FileUtils::TFileName>& FileNames() const { return MNames; }
    SYSFILEINDEX& GetFileIndex() { return MHeader; }
    void SelectVar(std::uint32_t n);
    SYSVARINDEX& GetVarIndex(std::uint32_t n);
    // Fills record N from a description and stores it; Type, when not 0,
    // is the storage type the caller chose for the column.
    void SetVarIndex(std::uint32_t n, VarDesc& desc, std::uint8_t type = 0);
    std::uint32_t WriteVarDocumentation(const std::vector<std::string>& lines, std::uint32_t n, std::uint8_t flag);
    std::uint32_t WriteCaseText(const std::vector<std::string>& lines, std::uint8_t flag);
    std::uint32_t WriteDatasetText(const std::vector<std::string>& lines, std::uint8_t flag);
    void WriteVarLabel(std::uint32_t n, const std::string& label, const std::string& name);
    // The value-label block of the current variable at the end of the data file; its position.
    std::uint32_t WriteValueLabels(SortValueLabels& labels, std::uint8_t type);
    void ReserveColumn(std::uint32_t n, std::uint32_t size, std::uint32_t count, std::uint32_t extra);
    // Reserves the columns of Count values of variables 1 to Types.size() - 1
    // (Types[n] is the type of variable n), whose records are all filled, one
    // after another at the end of the data file as ReserveColumn would one by
    // one, and returns the column positions by variable (0: the case-text
    // column). Each record is written back with its missing kinds normalised
    // Loads times: once per time it would have been loaded again after it was
    // filled.
    std::vector<std::uint32_t> ReserveColumns(const std::vector<std::uint8_t>& types, std::uint32_t count, int loads);
    // Where a column of Length bytes reserved at Position ends: the zero
    // blocks that make it up may reach past the zero byte after it.
    static std::uint64_t ColumnEnd(std::uint64_t position, std::uint64_t length);
    // The end of the data file.
    std::uint32_t DataEnd() const;
    // The data file's bytes at any position: the columns once they are
    // reserved, and past the end a staging area that CutData removes again.
    void WriteData(std::int64_t position, const std::uint8_t* bytes, std::size_t n);
    void ReadData(std::int64_t position, std::uint8_t* bytes, std::size_t n);
    void CutData(std::int64_t size);
    // Stores the current record and the header and closes the files.
    void Close();

private:
    // One file of the set and the bytes written at its end that have not reached it yet.
    struct TSetFile {
        std::unique_ptr<FileUtils::TFile> File;
        std::string Pending;
        std::int64_t Size() const { return File->GetSize() + static_cast<std::int64_t>(Pending.size()); }
    };

    void StoreVarIndex();
    void LoadVarIndex(std::uint32_t n);
    void WriteHeader();
    std::uint32_t WriteTextBlock(const std::vector<std::string>& lines, std::uint8_t flag);
    // Checks that the bytes stay inside the 32-bit positions of the format.
    void Write(TSetFile& file, std::int64_t position, const std::string& bytes);
    void WriteAt(TSetFile& file, std::int64_t position, const char* bytes, std::size_t n);
    void WriteNow(TSetFile& file, std::int64_t position, const char* bytes, std::size_t n);
    void Flush(TSetFile& file);
    // Grows the data file to End with room taken on the disk at once; an End
    // past the 32-bit positions of the format throws.
    void GrowData(std::uint64_t end, const char* where);
    void Read(TSetFile& file, std::int64_t position, char* bytes, std::size_t n);
    [[noreturn]] void WriteFailed(const TSetFile& file, const std::string& where) const;

    std::uint16_t MVersion;
    std::uint32_t MCurrent = 0;
    bool MOpen = false;
    std::vector<FileUtils::TFileName> MNames;
    TSetFile MData;
    TSetFile MIndex;
    TSetFile MDoc;
    SYSFILEINDEX MHeader;
    SYSVARINDEX MRecord;
};

} // namespace KVTstatExport
