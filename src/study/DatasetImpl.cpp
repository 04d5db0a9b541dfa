/*
 * Opens one dataset of a study from its record in the study's dataset index and from its block of
 * variable records, then serves its variables by ID or by position. The constructor checks the
 * counts, registers the dataset ID and each variable ID in maps shared with the other datasets,
 * and splits the variable index into buffers of 4096 records. IDs that follow one another are
 * found by subtraction, and any others by binary search in a sorted table. Every lookup by ID
 * first runs the one-time duplicate-name check, and variables and the two XML parts are made on
 * first access and kept.
 */
#include "study/DatasetImpl.h"

#include "foundation/DataBuffer.h"
#include "foundation/LateRelease.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/Tracker.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "study/docs/FileDescription.h"
#include "study/Exceptions.h"
#include "study/ExtendedDatasetInfo.h"
#include "study/variables/ExtendedVarInfo.h"
#include "study/StudyImpl.h"
#include "study/variables/Variable.h"
#include "study/variables/VariableFactory.h"

#include <algorithm>
#include <climits>

namespace DravonoImpl {
namespace {

// The fields of a variable record that the dataset reads; the variable
// classes read the rest, up to byte 160.
constexpr int MinVarRecordSize = 160;
// Records per buffer of the variable index: at the largest record size a run
// stays far below 2 GiB.
constexpr int RecordsPerRun = 4096;

} // namespace

// Offsets in the dataset record as read here: ID at 0, variable count at 4, case count at 8, case
// capacity at 12, file description block at 16, variable record size at 20, variable index block
// at 22 and extended information block at 26.
TDatasetImpl::TDatasetImpl(TStudyImpl* Owner, int Index, Utils::THashMap<int, int>& DatasetIndices,
                           Utils::THashMap<int, int>& VarDatasets)
    : MIndex(Index), MOwner(Owner) {
    TRACK_MSG("TDatasetImpl::TDatasetImpl", std::to_string(Index));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TDatasetImpl::TDatasetImpl");
    // Made here rather than on first use: variables are read from more than
    // one thread, and the defaults must never be made twice.
    MDefaultExtendedVarInfo = std::make_unique<TExtendedVarInfo>(this);
    FileUtils::TDataBuffer& record = MOwner->GetDatasetIndexBuffer(Index);
    MID = static_cast<std::int32_t>(record.Read_uint32(0));
    // emplace returns false and leaves the map as it was when the ID is already there, so a second
    // dataset with the same ID anywhere in the study is refused.
    if (!DatasetIndices.emplace(MID, Index).second)
        Dravono::InvalidFile("There exists two datasets with ID=" + std::to_string(MID) + ".");

    // Read into 64 bits so that a stored value above INT_MAX, such as 2147483648, is seen and
    // refused rather than turning negative.
    std::int64_t capacity = record.Read_uint32(12);
    std::int64_t caseCount = record.Read_uint32(8);
    if (caseCount > INT_MAX)
        Dravono::InvalidFile("Case count(" + std::to_string(caseCount) + ") out of bounds.");
    if (capacity > INT_MAX)
        Dravono::InvalidFile("Case capacity(" + std::to_string(capacity) + ") out of bounds.");
    MCaseCapacity = static_cast<int>(capacity);
    MCaseCount = static_cast<int>(caseCount);
    if (MCaseCapacity < MCaseCount)
        Dravono::InvalidFile("Case capacity is less than case count.");
    // A stored case takes at least half a byte of its variable's block. A
    // dataset whose variables keep nothing per case is held to the same
    // bound, so that no count beyond what the file holds starts a loop.
    const std::int64_t fileSize = MOwner->GetFile().GetSize();
    // Example: a file of 1000 bytes allows up to 2000 cases, and 2001 is refused.
    if (caseCount > 2 * fileSize)
        Dravono::InvalidFile("Case count(" + std::to_string(caseCount) + ") is more than the file of " +
                             std::to_string(fileSize) + " bytes can hold.");

    MVarIndicesID = static_cast<std::int32_t>(record.Read_uint32(22));
    MFileDescription.BlockID = static_cast<std::int32_t>(record.Read_uint32(16));
    MFileDescription.RootName = "FileDesc";
    MExtendedInfo.BlockID = static_cast<std::int32_t>(record.Read_uint32(26));
    MExtendedInfo.RootName = "ExtDatasetInfo";
    ReadVars(VarDatasets);
}

// Members are destroyed in reverse declaration order, which would free MDefaultExtendedVarInfo
// before MVars. The explicit resets free the variables first and the default information last.
TDatasetImpl::~TDatasetImpl() {
    TRACK_MSG("TDatasetImpl::~TDatasetImpl", std::to_string(MID));
    MVars.clear();
    MVarIndexRuns.clear();
    MFileDescriptionPart.reset();
    MExtendedDatasetInfo.reset();
    MDefaultExtendedVarInfo.reset();
}

const TExtendedVarInfo& TDatasetImpl::DefaultExtendedVarInfo() const { return *MDefaultExtendedVarInfo; }

void TDatasetImpl::ReadVars(Utils::THashMap<int, int>& VarDatasets) {
    TRACK("TDatasetImpl::ReadVars");
    INVARIANT(MVarIndexRuns.empty(), "Variables have already been loaded.", "TDatasetImpl::ReadVars");
    // With no variable index block the dataset keeps zero variables and MVars stays empty.
    if (MVarIndicesID <= 0)
        return;
    FileUtils::TBlockInfo info = MOwner->GetBlockInfo(MVarIndicesID);
    FileUtils::TDataBuffer& record = MOwner->GetDatasetIndexBuffer(MIndex);
    std::int64_t count = record.Read_uint32(4);
    // Example: 3 records of 160 bytes need a block of exactly 480 bytes.
    std::int64_t recordSize = record.Read_uint16(20);
    // 64-bit product: a crafted count cannot wrap around to the block size.
    if (count * recordSize != info.GetSize())
        Dravono::InvalidFile("Variable indices are corrupted. Estimated block size is differnt from actual size.");
    if (count > INT_MAX)
        Dravono::InvalidFile("VarCount doesn't match with actual number of variables in the file.");
    if (recordSize < MinVarRecordSize)
        Dravono::InvalidFile("Variable record size(" + std::to_string(recordSize) + ") is less than " +
                             std::to_string(MinVarRecordSize) + ".");

    MVarRecordSize = static_cast<int>(recordSize);
    // Example: 10000 records give (10000 + 4095) / 4096 = 3 runs, of 4096, 4096 and 1808 records.
    MVarIndexRuns.reserve(static_cast<std::size_t>((count + RecordsPerRun - 1) / RecordsPerRun));
    // Grows with the records read, not with the count claimed.
    std::vector<std::pair<int, int>> ids;
    for (std::int64_t first = 0; first < count; first += RecordsPerRun) {
        // A request to stop is honoured between runs, so opening a dataset with many variables can
        // be cut short.
        Shell::CheckStop();
        const std::int64_t records = std::min<std::int64_t>(RecordsPerRun, count - first);
        // Each run is its own buffer over its slice of the block. At the largest 16-bit record
        // size of 65535 bytes, a run spans 4096 * 65535 = 268,431,360 bytes, which fits the 32-bit
        // length.
        auto run = std::make_unique<FileUtils::TDataBuffer>(MOwner->GetFile(), info.GetPosition() + first * recordSize,
                                                            static_cast<std::int32_t>(records * recordSize),
                                                            FileUtils::TDataBuffer::RUN);
        for (std::int64_t i = 0; i < records; ++i) {
            int id = static_cast<std::int32_t>(run->Read_uint32(static_cast<std::int32_t>(i * recordSize)));
            // VarDatasets is shared by the study, so an ID repeated in another dataset is refused
            // as well as one repeated here.
            if (!VarDatasets.emplace(id, MIndex).second)
                Dravono::InvalidFile("There exists two variables with ID=" + std::to_string(id) + ".");
            // Each pair is (ID, position in the index), from which IndexVarIDs chooses the lookup.
            ids.emplace_back(id, static_cast<int>(first + i));
        }
        MVarIndexRuns.push_back(std::move(run));
    }
    MVarCount = static_cast<int>(count);
    // One empty slot per variable, filled by GetVarAtIndex on first access.
    MVars.resize(static_cast<std::size_t>(count));
    IndexVarIDs(std::move(ids));
}

void TDatasetImpl::IndexVarIDs(std::vector<std::pair<int, int>> IDs) {
    // The first record's ID is the base, so IDs 7, 8, 9 at positions 0, 1, 2 count as consecutive
    // and need no table. With no records the base is 0, and every lookup misses because VarCount
    // is 0.
    MFirstVarID = IDs.empty() ? 0 : IDs.front().first;
    for (const auto& [id, index] : IDs)
        if (std::int64_t(id) != std::int64_t(MFirstVarID) + index) {
            MConsecutiveIDs = false;
            break;
        }
    if (MConsecutiveIDs)
        return;
    // The IDs are unique, so the pairs sort by ID alone.
    if (!std::is_sorted(IDs.begin(), IDs.end()))
        std::sort(IDs.begin(), IDs.end());
    MVarIDTable = std::move(IDs);
}

bool TDatasetImpl::IsReadOnly() const { return MOwner->IsReadOnly(); }

TVarRecord TDatasetImpl::GetVarIndexRecord(int Index) const {
    INVARIANT(Index>=0&&Index<VarCount(), "Variable index(" + std::to_string(Index) + ") out of bounds.",
              "TDatasetImpl::GetVarIndexRecord");
    // Example: position 5000 lies in run 5000 / 4096 = 1, at byte (5000 % 4096) * MVarRecordSize =
    // 904 * MVarRecordSize.
    return TVarRecord(*MVarIndexRuns[static_cast<std::size_t>(Index / RecordsPerRun)],
                      (Index % RecordsPerRun) * MVarRecordSize, MVarRecordSize);
}

void TDatasetImpl::CheckNames(bool stoppable) const {
    // The acquire load pairs with the release store after the scan, so a thread that sees true
    // also sees the finished check. The second test under the mutex keeps two threads from both
    // scanning.
    if (MNamesChecked.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(MNamesCheck);
    if (MNamesChecked.load(std::memory_order_relaxed))
        return;
    // The names are only checked for duplicates: the set goes once they are.
    Memory::TReleasedLater<Utils::THashSet<std::string>> names;
    names->reserve(static_cast<std::size_t>(VarCount()));
    for (int i = 0; i < VarCount(); ++i) {
        if (stoppable)
            Shell::CheckStop();
        // The key is the record's UTF-16 string, converted to UTF-8 and upper-cased in ASCII, so
        // Age and AGE collide.
        std::string key = UpperAscii(Unicode::UTF16ToUTF8(GetVarIndexRecord(i).ReadWCStr(63, 32)));
        // A duplicate throws before the flag is stored, so the flag stays false.
        if (!names->insert(key).second)
            Dravono::InvalidFile("The dataset contains two variables named \"" + key + "\".");
    }
    MNamesChecked.store(true, std::memory_order_release);
}

int TDatasetImpl::FindVarIndex(int ID) const {
    CheckNames();
    if (MConsecutiveIDs) {
        // Example: with base 7, ID 9 gives index 2. ID 6 gives -1, and so does any ID at or past 7
        // + VarCount.
        const std::int64_t index = std::int64_t(ID) - MFirstVarID;
        return index >= 0 && index < VarCount() ? static_cast<int>(index) : -1;
    }
    // Pairing the ID with INT_MIN makes lower_bound stop at the first pair with that ID, whatever
    // its position.
    auto i = std::lower_bound(MVarIDTable.begin(), MVarIDTable.end(), std::make_pair(ID, INT_MIN));
    return i != MVarIDTable.end() && i->first == ID ? i->second : -1;
}

bool TDatasetImpl::ContainsVar(int ID) const { return FindVarIndex(ID) >= 0; }

int TDatasetImpl::GetVarIndex(int ID) const {
    const int index = FindVarIndex(ID);
    INVARIANT(index>=0, "There does not exist a indexed variable with ID=" + std::to_string(ID) + ".",
              "TDatasetImpl::GetVarIndex");
    return index;
}

std::unique_ptr<Dravono::TVariable> TDatasetImpl::MakeVarAtIndex(int Index) const {
    INVARIANT(Index>=0&&Index<VarCount(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TDatasetImpl::MakeVarAtIndex");
    const TVarRecord record = GetVarIndexRecord(Index);
    int id = static_cast<std::int32_t>(record.Read_uint32(0));
    // The type byte sits at offset 4 and is unsigned, so only 0 to 3 pass.
    int kind = record.Read_uint8(4);
    if (kind > 3)
        Dravono::InvalidFile("Unsupported var type(" + std::to_string(kind) + ").");
    return std::unique_ptr<Dravono::TVariable>(CreateVariable(const_cast<TDatasetImpl*>(this), id, kind));
}

void TDatasetImpl::LoadVar(int Index) const {
    TRACK_MSG("TDatasetImpl::LoadVar", std::to_string(Index));
    INVARIANT(Index>=0&&Index<VarCount(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TDatasetImpl::LoadVar");
    INVARIANT(MVars.at(Index)==NULL, "Variable has already been loaded.", "TDatasetImpl::LoadVar");
    MVars[Index] = MakeVarAtIndex(Index);
}

const Dravono::TVariable* TDatasetImpl::HeldVarAtIndex(int Index) const {
    INVARIANT(Index>=0&&Index<VarCount(), "Variable index(" + std::to_string(Index) + ") out of bounds.",
              "TDatasetImpl::HeldVarAtIndex");
    return MVars[static_cast<std::size_t>(Index)].get();
}

Dravono::TVariable& TDatasetImpl::GetVarAtIndex(int Index) const {
    INVARIANT(Index>=0&&Index<VarCount(), "Variable index(" + std::to_string(Index) + ") out of bounds.",
              "TDatasetImpl::GetVarAtIndex");
    // The first access builds the variable and stores it in MVars, and later accesses return that
    // same object.
    if (!MVars[Index])
        LoadVar(Index);
    return *MVars[Index];
}

Dravono::TVariable& TDatasetImpl::GetVar(int ID) const { return GetVarAtIndex(GetVarIndex(ID)); }

const XML::TElement* TDatasetImpl::LoadPart(TPartSlot& Slot) const {
    // Loaded is set only after ReadXMLPart returns, so a read that throws leaves the slot unloaded
    // and the next call tries again. A block ID of 0 or less loads nothing, and the slot answers
    // null from then on.
    if (!Slot.Loaded) {
        TRACK_MSG("TDatasetImpl::LoadPart", Slot.RootName);
        if (Slot.BlockID > 0)
            Slot.Element = MOwner->ReadXMLPart(Slot.BlockID, Slot.RootName);
        Slot.Loaded = true;
    }
    return Slot.Element.get();
}

const XML::TElement* TDatasetImpl::GetFileDescriptionElement() const { return LoadPart(MFileDescription); }
const XML::TElement* TDatasetImpl::GetExtendedInfoElement() const { return LoadPart(MExtendedInfo); }

} // namespace DravonoImpl
