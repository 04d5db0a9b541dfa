/*
 * Implements the numeric variable: its definition is read from the variable record on
 * construction, and each setter writes the record and saves it before updating the member and
 * notifying the dataset. Case values pass through Encode and Decode between doubles and slot
 * codes: value minus base for UINT4, UINT8 and UINT16, the value itself for INT32, and raw doubles
 * for FLOAT64. GetValue and SetValue go through one window buffer, MCaseBlock, that is loaded on
 * demand and written back by FlushCaseBlock or ReleaseCaseBlock. GetValues, SetValues and
 * GetStoredColumn release that window first, so the file holds pending changes before they read or
 * write a run directly. On hosts that are not big-endian, runs are converted in bulk loops;
 * otherwise they go slot by slot.
 */
#include "kvtstat/variables/NumericVariableImpl.h"
#include "kvtstat/variables/StoredRun.h"

#include "foundation/File.h"
#include "foundation/TypeConversion.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/Codes.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace KVTstat {

namespace {

// The one-byte decimals field holds this when decimals are not set; LoadDefinition maps it back to
// IntNotSet() and SetDecimals maps IntNotSet() to it.
constexpr int DecimalsNotSetCode = 255;
constexpr int MaxDecimals = 16;

// The largest code of each integer slot, which stands for the system-missing value.
std::int64_t MissingCode(int dataType) {
    // Any type other than the three unsigned ones falls to the INT32 code. FLOAT64 values go
    // around Encode and Decode in this file, so they never meet it.
    switch (dataType) {
    case UINT4: return 15;
    case UINT8: return 255;
    case UINT16: return 65535;
    default: return 2147483647;
    }
}

// Whether a slot value falls under one missing-value definition other than INTERVAL.
bool Matches(const TMissing& missing, double value) {
    // INTERVAL and NONE fall to false; IsMissing handles INTERVAL on its own. For example,
    // LESS_EQUAL 0 matches -3 and 0 but not 1.
    switch (missing.Kind) {
    case DISCRETE: return value == missing.Value;
    case GREATER_EQUAL: return value >= missing.Value;
    case LESS_EQUAL: return value <= missing.Value;
    default: return false;
    }
}

} // namespace

// The record is read at once, so a malformed definition raises during construction.
TNumericVariableImpl::TNumericVariableImpl(TDatasetImpl* dataset, int index) : ACategoryVariableImpl(dataset, index) {
    LoadDefinition();
}

TNumericVariableImpl::~TNumericVariableImpl() {
    try {
        // An exception must not leave a destructor, so an error from writing the window back is
        // dropped here.
        ReleaseCaseBlock();
    } catch (...) {
        // The dataset's save reports what could not be written.
    }
}

// This is the zero-based index, unlike the one-based "V" text in the case-value messages.
std::string TNumericVariableImpl::IndexText() const {
    return std::to_string(GetIndex());
}

// ---------------------------------------------------------------- definition

