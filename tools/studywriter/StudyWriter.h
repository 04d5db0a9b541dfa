#pragma once

// Writes study files (.Dravono) byte by byte, for test fixtures, the sample
// study and benchmarks. It shares no code with the reader in src/study: it
// lays the bytes out itself, so that reading its output back tests the reader.
//
// File order: file header, study header, then the blocks in ascending ID
// order (dataset index, variable indices, case data, labels, compressed XML
// blocks, named data blocks, the named data index) and last the address
// table (block 0). While the file is being written its status byte reads 2
// (INVALID); the study header is rewritten with the final status at the end,
// and only then is the file renamed into place.

#include "foundation/Exceptions.h"
#include "studywriter/Bytes.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace XML {
class TElement;
}

namespace StudyWriter {

DECLARE_EXCEPTION(EWriterError);

inline constexpr std::uint32_t FormatVersion = 200401;
inline constexpr std::uint32_t CheckNumber = 19762004;
inline constexpr std::int64_t FileHeaderSize = 27;
inline constexpr std::uint16_t StudyHeaderSize = 60;
inline constexpr std::uint16_t DatasetRecordSize = 30;
inline constexpr std::uint16_t VariableRecordSize = 160;
inline constexpr std::size_t TableChunkEntries = 139810;
inline constexpr double SysMissing = std::numeric_limits<double>::max();
inline constexpr std::uint32_t IntNotSet = 2147483647;
inline const std::string TemplatesID = "DRAVONO_PUBLISHER_EMBEDDED_TEMPLATE";
inline const std::string ResDescTemplatesID = "DRAVONO_PUBLISHER_EMBEDDED_RESDESC_TEMPLATE";

// The content of one block. An empty block is no block: its field holds 0.
class TBlock {
public:
    TBlock() = default;
    // Bytes stored as they are.
    static TBlock Raw(std::string bytes);
    // An XML block: "<?xml version='1.0'?>" and the element written without
    // indentation, Huffman-compressed.
    static TBlock Xml(const XML::TElement& element);
    // Any text Huffman-compressed as it is (for blocks that must not parse).
    static TBlock CompressedText(const std::string& text);

    bool Empty() const { return MBytes.empty(); }
    const std::string& Bytes() const { return MBytes; }

private:
    std::string MBytes;
};

// Where the bytes of a streamed block go.
class ABlockOut {
public:
    virtual ~ABlockOut() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

// Hands out block IDs in file order while a study is planned.
class TBlockPlanner {
public:
    using TFill = std::function<void(ABlockOut&)>;
    struct TPlanned {
        std::int32_t ID;
        std::uint64_t Size;
        std::string Role;
        std::string Bytes;  // used when Fill is empty
        TFill Fill;
    };

    // A block of known bytes; returns its ID, or 0 (no block) for no bytes.
    std::int32_t Add(const std::string& role, std::string bytes);
    std::int32_t Add(const std::string& role, const TBlock& block) { return Add(role, block.Bytes()); }
    // A block of a known size whose bytes are produced while the file is written.
    std::int32_t AddStreamed(const std::string& role, std::uint64_t size, TFill fill);
    // A block whose bytes are set later, before the file is written.
    std::int32_t AddDeferred(const std::string& role, std::uint64_t size);
    void SetBytes(std::int32_t id, std::string bytes);

    std::vector<TPlanned>& Blocks() { return MBlocks; }

private:
    std::vector<TPlanned> MBlocks;
};

// One variable of a dataset. The common record fields are the writer's; each
// kind fills its own fields and adds its case data.
class AVariable {
public:
    AVariable(std::uint32_t id, std::u16string name) : ID(id), Name(std::move(name)) {}
    virtual ~AVariable() = default;

    // The kind byte at record offset 4.
    virtual std::uint8_t Kind() const = 0;
    // Fills the kind's own fields of the record.
    virtual void FillRecord(TBytes& record) const = 0;
    // Adds the case data block (and whatever a kind keeps beside it) for
    // caseCount cases; returns the case data block ID, 0 for none.
    virtual std::int32_t AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                                     const std::string& role) const = 0;

    std::uint32_t ID;
    std::u16string Name;
    std::string Label;  // UTF-8; empty: no label block
    TBlock Categories;
    TBlock Documentation;
    TBlock ExtendedInfo;
    std::uint32_t SourceRecord = 0;
    std::uint32_t StartColumn = IntNotSet;
    std::uint32_t Width = IntNotSet;
    std::uint8_t CodeByte = 0;  // record offset 159
};

// Stored codes of the missing-value kinds (record offsets 60 to 62).
enum TMissingCode : std::uint8_t {
    MISSING_NONE = 0,
    MISSING_DISCRETE = 1,
    MISSING_LESS_OR_EQUAL = 2,
    MISSING_GREATER_OR_EQUAL = 3,
    MISSING_INTERVAL = 4,
};

// A numeric variable. Case values come from a function of the case index, so
// that large studies are written without holding their data.
class TNumericVariable : public AVariable {
public:
    TNumericVariable(std::uint32_t id, std::u16string name) : AVariable(id, std::move(name)) {}

