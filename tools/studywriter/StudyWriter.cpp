/*
 * Writes a study file in two passes: it first plans every block's ID, role and size in a
 * TBlockPlanner, then streams all the bytes to a temporary file and renames it into place. The
 * dataset and variable index blocks are planned as deferred blocks and get their bytes only after
 * every other block has an ID to point to. Numeric case data is planned as streamed blocks whose
 * fill functions pack the values during the write; a TCountingOut checks that each one produced
 * exactly its planned size. Block positions follow from the planned sizes, so any block whose
 * bytes differ from its plan makes the write fail. TOutFile tracks the written byte count, patches
 * the study header in place with its final status, and syncs the file before the rename.
 */
#include "studywriter/StudyWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace StudyWriter {
namespace {

// Marked noreturn so that callers such as TLayout::Find may end on a Fail call without a return
// statement.
[[noreturn]] void Fail(const std::string& function, const std::string& message) {
    throw EWriterError(EXCEPTION_INFO(function, message));
}

// The largest value a 48-bit field can hold, 2^48 - 1 = 281474976710655; block positions and the
// table position are stored with U48.
constexpr std::int64_t MaxPosition = (std::int64_t(1) << 48) - 1;

// The output file: a buffered stream over a descriptor opened with O_CLOEXEC.
class TOutFile : public ABlockOut {
public:
    // O_TRUNC empties an existing temporary file of the same name, and O_CREAT makes it with mode
    // 0644, subject to the umask.
    explicit TOutFile(const std::string& path) : MPath(path) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            Fail("TOutFile::TOutFile", "Cannot create \"" + path + "\": " + std::strerror(errno));
        // If fdopen fails, the descriptor is closed here because no FILE owns it yet.
        MFile = ::fdopen(fd, "wb");
        if (!MFile) {
            ::close(fd);
            Fail("TOutFile::TOutFile", "Cannot create \"" + path + "\": " + std::strerror(errno));
        }
        // Full buffering with a 1 MiB buffer, so the many small writes of the address table and
        // case data chunks reach the descriptor in large pieces.
        std::setvbuf(MFile, nullptr, _IOFBF, 1 << 20);
    }
    // Only runs fclose when Close was not reached, as on an exception; any error from fclose is
    // ignored here.
    ~TOutFile() override {
        if (MFile)
            std::fclose(MFile);
    }

    // MWritten counts bytes handed to the stdio buffer, not bytes on disk; Write compares it with
    // the planned table position.
    void Write(const char* data, std::size_t size) override {
        if (size && std::fwrite(data, 1, size, MFile) != size)
            Fail("TOutFile::Write", "Cannot write \"" + MPath + "\": " + std::strerror(errno));
        MWritten += static_cast<std::int64_t>(size);
    }
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
    void Flush() {
        if (std::fflush(MFile) != 0)
            Fail("TOutFile::Flush", "Cannot write \"" + MPath + "\": " + std::strerror(errno));
    }
    std::int64_t Written() const { return MWritten; }

    // The flush must come first so that buffered bytes reach the descriptor before pwrite writes
    // at an absolute offset. pwrite leaves the stream's position and MWritten unchanged.
    void WriteAt(std::int64_t position, const std::string& bytes) {
        if (std::fflush(MFile) != 0 || ::pwrite(::fileno(MFile), bytes.data(), bytes.size(), position) !=
                                           static_cast<ssize_t>(bytes.size()))
            Fail("TOutFile::WriteAt", "Cannot write \"" + MPath + "\": " + std::strerror(errno));
    }

