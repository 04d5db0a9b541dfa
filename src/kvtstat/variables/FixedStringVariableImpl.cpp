/*
 * Stores a string variable whose values each take a fixed number of bytes. LoadDefinition reads
 * the length, the byte width, three missing values and the categories block ID from the variable's
 * record. StoreMissing normalises the three missing slots, writes them into the record and saves
 * it. Case values go through one window of consecutive cases read from the dataset file at
 * DataBlockPosition plus index times MBytes. SetValue marks the window modified, and
 * FlushCaseBlock writes it back; this happens before another window loads, on ReleaseCaseBlock and
 * in the destructor.
 */
#include "kvtstat/variables/FixedStringVariableImpl.h"

#include "foundation/File.h"
#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"
#include "kvtstat/Codes.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"

#include <algorithm>

namespace KVTstat {

namespace {

// The record keeps at most this many bytes of a string missing value.
constexpr int StoredMissingLength = 8;
// Used when the record's length byte is 0.
constexpr int DefaultLength = 8;

const int MissingValueOffsets[3] = {Format::RecMissing1, Format::RecMissing2, Format::RecMissing3};
const int MissingKindOffsets[3] = {Format::RecMissingKind1, Format::RecMissingKind2, Format::RecMissingKind3};

} // namespace

// A non-zero byte count wins; otherwise the character length is used, with 0 meaning 8. For
// example, bytes 0 and length 12 give 12, and both 0 give 8.
int FixedStringBytes(const TDataBuffer& record) {
    const int bytes = record.Read_uint16(Format::RecFixedStringBytes);
    if (bytes != 0)
        return bytes;
    const int length = record.Read_uint8(Format::RecFixedStringLength);
    return length == 0 ? DefaultLength : length;
}

TFixedStringVariableImpl::TFixedStringVariableImpl(TDatasetImpl* dataset, int index)
    : ACategoryVariableImpl(dataset, index) {
    LoadDefinition();
}

TFixedStringVariableImpl::~TFixedStringVariableImpl() {
    try {
        ReleaseCaseBlock();
    } catch (...) {
        // The dataset's save reports what could not be written.
    }
}

// MBytes 20 gives 8 stored bytes, and MBytes 4 gives 4.
int TFixedStringVariableImpl::MissingLength() const { return std::min(MBytes, StoredMissingLength); }

// The value is cut to MLength characters first, then to whole characters within bytes; for
// example, "abcdef" with MLength 3 and bytes 2 becomes "ab".
std::string_view TFixedStringVariableImpl::Fitted(std::string_view value, int bytes) const {
    const std::string_view characters = value.substr(0, Unicode::UTF8CharactersLength(value, std::size_t(MLength)));
    return characters.substr(0, Unicode::UTF8PrefixLength(characters, std::size_t(bytes)));
}

void TFixedStringVariableImpl::LoadDefinition() {
    const TDataBuffer& record = Record();
    MLength = record.Read_uint8(Format::RecFixedStringLength);
    if (MLength == 0)
        MLength = DefaultLength;
    MBytes = FixedStringBytes(record);
    // Each missing value is read with the same MissingLength width that StoreMissing writes.
    for (int i = 0; i < 3; ++i)
        MMissing[static_cast<std::size_t>(i)] =
            TStringMissing(CodeToStringMissing(record.Read_uint8(MissingKindOffsets[i])),
                           record.ReadString(MissingValueOffsets[i], MissingLength()));
    MCategoriesBlock.ID = record.Read_int32(Format::RecCategories);
}

// Only slots 0, 1 and 2 exist.
void TFixedStringVariableImpl::CheckMissingIndex(int index) const {
    if (index < 0 || index > 2)
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
}

TStringMissing TFixedStringVariableImpl::GetMissing(int index) const {
    CheckMissingIndex(index);
    return MMissing[static_cast<std::size_t>(index)];
}

void TFixedStringVariableImpl::SetMissing(int index, const TStringMissing& missing) {
    StoreMissing(index, missing, true);
}

void TFixedStringVariableImpl::SetMissingAsIs(int index, const TStringMissing& missing) {
    StoreMissing(index, missing, false);
}

// The slots are normalised in a copy, and MMissing is replaced only after all three have been
// written to the record.
void TFixedStringVariableImpl::StoreMissing(int index, const TStringMissing& missing, bool trim) {
    CheckWritable();
    CheckMissingIndex(index);
    if (missing == MMissing[static_cast<std::size_t>(index)])
        return;
    std::array<TStringMissing, 3> slots = MMissing;
    slots[static_cast<std::size_t>(index)] = TStringMissing(missing.Kind, trim ? Trim(missing.Value) : missing.Value);
    // From the changed slot on, an empty value is no missing value, and an
    // undefined slot leaves every later one undefined.
    for (std::size_t i = static_cast<std::size_t>(index); i < 3; ++i) {
        // For example, setting slot 1 to an empty value while slot 2 is defined clears both slot 1
        // and slot 2; slot 0 is left as it was.
        if (slots[i].Value.empty())
            slots[i].Kind = NONE;
        if (slots[i].Kind == NONE) {
            for (std::size_t j = i; j < 3; ++j)
                slots[j] = TStringMissing();
            break;
        }
    }
    TDataBuffer& record = Record();
    for (int i = 0; i < 3; ++i) {
        const TStringMissing& slot = slots[static_cast<std::size_t>(i)];
        // Every slot is rewritten, including cleared ones, so no stale bytes or kind codes remain
        // in the record.
        record.WriteString(MissingValueOffsets[i], MissingLength(), Fitted(slot.Value, MissingLength()));
        record.Write_uint8(MissingKindOffsets[i], StringMissingToCode(slot.Kind));
    }
    MMissing = slots;
    SaveRecord();
    GetDataset()->NotifyModified();
}

// ---------------------------------------------------------------- value labels

// ---------------------------------------------------------------- case values

void TFixedStringVariableImpl::LoadCaseBlock(int index) {
    // Releasing first flushes a modified window before its buffer is replaced.
    ReleaseCaseBlock();
    // The window starts at the requested case; with 1000 cases, index 990 loads 10 cases unless
    // CaseBlockSize is smaller.
    const int count = std::min(GetDataset()->CaseCount() - index, CaseBlockSize);
    MCaseBlock = std::make_unique<TDataBuffer>(
        GetDataset()->GetFile(), DataBlockPosition() + std::int64_t(index) * MBytes, std::int64_t(count) * MBytes);
    MBlockFirst = index;
    MBlockCount = count;
}

void TFixedStringVariableImpl::FlushCaseBlock() {
    if (!MCaseBlock || !MBlockModified)
        return;
    CheckWritable();
    // A failed write is reported as out of disk space, and the window stays marked modified.
    if (!MCaseBlock->WriteToFile(GetDataset()->GetFile(), DataBlockPosition() + std::int64_t(MBlockFirst) * MBytes))
        OutOfDiskSpace();
    MBlockModified = false;
}

void TFixedStringVariableImpl::ReleaseCaseBlock() {
    FlushCaseBlock();
    MCaseBlock.reset();
    MBlockModified = false;
}

// With the window at 100 and MBytes 8, case 105 is read from offset 40 for 8 bytes.
std::string TFixedStringVariableImpl::GetValue(int index) {
    CheckCaseIndex(index);
    if (!MCaseBlock || index < MBlockFirst || index >= MBlockFirst + MBlockCount)
        LoadCaseBlock(index);
    return MCaseBlock->ReadString(std::int64_t(index - MBlockFirst) * MBytes, MBytes);
}

void TFixedStringVariableImpl::SetValue(int index, const std::string& value) {
    CheckWritable();
    CheckCaseIndex(index);
    if (!MCaseBlock || index < MBlockFirst || index >= MBlockFirst + MBlockCount)
        LoadCaseBlock(index);
    // The value is fitted to the field before writing, so the neighbouring case's bytes are never
    // overwritten.
    MCaseBlock->WriteString(std::int64_t(index - MBlockFirst) * MBytes, MBytes, Fitted(value, MBytes));
    // The dataset is told once for each window that becomes modified, not once per value.
    if (!MBlockModified) {
        MBlockModified = true;
        GetDataset()->NotifyDataPending();
    }
}

void TFixedStringVariableImpl::SetValues(int first, const std::vector<std::string>& values) {
    // The sum is taken in 64 bits so it cannot overflow; the range is checked before any write, so
    // an overlong list writes nothing.
    if (std::int64_t(first) + std::int64_t(values.size()) > GetDataset()->CaseCount())
        InvalidOp("Tried to write past last case.");
    for (std::size_t k = 0; k < values.size(); ++k)
        SetValue(first + static_cast<int>(k), values[k]);
}

} // namespace KVTstat