    std::uint8_t Kind() const override { return 0; }
    void FillRecord(TBytes& record) const override;
    std::int32_t AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                             const std::string& role) const override;

    // Bytes the case data of a data type takes for a number of cases.
    static std::uint64_t CaseDataSize(std::uint8_t dataType, std::uint32_t caseCount);
    void SetValues(std::vector<double> values);

    struct TMissing {
        std::uint8_t Code = MISSING_NONE;
        double Value = SysMissing;
    };

    std::uint8_t DataType = 10;  // 0 to 10
    std::int64_t Offset = 0;     // added to stored unsigned values
    std::uint8_t Measure = 0;
    double Minimum = SysMissing;
    double Maximum = SysMissing;
    TMissing Missing[3];
    std::uint8_t Decimals = 255;
    bool ImplicitDecimals = false;
    std::uint8_t Aggregation = 0;
    std::uint8_t AdditivityCode = 0;
    std::function<double(std::uint32_t)> Values;  // empty: every case system-missing
};

struct TDataset {
    std::uint32_t ID = 1;
    std::uint32_t CaseCount = 0;
    std::int64_t CaseCapacity = -1;  // -1: the case count
    std::uint16_t VarRecordSize = VariableRecordSize;
    TBlock FileDescription;
    TBlock ExtendedInfo;
    std::vector<std::shared_ptr<AVariable>> Variables;

    template <class TVar>
    TVar& Add(std::shared_ptr<TVar> variable) {
        Variables.push_back(variable);
        return *variable;
    }
};

// A named data block with its index record.
struct TNamedData {
    std::string ID;  // at most 64 bytes
    std::int32_t Version = 0;
    std::int32_t MinProgramVersion = 0;
    std::string Data;
};

struct TStudyHeader {
    std::uint32_t Version = FormatVersion;
    std::uint32_t ReaderVersion = FormatVersion;
    std::uint8_t Byte8 = 0;
    std::uint8_t Status = 0;  // written when the file is complete
    std::uint16_t Length = StudyHeaderSize;
    std::uint16_t DatasetRecordSize = StudyWriter::DatasetRecordSize;
};

struct TStudy {
    TStudyHeader Header;
    TBlock DocumentDescription;
    TBlock StudyDescription;
    TBlock OtherMaterials;
    TBlock VarGroups;
    TBlock ExternalResources;
    TBlock ExtendedStudyInfo;
    std::vector<TDataset> Datasets;
    std::vector<TNamedData> NamedData;
    // Resource descriptions, one block each (roles "res-desc0", "res-desc1",
    // ...), written before the study's own XML blocks. When
    // ExternalResourcesOf is set, it builds the external-resources block from
    // their IDs (0 for an empty block) in place of ExternalResources.
    std::vector<TBlock> ResourceDescriptions;
    std::function<TBlock(const std::vector<std::int32_t>& resourceDescriptionIDs)> ExternalResourcesOf;
};

// Where the writer put each block, by role: "dataset-index", "psd-index",
// "doc-desc", "study-desc", "other-materials", "var-groups",
// "external-resources", "ext-study-info", "res-desc0", "dataset0.var-index",
// "dataset0.file-desc", "dataset0.ext-info", "dataset0.var1.data",
// "dataset0.var1.label", ".categories", ".documentation", ".ext-info", "psd0".
struct TBlockEntry {
    std::int32_t ID;
    std::int64_t Position;
    std::int64_t Size;
    std::string Role;
};

struct TLayout {
    std::int64_t TablePosition = 0;
    std::int64_t FileSize = 0;
    std::vector<TBlockEntry> Blocks;

    // The block of a role; EWriterError when there is none.
    const TBlockEntry& Find(const std::string& role) const;
    bool Has(const std::string& role) const;
};

// Writes the study to path (replacing a file of that name only once the new
// one is complete) and returns where everything went.
TLayout Write(const TStudy& study, const std::string& path);

// Overwrites bytes of an existing file at an offset: how tests damage a study.
void PatchFile(const std::string& path, std::int64_t offset, const std::string& bytes);

// Little-endian bytes of an integer, for patches.
std::string LE(std::uint64_t value, int width);

} // namespace StudyWriter