    // MFile is cleared before anything can fail, so the destructor cannot close the stream a
    // second time. fclose runs even when the flush or fsync failed. The first error's errno is
    // kept, because fclose may change errno.
    void Close() {
        std::FILE* file = MFile;
        MFile = nullptr;
        bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        int error = errno;
        if (std::fclose(file) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (!ok)
            Fail("TOutFile::Close", "Cannot write \"" + MPath + "\": " + std::strerror(error));
    }

private:
    std::string MPath;
    std::FILE* MFile = nullptr;
    std::int64_t MWritten = 0;
};

// Counts what a streamed block writes, so that a wrong size is caught.
class TCountingOut : public ABlockOut {
public:
    // Passes every write straight through to the target and only adds up the sizes, so Write can
    // compare the total with the block's planned size.
    explicit TCountingOut(ABlockOut& target) : MTarget(target) {}
    void Write(const char* data, std::size_t size) override {
        MTarget.Write(data, size);
        MCount += size;
    }
    std::uint64_t Count() const { return MCount; }

private:
    ABlockOut& MTarget;
    std::uint64_t MCount = 0;
};

// Converts a value to the stored unsigned integer of a numeric data type.
std::uint64_t StoredUnsigned(double value, std::int64_t offset, std::uint64_t missingPattern, std::uint32_t id) {
    // System-missing is stored as missingPattern, the all-ones value of the width, which is why
    // ordinary values must stay below it.
    if (value == SysMissing)
        return missingPattern;
    // Offset shifts the range: with offset -1, the value 3 is stored as 4.
    double stored = value - static_cast<double>(offset);
    // Rejects negative results, results at or above the missing pattern, and non-integers; a NaN
    // fails the first comparison. For a one-byte type the pattern is 255, so the value 255 with
    // offset 0 fails.
    if (!(stored >= 0 && stored < static_cast<double>(missingPattern)) || stored != static_cast<double>(static_cast<std::int64_t>(stored)))
        Fail("TNumericVariable::AddCaseData", "Value " + std::to_string(value) + " of variable ID=" +
                                                  std::to_string(id) + " cannot be stored in its data type.");
    return static_cast<std::uint64_t>(stored);
}

std::string DatasetRole(std::size_t index) { return "dataset" + std::to_string(index); }

} // namespace

// --- blocks -----------------------------------------------------------------

TBlock TBlock::Raw(std::string bytes) {
    TBlock block;
    block.MBytes = std::move(bytes);
    return block;
}

// IDs are positions in MBlocks plus one, so block IDs ascend in the order of the Add calls and
// SetBytes finds a block at id - 1. Empty bytes create no entry and return 0.
std::int32_t TBlockPlanner::Add(const std::string& role, std::string bytes) {
    if (bytes.empty())
        return 0;
    std::uint64_t size = bytes.size();
    MBlocks.push_back({static_cast<std::int32_t>(MBlocks.size() + 1), size, role, std::move(bytes), {}});
    return MBlocks.back().ID;
}

std::int32_t TBlockPlanner::AddStreamed(const std::string& role, std::uint64_t size, TFill fill) {
    if (size == 0)
        return 0;
    MBlocks.push_back({static_cast<std::int32_t>(MBlocks.size() + 1), size, role, {}, std::move(fill)});
    return MBlocks.back().ID;
}

// The block has neither bytes nor a fill function until SetBytes; if it is never set, Write fails
// with "has no content".
std::int32_t TBlockPlanner::AddDeferred(const std::string& role, std::uint64_t size) {
    if (size == 0)
        return 0;
    MBlocks.push_back({static_cast<std::int32_t>(MBlocks.size() + 1), size, role, {}, {}});
    return MBlocks.back().ID;
}

// Block 0 or an unknown ID makes at() throw std::out_of_range. The size must match because
// positions were already computed from the planned size.
void TBlockPlanner::SetBytes(std::int32_t id, std::string bytes) {
    TPlanned& block = MBlocks.at(static_cast<std::size_t>(id - 1));
    if (bytes.size() != block.Size)
        Fail("TBlockPlanner::SetBytes", "Block " + block.Role + " planned with " + std::to_string(block.Size) +
                                            " bytes got " + std::to_string(bytes.size()) + ".");
    block.Bytes = std::move(bytes);
}

// --- numeric variables ----------------------------------------------------------