void TNumericVariableImpl::LoadDefinition() {
    const TDataBuffer& record = Record();
    // Formats 0 to 2 are accepted; anything larger refuses the whole variable.
    int format = record.Read_uint8(Format::RecDataFormat);
    if (format > 2)
        InvalidOp("Unsopported data format(" + std::to_string(format) + ") for variable(" + IndexText() + ").");
    MDataType = record.Read_uint8(Format::RecDataType);
    MWidth = GetDataTypeWidth(MDataType);
    MBase = record.Read_int32(Format::RecBase);
    MFlag10 = record.ReadBool(Format::RecFlag1);
    MMeasure = CodeToMeasure(record.Read_uint8(Format::RecMeasure));
    MMin = record.Read_float8(Format::RecMin);
    MMax = record.Read_float8(Format::RecMax);
    // Min and Max are compared only when both are set; a system-missing end leaves the range open.
    if (!IsSysMiss(MMin) && !IsSysMiss(MMax) && MMin > MMax)
        InvalidOp("Min<Max.");
    int decimals = record.Read_uint8(Format::RecDecimals);
    // For example, a stored 255 becomes IntNotSet() and a stored 3 stays 3; CheckDecimals then
    // refuses anything above MaxDecimals.
    MDecimals = decimals == DecimalsNotSetCode ? IntNotSet() : decimals;
    CheckDecimals(MDecimals);
    MImplicitDecimals = record.ReadBool(Format::RecImplicitDecimals);
    const int values[3] = {Format::RecMissing1, Format::RecMissing2, Format::RecMissing3};
    const int kinds[3] = {Format::RecMissingKind1, Format::RecMissingKind2, Format::RecMissingKind3};
    for (int i = 0; i < 3; ++i)
        MMissing[i] = TMissing(CodeToMissingKind(record.Read_uint8(kinds[i])), record.Read_float8(values[i]));
    const bool interval1 = MMissing[0].Kind == INTERVAL;
    const bool interval2 = MMissing[1].Kind == INTERVAL;
    // An INTERVAL in either of the first two slots must be matched by the other; for example,
    // INTERVAL with DISCRETE raises.
    if ((interval1 || interval2) && MMissing[0].Kind != MMissing[1].Kind)
        InvalidOp("Missing interval incomplete. Variable index=" + IndexText() + ".");
    if (MMissing[2].Kind == INTERVAL)
        InvalidOp("INTERVAL is not allowed for Missing3. Variable index=" + IndexText() + ".");
    // The bounds are ordered only when both are set; an open end skips the test.
    if (interval1 && !IsSysMiss(MMissing[0].Value) && !IsSysMiss(MMissing[1].Value) &&
        MMissing[0].Value > MMissing[1].Value)
        InvalidOp("Missing interval: Missing1>Missing2.. Variable index=" + IndexText() + ".");
    MCategoriesBlock.ID = record.Read_int32(Format::RecCategories);
}

void TNumericVariableImpl::CheckDecimals(int decimals) const {
    // IntNotSet() always passes; otherwise 0..MaxDecimals is valid.
    if (!IsIntNotSet(decimals) && (decimals < 0 || decimals > MaxDecimals))
        InvalidOp("Decimals(" + std::to_string(decimals) + ") out of bounds.");
}

void TNumericVariableImpl::CheckMissingIndex(int index) const {
    if (index < 0 || index > 2)
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
}

void TNumericVariableImpl::SetMeasure(int measure) {
    // The no-change test comes before CheckWritable, so repeating the current value does not raise
    // on a read-only dataset.
    if (measure == MMeasure)
        return;
    CheckWritable();
    // The record is written and saved before the member changes, so a raising save leaves MMeasure
    // at its old value.
    Record().Write_uint8(Format::RecMeasure, measure);
    SaveRecord();
    MMeasure = measure;
    GetDataset()->NotifyModified();
}

void TNumericVariableImpl::SetMin(double min) {
    // A NaN argument, or a NaN held in MMin, returns without change and without raising.
    if (min == MMin || std::isnan(min) || std::isnan(MMin))
        return;
    CheckWritable();
    if (!IsSysMiss(min) && !IsSysMiss(MMax) && min > MMax)
        InvalidOp("Min<Max.");
    Record().Write_float8(Format::RecMin, min);
    SaveRecord();
    MMin = min;
    GetDataset()->NotifyModified();
}

void TNumericVariableImpl::SetMax(double max) {
    if (max == MMax || std::isnan(max) || std::isnan(MMax))
        return;
    CheckWritable();
    if (!IsSysMiss(max) && !IsSysMiss(MMin) && !(max >= MMin))
        InvalidOp("Min<Max.");
    Record().Write_float8(Format::RecMax, max);
    SaveRecord();
    MMax = max;
    GetDataset()->NotifyModified();
}

void TNumericVariableImpl::SetDecimals(int decimals) {
    if (decimals == MDecimals)
        return;
    CheckWritable();
    CheckDecimals(decimals);
    // IntNotSet() is stored as DecimalsNotSetCode, which LoadDefinition maps back.
    Record().Write_uint8(Format::RecDecimals, IsIntNotSet(decimals) ? DecimalsNotSetCode : decimals);
    SaveRecord();
    MDecimals = decimals;
    GetDataset()->NotifyModified();
}

