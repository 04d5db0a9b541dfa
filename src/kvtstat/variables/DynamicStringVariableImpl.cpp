/*
 * Stores texts of any length for a string variable: the case-data block holds one 32-bit block ID
 * per case, and each non-empty text has its own block found through the address table.
 * LoadCaseBlock reads a window of IDs, and LoadValues fetches their texts into MValues. SetValue
 * edits MValues and flags the case in MChanged. Writing back takes two phases: PrepareBlocks
 * resizes, erases and allocates blocks inside a dataset update and records the resulting IDs in
 * MNewDataBuffer; SaveBlocks then writes the texts and the window. FlushCaseBlock runs both,
 * opening an update of its own when none is open.
 */
#include "kvtstat/variables/DynamicStringVariableImpl.h"

#include "foundation/BlockManager.h"
#include "foundation/File.h"
#include "foundation/Shell.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"

#include <algorithm>

namespace KVTstat {

namespace {

constexpr int EntryWidth = 4;

} // namespace

TDynamicStringVariableImpl::TDynamicStringVariableImpl(TDatasetImpl* dataset, int index)
    : AVariableImpl(dataset, index) {}

TDynamicStringVariableImpl::~TDynamicStringVariableImpl() {
    try {
        ReleaseCaseBlock();
    } catch (...) {
        // The dataset's save reports what could not be written.
    }
}

std::string TDynamicStringVariableImpl::GetValue(int index) {
    CheckCaseIndex(index);
    // A window loaded to read covers up to CaseBlockSize cases.
    if (!InWindow(index))
        LoadCaseBlock(index, true);
    return MValues[static_cast<std::size_t>(index - MBlockFirst)];
}

void TDynamicStringVariableImpl::SetValue(int index, const std::string& value) {
    CheckWritable();
    CheckCaseIndex(index);
    // A window loaded to write covers up to WriteCaseBlockSize cases.
    if (!InWindow(index))
        LoadCaseBlock(index, false);
    const std::size_t k = static_cast<std::size_t>(index - MBlockFirst);
    MValues[k] = value;
    MChanged[k] = 1;
    if (!MBlockModified) {
        MBlockModified = true;
        GetDataset()->NotifyDataPending();
    }
}

void TDynamicStringVariableImpl::SetValues(int first, const std::vector<std::string>& values) {
    // The run is checked in 64 bits before anything is set, so a run past the last case changes no
    // value.
    if (std::int64_t(first) + std::int64_t(values.size()) > GetDataset()->CaseCount())
        InvalidOp("Tried to write past last case.");
    for (std::size_t k = 0; k < values.size(); ++k)
        SetValue(first + static_cast<int>(k), values[k]);
}

void TDynamicStringVariableImpl::LoadCaseBlock(int index, bool forReading) {
    // A modified window is saved through the dataset before another is loaded; if that fails, out
    // of disk space is raised and the window is kept.
    if (MCaseBlock && MBlockModified && !GetDataset()->Save())
        OutOfDiskSpace();
    if (!ReleaseCaseBlock())
        OutOfDiskSpace();
    const int count = std::min(GetDataset()->CaseCount() - index, forReading ? CaseBlockSize : WriteCaseBlockSize);
    MCaseBlock = std::make_unique<TDataBuffer>(GetDataset()->GetFile(),
                                               DataBlockPosition() + std::int64_t(index) * EntryWidth,
                                               std::int64_t(count) * EntryWidth);
    MBlockFirst = index;
    MBlockCount = count;
    // If reading the texts fails, the window is dropped, so InWindow turns false and no half-read
    // window is used.
    try {
        LoadValues();
    } catch (...) {
        MCaseBlock.reset();
        throw;
    }
}

void TDynamicStringVariableImpl::LoadValues() {
    FileUtils::TFile& file = GetDataset()->GetFile();
    TAddressTable& table = GetDataset()->GetAddressTable();
    MValues.assign(static_cast<std::size_t>(MBlockCount), std::string());
    MChanged.assign(static_cast<std::size_t>(MBlockCount), 0);
    for (int i = 0; i < MBlockCount; ++i) {
        int id = MCaseBlock->Read_int32(std::int64_t(i) * EntryWidth);
        // IDs below 1 stand for the empty text, which MValues already holds.
        if (id >= 1) {
            FileUtils::TBlockInfo info = table.GetBlockInfo(id);
            MValues[static_cast<std::size_t>(i)] = file.ReadString(info.GetPosition(), info.GetSize());
        }
    }
}

bool TDynamicStringVariableImpl::PrepareBlocks() {
    if (!MCaseBlock || !MBlockModified)
        return true;
    TAddressTable& table = GetDataset()->GetAddressTable();
    // Holds the ID each changed case will have after saving; entries for unchanged cases are not
    // filled here.
    MNewDataBuffer = std::make_unique<TDataBuffer>(MCaseBlock->GetSize());
    std::vector<int> resizeIDs, eraseIDs;
    std::vector<std::int64_t> resizeSizes, allocateSizes;
    for (int i = 0; i < MBlockCount; ++i) {
        if (!MChanged[static_cast<std::size_t>(i)])
            continue;
        const std::string& value = MValues[static_cast<std::size_t>(i)];
        const int old = MCaseBlock->Read_int32(std::int64_t(i) * EntryWidth);
        // The four cases are: an old block with an empty text is erased; an old block with a text
        // is resized and keeps its ID; a text without a block gets a new block; an empty text
        // without a block needs nothing.
        if (old >= 1) {
            if (value.empty()) {
                eraseIDs.push_back(old);
            } else {
                resizeIDs.push_back(old);
                resizeSizes.push_back(static_cast<std::int64_t>(value.size()));
                MNewDataBuffer->Write_uint32(std::int64_t(i) * EntryWidth, old);
            }
        } else if (!value.empty()) {
            allocateSizes.push_back(static_cast<std::int64_t>(value.size()));
        }
    }
    // A failed resize or allocation returns false before any ID is placed, and FlushCaseBlock then
    // cancels its own update.
    if (!resizeIDs.empty() && !table.ResizeBlocks(resizeIDs, resizeSizes))
        return false;
    if (!eraseIDs.empty())
        table.EraseBlocks(eraseIDs);
    std::vector<int> newIDs;
    if (!allocateSizes.empty() && !table.AllocateBlocks(0, allocateSizes, newIDs))
        return false;
    // Re-runs the test that filled allocateSizes, in the same case order, so each new ID reaches
    // its case. If cases 2 and 5 need blocks, newIDs[0] goes to 2 and newIDs[1] to 5. MCaseBlock
    // still holds the old IDs here.
    std::size_t next = 0;
    for (int i = 0; i < MBlockCount && next < newIDs.size(); ++i) {
        if (!MChanged[static_cast<std::size_t>(i)] || MValues[static_cast<std::size_t>(i)].empty() ||
            MCaseBlock->Read_int32(std::int64_t(i) * EntryWidth) >= 1)
            continue;
        MNewDataBuffer->Write_uint32(std::int64_t(i) * EntryWidth, newIDs[next++]);
    }
    return true;
}

bool TDynamicStringVariableImpl::SaveBlocks() {
    if (!MCaseBlock || !MBlockModified)
        return true;
    // Requires a successful PrepareBlocks since the window was last changed.
    DRV_ASSERT(MNewDataBuffer != nullptr);
    FileUtils::TFile& file = GetDataset()->GetFile();
    TAddressTable& table = GetDataset()->GetAddressTable();
    for (int i = 0; i < MBlockCount; ++i) {
        if (!MChanged[static_cast<std::size_t>(i)])
            continue;
        const std::int64_t at = std::int64_t(i) * EntryWidth;
        const int id = MNewDataBuffer->Read_int32(at);
        const std::string& value = MValues[static_cast<std::size_t>(i)];
        // An empty text writes nothing; its case only takes the ID from MNewDataBuffer.
        if (!value.empty() && !file.Write(table.GetBlockPosition(id), value))
            return false;
        // The ID enters the window only after its text is written. After a failed write, the
        // remaining cases stay flagged, and MNewDataBuffer and MBlockModified are kept.
        MCaseBlock->Write_uint32(at, id);
        MChanged[static_cast<std::size_t>(i)] = 0;
    }
    if (!MCaseBlock->WriteToFile(file, DataBlockPosition() + std::int64_t(MBlockFirst) * EntryWidth))
        return false;
    MNewDataBuffer.reset();
    MBlockModified = false;
    return true;
}

bool TDynamicStringVariableImpl::FlushCaseBlock() {
    if (!MCaseBlock || !MBlockModified)
        return true;
    CheckWritable();
    TDatasetImpl& dataset = *GetDataset();
    // Inside an update that is already open, the caller ends it; this call opens and ends an
    // update only when none is open.
    const bool ownUpdate = !dataset.IsUpdating();
    if (ownUpdate)
        dataset.BeginUpdate();
    bool prepared = false;
    try {
        prepared = PrepareBlocks();
    } catch (...) {
        // The own update is cancelled when preparing throws or fails, so no block change from it
        // is kept.
        if (ownUpdate)
            dataset.CancelUpdate();
        throw;
    }
    if (!prepared) {
        if (ownUpdate)
            dataset.CancelUpdate();
        return false;
    }
    // The update must end successfully before texts are written into the blocks it allocated or
    // resized.
    if (ownUpdate && !dataset.EndUpdate())
        return false;
    return SaveBlocks();
}

bool TDynamicStringVariableImpl::ReleaseCaseBlock() {
    // When the flush fails, the window and its unsaved texts stay in place.
    if (!FlushCaseBlock())
        return false;
    MCaseBlock.reset();
    MNewDataBuffer.reset();
    MValues.clear();
    // shrink_to_fit releases the memory of the window's texts, not just their count.
    MValues.shrink_to_fit();
    MChanged.clear();
    MChanged.shrink_to_fit();
    MBlockModified = false;
    return true;
}

} // namespace KVTstat