std::uint64_t TNumericVariable::CaseDataSize(std::uint8_t dataType, std::uint32_t caseCount) {
    // Type 2 packs two cases into a byte and rounds up, so 5 cases take 3 bytes; types 3 to 8 take
    // 1 to 6 bytes per case.
    switch (dataType) {
    case 2: return (std::uint64_t(caseCount) + 1) / 2;
    case 3: return caseCount;
    case 4: return 2ull * caseCount;
    case 5: return 3ull * caseCount;
    case 6: return 4ull * caseCount;
    case 7: return 5ull * caseCount;
    case 8: return 6ull * caseCount;
    case 9:
    case 10: return 8ull * caseCount;
    default: return 0;  // types 0 and 1 keep no case data
    }
}

void TNumericVariable::SetValues(std::vector<double> values) {
    // The vector is held by a shared_ptr so the function stays copyable; an index past its end
    // reads as system-missing.
    auto shared = std::make_shared<std::vector<double>>(std::move(values));
    Values = [shared](std::uint32_t i) { return i < shared->size() ? (*shared)[i] : SysMissing; };
}

// Sets only the numeric fields; Write sets the ID, kind, block IDs, name and placement fields
// after this call.
void TNumericVariable::FillRecord(TBytes& record) const {
    record.U8(5, DataType);
    record.I64(6, Offset);
    record.U8(19, Measure);
    record.F64(20, Minimum);
    record.F64(28, Maximum);
    for (int i = 0; i < 3; ++i) {
        record.F64(36 + 8 * i, Missing[i].Value);
        record.U8(60 + i, Missing[i].Code);
    }
    record.U8(139, Decimals);
    record.U8(140, ImplicitDecimals ? 1 : 0);
    record.U8(153, Aggregation);
    record.U8(154, AdditivityCode);
}