void TNumericVariableImpl::SetImplicitDecimals(bool implicit) {
    if (implicit == MImplicitDecimals)
        return;
    CheckWritable();
    Record().WriteBool(Format::RecImplicitDecimals, implicit);
    SaveRecord();
    MImplicitDecimals = implicit;
    GetDataset()->NotifyModified();
}

TMissing TNumericVariableImpl::GetMissing(int index) const {
    CheckMissingIndex(index);
    return MMissing[static_cast<std::size_t>(index)];
}

void TNumericVariableImpl::SetMissing(int index, const TMissing& missing) {
    // Unlike the other setters, writability is checked before the no-change test, so even an
    // unchanged value raises on a read-only dataset.
    CheckWritable();
    CheckMissingIndex(index);
    if (missing == MMissing[static_cast<std::size_t>(index)])
        return;
    const int oldKind = MMissing[static_cast<std::size_t>(index)].Kind;
    // The work is done on a copy, so a refusal below leaves both MMissing and the record
    // untouched.
    std::array<TMissing, 3> slots = MMissing;
    slots[static_cast<std::size_t>(index)] = missing;
    TMissing& first = slots[0];
    TMissing& second = slots[1];
    TMissing& third = slots[2];
    switch (index) {
    case 0:
        // A non-interval slot whose value is system-missing becomes empty; for example, DISCRETE
        // with SysMiss() becomes NONE.
        if (first.Kind != INTERVAL && IsSysMiss(first.Value))
            first.Kind = NONE;
        if (first.Kind == NONE)
            first.Value = SysMiss();
        // Making slot 0 an interval drags slot 1 along. Its value is reset to an open upper bound
        // only when slot 0 was not already an interval, so changing the lower bound keeps the
        // upper one.
        if (first.Kind == INTERVAL) {
            second.Kind = INTERVAL;
            if (oldKind != INTERVAL)
                second.Value = SysMiss();
        } else if (first.Kind == NONE || oldKind == INTERVAL) {
            // Clearing slot 0, or turning it from an interval into a single definition, clears
            // slots 1 and 2. For example, INTERVAL 1..5 replaced by DISCRETE 9 leaves only
            // DISCRETE 9.
            second = TMissing();
            third = TMissing();
        }
        break;
    // Setting slot 1 to a non-interval kind while slot 0 holds INTERVAL leaves the pair
    // mismatched, and the check below raises.
    case 1:
        if (second.Kind != INTERVAL && IsSysMiss(second.Value))
            second.Kind = NONE;
        if (second.Kind == INTERVAL) {
            // Slot 0 becomes the lower bound and keeps its current value, possibly open.
            first.Kind = INTERVAL;
        } else if (second.Kind == NONE) {
            second.Value = SysMiss();
            // Emptying slot 1 also empties slot 2, because IsMissing stops at the first empty
            // slot.
            third = TMissing();
        }
        break;
    default:
        if (third.Kind == INTERVAL)
            InvalidOp("INTERVAL is not allowed for Missing3.");
        if (IsSysMiss(third.Value))
            third.Kind = NONE;
        if (third.Kind == NONE)
            third.Value = SysMiss();
        break;
    }
    // An interval needs both of its slots: the file could not be read back otherwise.
    if ((first.Kind == INTERVAL) != (second.Kind == INTERVAL))
        InvalidOp("Missing interval incomplete. Variable index=" + IndexText() + ".");
    // For example, lower 5 and upper 2 raise, while lower 5 with an open upper bound passes.
    if (first.Kind == INTERVAL && !IsSysMiss(first.Value) && !IsSysMiss(second.Value) && first.Value > second.Value)
        InvalidOp("Missing interval: Missing1>Missing2.. Variable index=" + IndexText() + ".");
    // All three slots are written even when only one changed, because setting one slot can reset
    // the others.
    WriteMissing(slots);
}

