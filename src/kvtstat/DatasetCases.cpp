// The cases of a dataset: the case capacity that sizes every case-data block,
// adding and inserting cases, and the moves and initialisation of whole
// ranges of cases.
#include "kvtstat/DatasetImpl.h"

#include "foundation/File.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/Codes.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/variables/DateVariableImpl.h"
#include "kvtstat/variables/DynamicStringVariableImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/FixedStringVariableImpl.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/NumericVariableImpl.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <limits>

namespace KVTstat {

namespace {

// Ranges of values are initialised through buffers of at most this many bytes.
constexpr std::int64_t FillChunk = 1 << 20;

} // namespace

// Sizes the case block of every uncompressed variable that has data to hold Capacity cases, then
// records the capacity in the header. Existing blocks are resized, or erased when Capacity is 0,
// and variables without a block get a new one whose ID is written into their record. False comes
// only from the flush or from a reservation that the update cancelled, before the header changes.
bool TDatasetImpl::SetCaseCapacity(int capacity) {
    TRACK("TDatasetImpl::SetCaseCapacity");
    CheckWritable();
    if (IsUpdating())
        InvalidOp("Cannot set case capacity when in update mode.");
    if (capacity < MCaseCount)
        InvalidOp("Case capacity is less than case count.");
    // An unchanged capacity costs nothing: no flush, no update and no header write.
    if (capacity == MCaseCapacity)
        return true;
    // Pending case values are written back first, because the blocks they live in are resized or
    // moved below.
    if (!FlushVariables(false))
        return false;
    // ReserveInUpdate leaves the state at Updating; the state from before is written back only
    // once the records and the header agree with the new layout.
    const int savedState = MState;
    // With no variable-definition block there are no case blocks to size, and only the header
    // changes.
    if (MVariableIndicesID >= 1) {
        std::vector<int> resizeIDs, eraseIDs, newIDs;
        std::vector<std::int64_t> resizeSizes, allocateSizes;
        std::vector<std::pair<int, int>> recordIDs;
        auto reserveBlocks = [&] {
            MAddressTable->EraseDeletedBlocks();
            for (int i = 0; i < VariableCount(); ++i) {
                const TDataBuffer& record = *MVariableIndices[static_cast<std::size_t>(i)];
                // Compressed variables and variables without data have no case block of this kind
                // and are skipped.
                if (CodeToDataFormat(record.Read_uint8(Format::RecDataFormat)) != 0 ||
                    record.Read_uint8(Format::RecDataType) == NODATA)
                    continue;
                const int id = record.Read_int32(Format::RecCaseData);
                // Three outcomes: an existing block is resized (or erased at capacity 0), and a
                // missing block is allocated. RecordIDs pairs each variable index with 0 for an
                // erased block, or with -1 as a placeholder for an allocated one, in the order the
                // allocation sizes were queued.
                if (id > 0 && capacity > 0) {
                    resizeIDs.push_back(id);
                    resizeSizes.push_back(CaseDataSize(record, capacity));
                } else if (id > 0) {
                    eraseIDs.push_back(id);
                    recordIDs.emplace_back(i, 0);
                } else if (capacity > 0) {
                    allocateSizes.push_back(CaseDataSize(record, capacity));
                    recordIDs.emplace_back(i, -1);
                }
            }
            // Erasure and allocation run only after every resize succeeded; a false result makes
            // ReserveInUpdate cancel the update, so nothing of the reservation stays.
            bool reserved = (resizeIDs.empty() || MAddressTable->ResizeBlocks(resizeIDs, resizeSizes));
            if (reserved && !eraseIDs.empty())
                MAddressTable->EraseBlocks(eraseIDs);
            if (reserved && !allocateSizes.empty())
                reserved = MAddressTable->AllocateBlocks(MVariableIndicesID, allocateSizes, newIDs);
            return reserved;
        };
        if (!ReserveInUpdate(reserveBlocks))
            return false;
        if (!recordIDs.empty()) {
            std::size_t next = 0;
            // NewIDs comes back in the order of allocateSizes, so a running counter matches each
            // -1 placeholder to its block, while erased blocks store 0.
            for (auto& [index, id] : recordIDs)
                MVariableIndices[static_cast<std::size_t>(index)]->Write_uint32(Format::RecCaseData,
                                                                                 id < 0 ? newIDs[next++] : id);
            // The layout is already committed at this point, so a failed write of the records is
            // raised as out of disk space rather than returned as false.
            if (!SaveVariableIndices())
                OutOfDiskSpace();
        }
    }
    MCaseCapacity = capacity;
    MHeader->Write_uint32(Format::HdrCaseCapacity, capacity);
    // A negative definition-block ID is stored as 0.
    MHeader->Write_uint32(Format::HdrVariableIndices, std::max(MVariableIndicesID, 0));
    if (!WriteHeader())
        OutOfDiskSpace();
    SetState(savedState);
    return true;
}

bool TDatasetImpl::AddCases(int count, bool initialise) {
    // Appending is an insertion at the current end, so no existing case moves.
    return InsertCases(MCaseCount, count, initialise);
}

bool TDatasetImpl::InsertCases(int position, int count, bool initialise) {
    TRACK("TDatasetImpl::InsertCases");
    CheckWritable();
    if (position < 0 || position > MCaseCount)
        InvalidOp("Case index(" + std::to_string(position) + ") out of bounds.");
    if (IsUpdating())
        InvalidOp("Cannot add or insert cases when in update mode.");
    if (!AreAllInEntryMode())
        InvalidOp("Cannot modify data because one or more of the variables isn't in entry mode.");
    // A negative count would drop cases, and a count past the 32-bit limit
    // would wrap the case count around.
    if (count < 0 || std::int64_t(MCaseCount) + count > std::numeric_limits<std::int32_t>::max())
        InvalidOp("Count(" + std::to_string(count) + ") out of bounds.");
    // Example: 100 cases, capacity 120. Adding 30 needs 130, so the capacity grows to exactly 130.
    // Adding 20 fits, so only pending values are flushed.
    const int old = MCaseCount;
    if (MCaseCapacity >= old + count) {
        if (!FlushVariables(false))
            return false;
    } else if (!SetCaseCapacity(old + count)) {
        return false;
    }
    const int savedState = MState;
    // The count rises before the move because MoveCases refuses any range that ends past
    // MCaseCount. The Updating state on disk marks the file as being changed until SetState writes
    // the saved state back.
    SetState(Updating);
    MCaseCount = old + count;
    MHeader->Write_uint32(Format::HdrCaseCount, MCaseCount);
    if (!WriteHeader())
        OutOfDiskSpace();
    // The cases from Position on shift up by Count: inserting 2 at position 5 of 10 cases copies
    // cases 5 to 9 into 7 to 11.
    if (position < old)
        MoveCases(position, position + count, old - position);
    // Without initialise, the new slots of the other types keep whatever bytes their blocks held.
    if (initialise)
        InitNewCases(position, count);
    else
        ClearDynamicStringEntries(position, count);
    SetState(savedState);
    NotifyModified();
    return true;
}

// Copies Count consecutive cases of every variable from Source to Target inside the existing case
// range. A count below 1 returns before any check, and both ranges must end at or before
// MCaseCount.
void TDatasetImpl::MoveCases(int source, int target, int count) {
    if (count < 1)
        return;
    CheckCaseIndex(source);
    CheckCaseIndex(target);
    // The sums are taken in 64 bits, so a large Count cannot wrap past the check.
    if (std::int64_t(source) + count > MCaseCount)
        InvalidOp("Tried to read cases beyond the end.");
    if (std::int64_t(target) + count > MCaseCount)
        InvalidOp("Tried to write cases beyond the end.");
    // The flush puts pending values into the file before its bytes are copied, so the copy moves
    // current data.
    if (!FlushVariables(false))
        OutOfDiskSpace();
    for (int i = 0; i < VariableCount(); ++i) {
        const TDataBuffer& record = *MVariableIndices[static_cast<std::size_t>(i)];
        if (CodeToDataFormat(record.Read_uint8(Format::RecDataFormat)) != 0)
            InvalidOp("Tried to copy data in a compressed variable.");
        const int type = record.Read_uint8(Format::RecDataType);
        if (type == NODATA)
            continue;
        if (type == UINT4) {
            // Half-byte slots do not move as whole bytes.
            TNumericVariableImpl& numeric = GetNumericVariable(i)->GetNumericImpl();
            std::vector<double> values;
            numeric.GetValues(source, source + count - 1, values);
            numeric.SetValues(target, values);
            continue;
        }
        // Width is the number of bytes per case. With width 8, source 5, target 7 and count 5, the
        // copy takes 40 bytes at block offset 40 and writes them at offset 56.
        const std::int64_t width = CaseDataSize(record, 1);
        const std::int64_t position = MAddressTable->GetBlockPosition(record.Read_int32(Format::RecCaseData));
        MFile->Copy(position + source * width, position + target * width, count * width);
    }
}

// Writes Length copies of Byte, starting Offset bytes into the case block of variable Index, at
// most FillChunk bytes per write from one reused buffer. A 3 MB range takes three 1 MB writes, and
// any failed write is raised as out of disk space.
void TDatasetImpl::FillCaseData(int index, std::int64_t offset, std::int64_t length, char byte) {
    const TDataBuffer& record = *MVariableIndices[static_cast<std::size_t>(index)];
    const std::int64_t position = MAddressTable->GetBlockPosition(record.Read_int32(Format::RecCaseData)) + offset;
    // The buffer is the smaller of Length and FillChunk, so a short range allocates only what it
    // writes.
    const std::string chunk(static_cast<std::size_t>(std::min(length, FillChunk)), byte);
    for (std::int64_t done = 0; done < length;) {
        const std::int64_t n = std::min<std::int64_t>(length - done, FillChunk);
        if (!MFile->Write(position + done, chunk.data(), n))
            OutOfDiskSpace();
        done += n;
    }
}

// Sets cases First to First+Count-1 of one variable to its empty value: zero bytes for strings,
// 0xFF bytes for dates and the system-missing value for numerics. Compressed variables and
// variables without data are left as they are.
void TDatasetImpl::InitVariableCases(int index, int first, int count) {
    if (count < 1)
        return;
    const TDataBuffer& record = *MVariableIndices[static_cast<std::size_t>(index)];
    if (CodeToDataFormat(record.Read_uint8(Format::RecDataFormat)) != 0)
        return;
    const int type = record.Read_uint8(Format::RecDataType);
    if (type == NODATA)
        return;
    const TVariableSlot& slot = MVariables[static_cast<std::size_t>(index)];
    switch (type) {
    case FIXED_STRING: {
        // Windows are written back first, so that none holds old values of the range.
        if (slot.Handle)
            static_cast<TFixedStringVariableImpl*>(slot.Typed)->ReleaseCaseBlock();
        const std::int64_t length = CaseDataSize(record, 1);
        FillCaseData(index, first * length, count * length, '\0');
        break;
    }
    case DYNAMIC_STRING:
        // Unlike the other types, a dynamic string's write-back reports failure, which is raised
        // here; each of its cases then takes 4 zero bytes.
        if (slot.Handle && !static_cast<TDynamicStringVariableImpl*>(slot.Typed)->ReleaseCaseBlock())
            OutOfDiskSpace();
        FillCaseData(index, std::int64_t(first) * 4, std::int64_t(count) * 4, '\0');
        break;
    case DATE:
        if (slot.Handle)
            static_cast<TDateVariableImpl*>(slot.Typed)->ReleaseCaseBlock();
        // The empty date: every part not set.
        FillCaseData(index, std::int64_t(first) * 4, std::int64_t(count) * 4, '\xFF');
        break;
    default: {
        TNumericVariableImpl& numeric = GetNumericVariable(index)->GetNumericImpl();
        // Missing values pass through SetValues instead of raw bytes, so each numeric storage type
        // encodes them itself. At most FillChunk/8 = 131072 doubles are held at a time, so 300000
        // cases take calls of 131072, 131072 and 37856.
        const int chunk = static_cast<int>(std::min<std::int64_t>(count, FillChunk / 8));
        std::vector<double> missing(static_cast<std::size_t>(chunk), SysMiss());
        for (int done = 0; done < count; done += chunk) {
            missing.resize(static_cast<std::size_t>(std::min(chunk, count - done)));
            numeric.SetValues(first + done, missing);
        }
        break;
    }
    }
}

// A stop request is checked before each variable, so a long initialisation can end between
// variables.
void TDatasetImpl::InitNewCases(int first, int count) {
    for (int i = 0; i < VariableCount(); ++i) {
        Shell::CheckStop();
        InitVariableCases(i, first, count);
    }
}

// Runs the same initialisation for dynamic-string variables only; InitVariableCases still skips a
// compressed one.
void TDatasetImpl::ClearDynamicStringEntries(int first, int count) {
    for (int i = 0; i < VariableCount(); ++i)
        if (MVariableIndices[static_cast<std::size_t>(i)]->Read_uint8(Format::RecDataType) == DYNAMIC_STRING)
            InitVariableCases(i, first, count);
}

} // namespace KVTstat