// The fill function runs later, in Write's block loop. It captures copies of the value function,
// data type, offset and ID taken at planning time, not the variable itself.
std::int32_t TNumericVariable::AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                                           const std::string& role) const {
    std::uint64_t size = CaseDataSize(DataType, caseCount);
    if (size == 0)
        return 0;
    auto values = Values;
    std::uint8_t type = DataType;
    std::int64_t offset = Offset;
    std::uint32_t id = ID;
    return planner.AddStreamed(role, size, [=](ABlockOut& out) {
        auto value = [&](std::uint32_t i) { return values ? values(i) : SysMissing; };
        std::string chunk;
        chunk.reserve(1 << 16);
        auto flush = [&] {
            out.Write(chunk.data(), chunk.size());
            chunk.clear();
        };
        // The even case goes to the high nibble and the next case to the low nibble; with an odd
        // case count, the last low nibble is 0. Values 3 and 5 with offset 0 give the byte 0x35.
        if (type == 2) {
            for (std::uint32_t i = 0; i < caseCount; i += 2) {
                std::uint64_t high = StoredUnsigned(value(i), offset, 15, id);
                std::uint64_t low = i + 1 < caseCount ? StoredUnsigned(value(i + 1), offset, 15, id) : 0;
                chunk.push_back(static_cast<char>((high << 4) | low));
                if (chunk.size() >= (1 << 16))
                    flush();
            }
            flush();
            return;
        }
        // The size is caseCount times the width, so the division gives the width, e.g. 3 for type
        // 5. A zero case count already returned 0 above.
        int width = static_cast<int>(size / caseCount);
        char bytes[8];
        for (std::uint32_t i = 0; i < caseCount; ++i) {
            double v = value(i);
            std::uint64_t bits;
            // Type 10 stores the raw IEEE bits of the double, so system-missing keeps its own bit
            // pattern.
            if (type == 10) {
                std::memcpy(&bits, &v, sizeof bits);
            } else if (type == 9) {
                // Type 9 stores a signed 64-bit integer and marks system-missing with INT64 max.
                // The ±9.2e18 bound keeps the cast to int64 within range.
                if (v == SysMissing)
                    bits = std::numeric_limits<std::int64_t>::max();
                else if (v >= -9.2e18 && v <= 9.2e18 && v == static_cast<double>(static_cast<std::int64_t>(v)))
                    bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
                else
                    Fail("TNumericVariable::AddCaseData", "Value " + std::to_string(v) + " of variable ID=" +
                                                              std::to_string(id) + " cannot be stored in its data type.");
            } else {
                // All ones in width bytes: width 3 gives 0xFFFFFF = 16777215. Width 8 is
                // special-cased because shifting by 64 bits is undefined.
                std::uint64_t pattern = width == 8 ? ~0ull : (std::uint64_t(1) << (8 * width)) - 1;
                bits = StoredUnsigned(v, offset, pattern, id);
            }
            // The least significant byte is written first.
            for (int b = 0; b < width; ++b)
                bytes[b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
            chunk.append(bytes, width);
            if (chunk.size() >= (1 << 16))
                flush();
        }
        flush();
    });
}

// --- layout -------------------------------------------------------------------

const TBlockEntry& TLayout::Find(const std::string& role) const {
    // Linear search; the first entry with the role wins.
    for (const TBlockEntry& entry : Blocks)
        if (entry.Role == role)
            return entry;
    Fail("TLayout::Find", "The study has no block \"" + role + "\".");
}

bool TLayout::Has(const std::string& role) const {
    for (const TBlockEntry& entry : Blocks)
        if (entry.Role == role)
            return true;
    return false;
}

// Width 8 goes through I64, which keeps the same 64 bits; any other width besides 1, 2, 4 and 6
// fails.
std::string LE(std::uint64_t value, int width) {
    TBytes bytes;
    switch (width) {
    case 1: bytes.U8(0, value); break;
    case 2: bytes.U16(0, value); break;
    case 4: bytes.U32(0, value); break;
    case 6: bytes.U48(0, value); break;
    case 8: bytes.I64(0, static_cast<std::int64_t>(value)); break;
    default: Fail("LE", "Unsupported width " + std::to_string(width) + ".");
    }
    return bytes.Data();
}

void PatchFile(const std::string& path, std::int64_t offset, const std::string& bytes) {
    // There is no O_CREAT or O_TRUNC: the file must exist and keeps its length, unless the write
    // runs past its end.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("PatchFile", "Cannot open \"" + path + "\": " + std::strerror(errno));
    ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
    if (written != static_cast<ssize_t>(bytes.size()))
        Fail("PatchFile", "Cannot write \"" + path + "\".");
}

// --- the study ------------------------------------------------------------------

namespace {

// The buffer holds at least 60 bytes so that every fixed offset fits. It is then resized to the
// header's Length, which can cut fields off when Length is less than 60. docIDs follows the order
// of the array in Write.
std::string StudyHeaderBytes(const TStudy& study, std::uint8_t status, std::int64_t tablePosition,
                             std::int32_t datasetIndexID, std::int32_t psdIndexID, const std::int32_t docIDs[6]) {
    TBytes header(std::max<std::size_t>(study.Header.Length, StudyHeaderSize));
    header.U32(0, study.Header.Version);
    header.U32(4, study.Header.ReaderVersion);
    header.U8(8, study.Header.Byte8);
    header.U8(9, status);
    header.U48(10, static_cast<std::uint64_t>(tablePosition));
    header.U16(16, study.Datasets.size());
    header.U16(18, study.Header.DatasetRecordSize);
    header.I32(20, datasetIndexID);
    header.I32(28, docIDs[0]);
    header.I32(32, docIDs[1]);
    header.I32(36, docIDs[2]);
    header.I32(40, docIDs[3]);
    header.I32(44, docIDs[4]);
    header.I32(52, psdIndexID);
    header.I32(56, docIDs[5]);
    header.Resize(study.Header.Length);
    return header.Data();
}

} // namespace

TLayout Write(const TStudy& study, const std::string& path) {
    // The dataset count goes into a 16-bit header field at offset 16.
    if (study.Datasets.size() > 65535)
        Fail("StudyWriter::Write", "Too many datasets.");
    TBlockPlanner planner;

    // Index blocks first; their bytes need the IDs of everything after them.
    std::uint16_t datasetRecordSize = study.Header.DatasetRecordSize;
    // With no datasets the size is 0, so no block is made and the ID stays 0; the fill-in step
    // below checks for that.
    std::int32_t datasetIndexID =
        planner.AddDeferred("dataset-index", std::uint64_t(datasetRecordSize) * study.Datasets.size());
    std::vector<std::int32_t> varIndexIDs;
    for (std::size_t d = 0; d < study.Datasets.size(); ++d) {
        const TDataset& dataset = study.Datasets[d];
        varIndexIDs.push_back(planner.AddDeferred(DatasetRole(d) + ".var-index",
                                                  std::uint64_t(dataset.VarRecordSize) * dataset.Variables.size()));
    }

    struct TVarIDs {
        std::int32_t Data = 0, Label = 0, Categories = 0, Documentation = 0, ExtendedInfo = 0;
    };
    std::vector<std::vector<TVarIDs>> varIDs(study.Datasets.size());
    for (std::size_t d = 0; d < study.Datasets.size(); ++d) {
        const TDataset& dataset = study.Datasets[d];
        varIDs[d].resize(dataset.Variables.size());
        // Every variable's case data block is planned before any label, so data IDs come before
        // label IDs.
        for (std::size_t v = 0; v < dataset.Variables.size(); ++v)
            varIDs[d][v].Data = dataset.Variables[v]->AddCaseData(
                planner, dataset.CaseCount, DatasetRole(d) + ".var" + std::to_string(v) + ".data");
    }
    for (std::size_t d = 0; d < study.Datasets.size(); ++d)
        for (std::size_t v = 0; v < study.Datasets[d].Variables.size(); ++v)
            varIDs[d][v].Label = planner.Add(DatasetRole(d) + ".var" + std::to_string(v) + ".label",
                                             study.Datasets[d].Variables[v]->Label);

    // Compressed XML blocks: the resource descriptions, the study's, then
    // each dataset's and its variables'.
    std::vector<std::int32_t> resourceDescriptionIDs;
    // Resource descriptions are added before ExternalResourcesOf runs, so it can receive their
    // IDs; an empty description yields 0.
    for (std::size_t i = 0; i < study.ResourceDescriptions.size(); ++i)
        resourceDescriptionIDs.push_back(planner.Add("res-desc" + std::to_string(i), study.ResourceDescriptions[i]));
    const TBlock externalResources =
        study.ExternalResourcesOf ? study.ExternalResourcesOf(resourceDescriptionIDs) : study.ExternalResources;
    // The order of these Add calls fixes their block IDs, and the array's order is the order
    // StudyHeaderBytes writes them.
    std::int32_t docIDs[6] = {
        planner.Add("doc-desc", study.DocumentDescription),
        planner.Add("study-desc", study.StudyDescription),
        planner.Add("other-materials", study.OtherMaterials),
        planner.Add("var-groups", study.VarGroups),
        planner.Add("external-resources", externalResources),
        planner.Add("ext-study-info", study.ExtendedStudyInfo),
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> datasetDocIDs;
    for (std::size_t d = 0; d < study.Datasets.size(); ++d) {
        const TDataset& dataset = study.Datasets[d];
        std::int32_t fileDesc = planner.Add(DatasetRole(d) + ".file-desc", dataset.FileDescription);
        std::int32_t extInfo = planner.Add(DatasetRole(d) + ".ext-info", dataset.ExtendedInfo);
        datasetDocIDs.emplace_back(fileDesc, extInfo);
        for (std::size_t v = 0; v < dataset.Variables.size(); ++v) {
            const AVariable& variable = *dataset.Variables[v];
            std::string role = DatasetRole(d) + ".var" + std::to_string(v);
            varIDs[d][v].Categories = planner.Add(role + ".categories", variable.Categories);
            varIDs[d][v].Documentation = planner.Add(role + ".documentation", variable.Documentation);
            varIDs[d][v].ExtendedInfo = planner.Add(role + ".ext-info", variable.ExtendedInfo);
        }
    }

    // Named data blocks, then their index.
    std::vector<std::int32_t> namedIDs;
    for (std::size_t i = 0; i < study.NamedData.size(); ++i) {
        // Names longer than 64 bytes are rejected because Text writes the ID into a 64-byte field.
        if (study.NamedData[i].ID.size() > 64)
            Fail("StudyWriter::Write", "Named data ID \"" + study.NamedData[i].ID + "\" is longer than 64 bytes.");
        namedIDs.push_back(planner.Add("psd" + std::to_string(i), study.NamedData[i].Data));
    }
    std::int32_t psdIndexID = 0;
    if (!study.NamedData.empty()) {
        if (study.NamedData.size() > 65535)
            Fail("StudyWriter::Write", "Too many named data blocks.");
        TBytes index;
        index.U16(0, study.NamedData.size());
        for (std::size_t i = 0; i < study.NamedData.size(); ++i) {
            // Each index record takes 76 bytes after the 2-byte count: 64 for the ID, then
            // version, minimum program version and block ID. Record 1 starts at 78.
            std::size_t at = 2 + 76 * i;
            index.Text(at, study.NamedData[i].ID, 64);
            index.I32(at + 64, study.NamedData[i].Version);
            index.I32(at + 68, study.NamedData[i].MinProgramVersion);
            index.I32(at + 72, namedIDs[i]);
        }
        // Added after the named data blocks, so its ID is higher than theirs; it holds at least 78
        // bytes, so it is never empty.
        psdIndexID = planner.Add("psd-index", index.Data());
    }

    // Now the index records can be filled in.
    if (datasetIndexID > 0) {
        TBytes index;
        for (std::size_t d = 0; d < study.Datasets.size(); ++d) {
            const TDataset& dataset = study.Datasets[d];
            // Built at 30 bytes, then resized to the header's record size, which either adds bytes
            // or cuts fields off.
            TBytes record(DatasetRecordSize);
            record.U32(0, dataset.ID);
            record.U32(4, dataset.Variables.size());
            record.U32(8, dataset.CaseCount);
            record.U32(12, dataset.CaseCapacity < 0 ? dataset.CaseCount : static_cast<std::uint64_t>(dataset.CaseCapacity));
            record.I32(16, datasetDocIDs[d].first);
            record.U16(20, dataset.VarRecordSize);
            record.I32(22, varIndexIDs[d]);
            record.I32(26, datasetDocIDs[d].second);
            record.Resize(datasetRecordSize);
            index.Raw(d * datasetRecordSize, record.Data());

            if (varIndexIDs[d] > 0) {
                TBytes records;
                for (std::size_t v = 0; v < dataset.Variables.size(); ++v) {
                    const AVariable& variable = *dataset.Variables[v];
                    // Built at 160 bytes and resized to the dataset's record size. The common
                    // fields are set after FillRecord, so they win wherever a kind writes the same
                    // offsets.
                    TBytes vr(VariableRecordSize);
                    vr.U32(0, variable.ID);
                    vr.U8(4, variable.Kind());
                    variable.FillRecord(vr);
                    vr.I32(15, varIDs[d][v].Data);
                    vr.Text16(63, variable.Name, 32);
                    vr.I32(127, varIDs[d][v].Label);
                    vr.I32(131, varIDs[d][v].Categories);
                    vr.I32(135, varIDs[d][v].Documentation);
                    vr.U32(141, variable.SourceRecord);
                    vr.U32(145, variable.StartColumn);
                    vr.U32(149, variable.Width);
                    vr.I32(155, varIDs[d][v].ExtendedInfo);
                    vr.U8(159, variable.CodeByte);
                    vr.Resize(dataset.VarRecordSize);
                    records.Raw(v * dataset.VarRecordSize, vr.Data());
                }
                // SetBytes enforces the planned size of VarRecordSize times the variable count.
                planner.SetBytes(varIndexIDs[d], records.Data());
            }
        }
        planner.SetBytes(datasetIndexID, index.Data());
    }

    // Positions follow from the sizes; block 0 goes last.
    TLayout layout;
    // The first block starts right after both headers: 27 + 60 = 87 by default.
    std::int64_t position = FileHeaderSize + study.Header.Length;
    for (const auto& block : planner.Blocks()) {
        // Entry sizes are stored in 32 bits.
        if (block.Size > 0xFFFFFFFFull)
            Fail("StudyWriter::Write", "Block " + block.Role + " is larger than 4294967295 bytes.");
        layout.Blocks.push_back({block.ID, position, static_cast<std::int64_t>(block.Size), block.Role});
        position += static_cast<std::int64_t>(block.Size);
    }
    layout.TablePosition = position;
    std::size_t entryCount = planner.Blocks().size();
    // The table is a 4-byte count plus 15 bytes per entry; 100 blocks give 1504 bytes.
    layout.FileSize = position + 4 + 15 * static_cast<std::int64_t>(entryCount);
    // Only the table position is checked, since every block position is smaller.
    if (layout.TablePosition > MaxPosition)
        Fail("StudyWriter::Write", "The study is too large for 48-bit block positions.");

    std::string temporary = path + ".writing";
    try {
        TOutFile out(temporary);
        TBytes fileHeader(FileHeaderSize);
        fileHeader.Raw(0, "DRAVONO");
        fileHeader.U32(7, CheckNumber);
        fileHeader.U16(25, study.Header.Length);
        out.Write(fileHeader.Data());
        // Status 2 until the file is complete.
        out.Write(StudyHeaderBytes(study, 2, layout.TablePosition, datasetIndexID, psdIndexID, docIDs));
        out.Flush();

        // Blocks are written in the same order their positions were computed.
        for (auto& block : planner.Blocks()) {
            if (block.Fill) {
                TCountingOut counted(out);
                block.Fill(counted);
                if (counted.Count() != block.Size)
                    Fail("StudyWriter::Write", "Block " + block.Role + " planned with " + std::to_string(block.Size) +
                                                   " bytes wrote " + std::to_string(counted.Count()) + ".");
            } else {
                if (block.Bytes.size() != block.Size)
                    Fail("StudyWriter::Write", "Block " + block.Role + " has no content.");
                out.Write(block.Bytes);
                // Swapping with an empty string frees the block's memory once it has been written.
                std::string().swap(block.Bytes);
            }
        }

        // The address table: the count, then the entries in chunks.
        if (out.Written() != layout.TablePosition)
            Fail("StudyWriter::Write", "The blocks did not end where the address table belongs.");
        out.Write(LE(entryCount, 4));
        // Each chunk buffer holds at most 139810 entries of 15 bytes, 2097150 bytes in all.
        for (std::size_t first = 0; first < entryCount; first += TableChunkEntries) {
            std::size_t count = std::min(TableChunkEntries, entryCount - first);
            TBytes chunk(15 * count);
            for (std::size_t j = 0; j < count; ++j) {
                const TBlockEntry& entry = layout.Blocks[first + j];
                chunk.I32(15 * j, entry.ID);
                chunk.U48(15 * j + 4, static_cast<std::uint64_t>(entry.Position));
                chunk.U32(15 * j + 10, static_cast<std::uint64_t>(entry.Size));
                chunk.U8(15 * j + 14, 0);
            }
            out.Write(chunk.Data());
        }

        // Complete: the study header is rewritten with the final status.
        out.WriteAt(FileHeaderSize, StudyHeaderBytes(study, study.Header.Status, layout.TablePosition, datasetIndexID,
                                                     psdIndexID, docIDs));
        // Close flushes and fsyncs before the rename, so the rename only puts synced data in
        // place.
        out.Close();
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            Fail("StudyWriter::Write", "Cannot rename \"" + temporary + "\" to \"" + path + "\": " + std::strerror(errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    return layout;
}

} // namespace StudyWriter