void TNumericVariableImpl::WriteMissing(const std::array<TMissing, 3>& missing) {
    // The three value and kind pairs go into the record buffer, the member adopts them, and then
    // the record is saved.
    TDataBuffer& record = Record();
    const int values[3] = {Format::RecMissing1, Format::RecMissing2, Format::RecMissing3};
    const int kinds[3] = {Format::RecMissingKind1, Format::RecMissingKind2, Format::RecMissingKind3};
    for (int i = 0; i < 3; ++i) {
        record.Write_float8(values[i], missing[static_cast<std::size_t>(i)].Value);
        record.Write_uint8(kinds[i], MissingKindToCode(missing[static_cast<std::size_t>(i)].Kind));
    }
    MMissing = missing;
    SaveRecord();
    GetDataset()->NotifyModified();
}

bool TNumericVariableImpl::IsMissing(double value) const {
    // The system-missing value counts as missing whatever the definitions say.
    if (IsSysMiss(value))
        return true;
    const TMissing& first = MMissing[0];
    const TMissing& second = MMissing[1];
    if (first.Kind == INTERVAL) {
        const double lower = first.Value;
        const double upper = second.Value;
        // With both ends open, the interval matches nothing and only slot 2 is left to test.
        if (!IsSysMiss(lower) || !IsSysMiss(upper)) {
            if (IsSysMiss(lower)) {
                // With the lower end open, for example upper 0, the value -4 is missing and 1 is
                // not.
                if (value <= upper)
                    return true;
            } else if (IsSysMiss(upper)) {
                // With the upper end open, for example lower 10, the value 10 is missing and 9.5
                // is not.
                if (value >= lower)
                    return true;
            } else if (lower <= value && value <= upper) {
                return true;
            }
        }
    } else {
        // The slots are tested in order; the first empty one ends the test.
        if (first.Kind == NONE)
            return false;
        if (Matches(first, value))
            return true;
        if (second.Kind == NONE)
            return false;
        if (Matches(second, value))
            return true;
    }
    // Slot 2 is tested after an interval as well as after two single definitions; an empty slot 2
    // gives false through Matches.
    return Matches(MMissing[2], value);
}

// ---------------------------------------------------------------- value labels

// ---------------------------------------------------------------- case values

std::int64_t TNumericVariableImpl::ByteOffset(int index) const { return SlotByteOffset(MDataType, MWidth, index); }

std::int64_t TNumericVariableImpl::ByteCount(int first, int count) const {
    return SlotByteCount(MDataType, MWidth, first, count);
}

void TNumericVariableImpl::CheckNumericType() const {
    if (MDataType < NODATA || MDataType > FLOAT64)
        InvalidOp("Illegal data type for numeric variable. Data type=" + std::to_string(MDataType) + ".");
}

namespace {

// Slots of one fixed-width code type in host byte order: Count codes from
// Bytes through Decode into Out, and Count values through Encode into Bytes.
template <class TCode, class TDecode>
void DecodeSlots(const unsigned char* bytes, double* out, int count, TDecode decode) {
    // memcpy reads each code without needing the bytes to be aligned for TCode.
    for (int i = 0; i < count; ++i) {
        TCode code;
        std::memcpy(&code, bytes + std::size_t(i) * sizeof(TCode), sizeof(TCode));
        out[i] = decode(code);
    }
}

// The bounds of the codes of one slot type: a value is stored as value - Base
// when that is a whole number in [Lowest, Missing); the system-missing value
// as Missing.
struct TSlotBounds {
    // Base is 0 for INT32, which stores the value itself.
    double Base;
    // Lowest is the smallest valid code, -2147483648 for INT32 and 0 for the unsigned slots;
    // Missing is the exclusive top of the valid codes.
    double Lowest;
    std::int64_t Missing;
};

template <class TCode, class TEncode>
void EncodeSlots(const double* values, unsigned char* bytes, int count, const TSlotBounds& bounds, TEncode encode) {
    int i = 0;
#if defined(__SSE2__)
    // Two values at a time while both are plain codes or missing; a pair
    // with any other value goes through encode below, which refuses it.
    const __m128d sysMiss = _mm_set1_pd(SysMissValue);
    const __m128d base = _mm_set1_pd(bounds.Base);
    const __m128d lowest = _mm_set1_pd(bounds.Lowest);
    const __m128d top = _mm_set1_pd(static_cast<double>(bounds.Missing));
    const auto missing = static_cast<TCode>(bounds.Missing);
    // On the first refused pair the loop stops with i at that pair, and the scalar loop resumes
    // from there.
    for (; i + 2 <= count; i += 2) {
        const __m128d value = _mm_loadu_pd(values + i);
        const __m128d isMissing = _mm_cmpeq_pd(value, sysMiss);
        const __m128d code = _mm_sub_pd(value, base);
        // Codes lie within the 32-bit range, where the truncation is exact;
        // NaN fails every comparison.
        const __m128i whole = _mm_cvttpd_epi32(code);
        // A lane is plain when Lowest <= code < Missing and the truncated code equals the code.
        // For example, base 10 and value 13.5 give code 3.5, which truncates to 3 and is not
        // plain.
        const __m128d plain = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(code, lowest), _mm_cmplt_pd(code, top)),
                                         _mm_cmpeq_pd(_mm_cvtepi32_pd(whole), code));
        // Mask 3 means both lanes are either missing or plain.
        if (_mm_movemask_pd(_mm_or_pd(isMissing, plain)) != 3)
            break;
        const int missingLanes = _mm_movemask_pd(isMissing);
        // Lane 0 is the low 32 bits of whole; shifting by 4 bytes brings lane 1 down. A missing
        // lane stores the slot's missing code instead.
        const TCode first = missingLanes & 1 ? missing : static_cast<TCode>(_mm_cvtsi128_si32(whole));
        const TCode second = missingLanes & 2 ? missing : static_cast<TCode>(_mm_cvtsi128_si32(_mm_srli_si128(whole, 4)));
        std::memcpy(bytes + std::size_t(i) * sizeof(TCode), &first, sizeof(TCode));
        std::memcpy(bytes + std::size_t(i + 1) * sizeof(TCode), &second, sizeof(TCode));
    }
#endif
    // This loop takes the odd last value and everything from a refused pair on; encode stores a
    // valid value or raises.
    for (; i < count; ++i) {
        const auto code = static_cast<TCode>(encode(values[i]));
        std::memcpy(bytes + std::size_t(i) * sizeof(TCode), &code, sizeof(TCode));
    }
}

} // namespace

std::int64_t TNumericVariableImpl::Encode(double value) const {
    // Here the value is compared exactly with SysMissValue rather than through IsSysMiss.
    if (value == SysMissValue)
        return MissingCode(MDataType);
    // The refusal texts are built only when a value is refused: this runs for every stored value.
    if (!TypeConversion::IsWhole(value))
        InvalidOp("Cannot store a floating point value in an integer variable. VarIndex=V" +
                  std::to_string(GetIndex() + 1) + ".");
    // For example, UINT8 with base 100 stores 100 as 0 and 354 as 254. The value 355 would give
    // 255, the missing code, and is refused, as is 99, which gives -1.
    double code = MDataType == INT32 ? value : value - MBase;
    double lowest = MDataType == INT32 ? -2147483648.0 : 0.0;
    if (!(code >= lowest && code < static_cast<double>(MissingCode(MDataType))))
        InvalidOp("Value(" + TypeConversion::DoubleToString(value) + ") out of range. VarIndex=V" +
                  std::to_string(GetIndex() + 1) + ".");
    // The cast is exact because the code is whole and within the slot's range.
    return static_cast<std::int64_t>(code);
}

double TNumericVariableImpl::Decode(std::int64_t code) const {
    // With UINT8 and base 100, code 255 gives SysMiss() and code 254 gives 354.
    if (code == MissingCode(MDataType))
        return SysMiss();
    if (MDataType == INT32)
        return static_cast<double>(code);
    return static_cast<double>(code + MBase);
}

double TNumericVariableImpl::ReadSlot(const TDataBuffer& buffer, int firstCase, int index) const {
    // For UINT4, firstCase is even wherever this file loads a window or run, so index and k have
    // the same parity.
    const int k = index - firstCase;
    switch (MDataType) {
    case UINT4: {
        int byte = buffer.Read_uint8(k / 2);
        // Two cases share a byte, with the even case in the high nibble; for example, firstCase 4
        // and index 7 give k 3, byte 1, low nibble.
        return Decode(index % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
    case UINT8: return Decode(buffer.Read_uint8(k));
    case UINT16: return Decode(buffer.Read_uint16(std::int64_t(k) * 2));
    case INT32: return Decode(buffer.Read_int32(std::int64_t(k) * 4));
    case FLOAT64: return buffer.Read_float8(std::int64_t(k) * 8);
    // Data types without slots, such as NODATA, read as system-missing.
    default: return SysMiss();
    }
}

void TNumericVariableImpl::WriteSlot(TDataBuffer& buffer, int firstCase, int index, std::int64_t code) const {
    const int k = index - firstCase;
    switch (MDataType) {
    case UINT4: {
        int byte = buffer.Read_uint8(k / 2);
        // This is read-modify-write, so the neighbour nibble in the same byte keeps its code.
        byte = index % 2 == 0 ? ((byte & 0x0F) | int(code << 4)) : ((byte & 0xF0) | int(code));
        buffer.Write_uint8(k / 2, byte);
        break;
    }
    case UINT8: buffer.Write_uint8(k, code); break;
    case UINT16: buffer.Write_uint16(std::int64_t(k) * 2, code); break;
    case INT32: buffer.Write_int32(std::int64_t(k) * 4, code); break;
    // FLOAT64 writes nothing here; SetValue and SetValues write doubles themselves.
    default: break;
    }
}

void TNumericVariableImpl::EncodeRun(TDataBuffer& run, int start, int first, const std::vector<double>& values) const {
    const int count = static_cast<int>(values.size());
    // UINT4 needs WriteSlot's nibble merging, and big-endian hosts need the buffer's byte-order
    // writes; the bulk path stores codes in host byte order.
    if (HostIsBigEndian || MDataType == UINT4) {
        for (int i = 0; i < count; ++i)
            WriteSlot(run, start, first + i, Encode(values[static_cast<std::size_t>(i)]));
        return;
    }
    // The codes go straight into the run's bytes, one loop per slot type. A
    // value that is not a whole number within the slot's range goes through
    // Encode, which refuses it.
    const TSlotBounds bounds{MDataType == INT32 ? 0.0 : MBase, MDataType == INT32 ? -2147483648.0 : 0.0,
                             MissingCode(MDataType)};
    // By value: the stores through the byte pointer could otherwise alias
    // the bounds, which the loop would then read again for every value.
    const auto Code = [this, bounds](double value) {
        if (value == SysMissValue)
            return bounds.Missing;
        const double code = value - bounds.Base;
        if (code >= bounds.Lowest && code < static_cast<double>(bounds.Missing)) {
            const auto whole = static_cast<std::int64_t>(code);
            if (static_cast<double>(whole) == code)
                return whole;
        }
        return Encode(value);
    };
    // The bulk path writes from byte 0 of the run, which matches case First because start equals
    // first for every type but UINT4.
    auto* bytes = reinterpret_cast<unsigned char*>(run.GetData());
    switch (MDataType) {
    case UINT8: EncodeSlots<std::uint8_t>(values.data(), bytes, count, bounds, Code); break;
    case UINT16: EncodeSlots<std::uint16_t>(values.data(), bytes, count, bounds, Code); break;
    default: EncodeSlots<std::int32_t>(values.data(), bytes, count, bounds, Code); break;
    }
}

void TNumericVariableImpl::LoadCaseBlock(int index) {
    // Any old window is flushed before it is replaced, so its pending values reach the file.
    ReleaseCaseBlock();
    const int count = std::min(GetDataset()->CaseCount() - index, CaseBlockSize);
    // UINT4 windows start on an even case so that nibble pairs stay whole; for example, index 7
    // gives first 6 and covers one extra case.
    const int first = MDataType == UINT4 ? index - index % 2 : index;
    const int covered = count + (index - first);
    MCaseBlock = std::make_unique<TDataBuffer>(GetDataset()->GetFile(), DataBlockPosition() + ByteOffset(first),
                                               ByteCount(first, covered));
    MBlockFirst = first;
    MBlockCount = covered;
}

void TNumericVariableImpl::FlushCaseBlock() {
    if (!MCaseBlock || !MCaseDataModified)
        return;
    CheckWritable();
    if (!MCaseBlock->WriteToFile(GetDataset()->GetFile(), DataBlockPosition() + ByteOffset(MBlockFirst)))
        OutOfDiskSpace();
    MCaseDataModified = false;
}

void TNumericVariableImpl::ReleaseCaseBlock() {
    FlushCaseBlock();
    MCaseBlock.reset();
    MCaseDataModified = false;
}

void TNumericVariableImpl::NotifyCaseData() {
    if (MCaseDataModified)
        return;
    // The dataset is told once per dirty window, not once per value.
    MCaseDataModified = true;
    GetDataset()->NotifyDataPending();
}

double TNumericVariableImpl::GetValue(int index) {
    CheckCaseIndex(index);
    CheckNumericType();
    // NODATA returns system-missing without touching the file.
    if (MDataType == NODATA)
        return SysMiss();
    // The window is reloaded only when index lies outside MBlockFirst..MBlockFirst+MBlockCount-1.
    if (!MCaseBlock || index < MBlockFirst || index >= MBlockFirst + MBlockCount)
        LoadCaseBlock(index);
    return ReadSlot(*MCaseBlock, MBlockFirst, index);
}

void TNumericVariableImpl::SetValue(int index, double value) {
    CheckWritable();
    CheckCaseIndex(index);
    CheckNumericType();
    if (MDataType == NODATA)
        InvalidOp("Cannot set data for a variable defined as NODATA. VarIndex=V" + std::to_string(GetIndex() + 1) +
                  ".");
    // The value is checked before the window moves.
    std::int64_t code = MDataType == FLOAT64 ? 0 : Encode(value);
    if (!MCaseBlock || index < MBlockFirst || index >= MBlockFirst + MBlockCount)
        LoadCaseBlock(index);
    if (MDataType == FLOAT64)
        MCaseBlock->Write_float8(std::int64_t(index - MBlockFirst) * 8, value);
    else
        WriteSlot(*MCaseBlock, MBlockFirst, index, code);
    NotifyCaseData();
}

void TNumericVariableImpl::GetValues(int first, int last, std::vector<double>& values) {
    CheckCaseIndex(first);
    CheckCaseIndex(last);
    // The ends are inclusive and may come in either order; for example, (9, 5) reads the five
    // cases 5 to 9.
    if (last < first)
        std::swap(first, last);
    const int count = last - first + 1;
    values.resize(static_cast<std::size_t>(count));
    // Releasing the window first makes the run read include values that were set but not yet
    // written.
    ReleaseCaseBlock();
    if (MDataType == NODATA) {
        std::fill(values.begin(), values.end(), SysMiss());
        return;
    }
    CheckNumericType();
    const int start = MDataType == UINT4 ? first - first % 2 : first;
    TDataBuffer run(GetDataset()->GetFile(), DataBlockPosition() + ByteOffset(start),
                    ByteCount(start, count + (first - start)), TDataBuffer::RUN);
    if (HostIsBigEndian) {
        for (int i = 0; i < count; ++i)
            values[static_cast<std::size_t>(i)] = ReadSlot(run, start, first + i);
        return;
    }
    // The run's bytes decoded in one loop per slot type.
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.GetData());
    double* out = values.data();
    const auto decode = [this](std::int64_t code) { return Decode(code); };
    switch (MDataType) {
    case UINT4:
        // Start is even: case First + I sits in the high nibble when I + First - Start is even.
        for (int i = 0, k = first - start; i < count; ++i, ++k)
            out[i] = Decode(k % 2 == 0 ? bytes[k / 2] >> 4 : bytes[k / 2] & 0x0F);
        break;
    case UINT8: DecodeSlots<std::uint8_t>(bytes, out, count, decode); break;
    case UINT16: DecodeSlots<std::uint16_t>(bytes, out, count, decode); break;
    case INT32: DecodeSlots<std::int32_t>(bytes, out, count, decode); break;
    // FLOAT64 bytes are copied as they are, in host byte order.
    default: std::memcpy(out, bytes, std::size_t(count) * 8); break;
    }
}

void TNumericVariableImpl::SetValues(int first, const std::vector<double>& values) {
    CheckWritable();
    CheckCaseIndex(first);
    if (MDataType == NODATA)
        InvalidOp("Cannot set data for a variable defined as NODATA.");
    // The sum is computed in 64 bits so that first plus the size cannot overflow int.
    if (std::int64_t(first) + std::int64_t(values.size()) > GetDataset()->CaseCount())
        InvalidOp("Tried to write past last case.");
    // An empty list still goes through the writability and range checks above.
    if (values.empty())
        return;
    CheckNumericType();
    const int count = static_cast<int>(values.size());
    const int end = first + count;
    // The neighbours that share a byte with the run keep their values.
    double before = SysMiss();
    double after = SysMiss();
    const bool hasBefore = MDataType == UINT4 && first % 2 == 1;
    // For example, with UINT4, first 3 and four values, end is 7: case 2 shares a byte with case 3
    // and case 7 with case 6, so both are read back and rewritten.
    const bool hasAfter = MDataType == UINT4 && end % 2 == 1 && end < GetDataset()->CaseCount();
    // The neighbours are read through the window before it is released, so their unwritten values
    // are kept.
    if (hasBefore)
        before = GetValue(first - 1);
    if (hasAfter)
        after = GetValue(end);
    ReleaseCaseBlock();

    const int start = MDataType == UINT4 ? first - first % 2 : first;
    TDataBuffer run(ByteCount(start, end - start));
    if (MDataType == FLOAT64) {
        if (!HostIsBigEndian)
            std::memcpy(run.GetData(), values.data(), std::size_t(count) * 8);
        else
            for (int i = 0; i < count; ++i)
                run.Write_float8(std::int64_t(i) * 8, values[static_cast<std::size_t>(i)]);
    } else {
        if (hasBefore)
            WriteSlot(run, start, first - 1, Encode(before));
        // The neighbours are encoded back from their decoded values; a system-missing neighbour
        // returns to the missing code.
        EncodeRun(run, start, first, values);
        if (hasAfter)
            WriteSlot(run, start, end, Encode(after));
    }
    if (!run.WriteToFile(GetDataset()->GetFile(), DataBlockPosition() + ByteOffset(start)))
        OutOfDiskSpace();
    // The values are in the file already.
    GetDataset()->NotifyModified();
}

void TNumericVariableImpl::GetStoredRun(int first, int last, TStoredRun& run) {
    CheckCaseIndex(first);
    CheckCaseIndex(last);
    if (last < first)
        std::swap(first, last);
    // GetStoredColumn releases the window, so the raw run includes pending values.
    GetStoredColumn().Read(first, last, run);
}

TStoredColumn TNumericVariableImpl::GetStoredColumn() {
    ReleaseCaseBlock();
    TStoredColumn column;
    column.DataType = MDataType;
    column.Width = MWidth;
    column.Base = MBase;
    // A NODATA column carries no file or position, and Read never uses them.
    if (MDataType != NODATA) {
        CheckNumericType();
        column.File = &GetDataset()->GetFile();
        column.Position = DataBlockPosition();
    }
    return column;
}

void TStoredColumn::Read(int first, int last, TStoredRun& run) const {
    const int count = last - first + 1;
    run.DataType = DataType;
    run.Base = Base;
    run.Start = first;
    // NODATA yields an empty run that starts at First.
    if (DataType == NODATA) {
        run.Bytes.clear();
        return;
    }
    // As in GetValues, a UINT4 run starts on an even case, so Start can be one below First.
    run.Start = DataType == UINT4 ? first - first % 2 : first;
    const TDataBuffer bytes(*File, Position + SlotByteOffset(DataType, Width, run.Start),
                            SlotByteCount(DataType, Width, run.Start, count + (first - run.Start)), TDataBuffer::RUN);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.GetData());
    // The bytes are copied undecoded; the caller interprets them with DataType and Base.
    run.Bytes.assign(data, data + bytes.GetSize());
}

} // namespace KVTstat
