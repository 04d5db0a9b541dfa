/*
 * Opens or creates a KVTstat dataset file, loads its header and variable records, and writes
 * changes back through a two-phase save. The in-memory header, the address table of blocks and the
 * variable records are shared by every method. Block IDs taken from the header find the
 * documentation parts and the variable-definition block through the table. A state byte in the
 * header tracks progress: the Notify methods raise it from Clean, BeginUpdate and EndUpdate
 * bracket every layout change with Updating, and Save reserves all changed blocks, commits the
 * layout and fills the blocks before it writes Clean. Documentation parts are read on first use;
 * destruction saves what is unsaved and then frees everything.
 */
#include "kvtstat/DatasetImpl.h"

#include "foundation/BlockManager.h"
#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "foundation/LateRelease.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "foundation/XmlElement.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/Codes.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/Errors.h"
#include "kvtstat/FileProbes.h"
#include "kvtstat/Module.h"
#include "kvtstat/StoredXml.h"
#include "kvtstat/docs/Citation.h"
#include "kvtstat/docs/DocumentDescription.h"
#include "kvtstat/docs/DocumentDescriptionImpl.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/FileDescriptionImpl.h"
#include "kvtstat/docs/OtherMaterials.h"
#include "kvtstat/docs/OtherMaterialsImpl.h"
#include "kvtstat/docs/ProductionStatement.h"
#include "kvtstat/docs/StudyDescription.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/variables/ExtendedDatasetInfo.h"
#include "kvtstat/variables/VarGroups.h"
#include "kvtstat/variables/VarGroupsImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace KVTstat {

namespace {

// Only these five states are written as they are; WriteState stores any other value as Updating.
bool IsValidState(int state) {
    return state == Clean || state == Modified || state == ValuesModified || state == DocumentationModified ||
           state == ValuesAndDocumentationModified;
}

// Creates the file only when no file of that name exists, so that two writers
// can never both take one name. False when the name was taken meanwhile; any
// other refusal is left to the file's own open, which reports it.
bool CreateExclusively(const FileUtils::TFileName& name) {
    // O_EXCL makes the existence check and the creation a single step, and O_NOFOLLOW refuses a
    // symbolic link at the name. The descriptor is closed at once because TFile opens the file
    // itself.
    int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Only EEXIST means another creator took the name; every other error returns true and comes to
    // light when TFile opens the name.
    return errno != EEXIST;
}

// The variable records read or written in one piece: about a megabyte.
std::int32_t RecordsPerPiece(int recordSize) { return std::max<std::int32_t>(1, (1 << 20) / std::max(recordSize, 1)); }

} // namespace

// ---------------------------------------------------------------- construction

TDatasetImpl::TDatasetImpl(TDataset* owner, const FileUtils::TFileName& name, bool readOnly) {
    TRACK("TDatasetImpl::TDatasetImpl");
    if (!owner)
        InvalidOp("Owner==NULL.");
    MOwner = owner;
    MFileName = name;
    if (!FileUtils::FileExists(name))
        InvalidOp("The file " + QuotedName() + " does not exists.");
    // A file the system marks read-only is opened read-only even when writing was asked for.
    MReadOnly = readOnly || FileUtils::IsFileReadOnly(name);
    // The check comes before opening, because a writable open below takes the file with no
    // sharing.
    if (IsFileInUse(name, MReadOnly))
        InvalidOp("The file " + QuotedName() + " is open in another program.");
    auto file = std::make_unique<FileUtils::TFile>(name, MReadOnly ? FileUtils::READ : FileUtils::READ_WRITE,
                                                   MReadOnly ? FileUtils::SHARE_READ : FileUtils::SHARE_NONE);
    if (!IsKVTstatFile(*file))
        InvalidOp("The file " + QuotedName() + " is not a KVTstat dataset.");
    // A stored state of Updating means an update or save was interrupted, so the file is refused.
    MState = ReadDatasetState(*file);
    if (MState == Updating)
        InvalidOp("The dataset " + QuotedName() + " is corrupt.");
    if (!IsCompatibleVersion(*file))
        InvalidOp("Incompatible version of dataset " + QuotedName() +
                  ". Version=" + std::to_string(ReadDatasetVersion(*file)) + ".");
    MType = ReadDatasetType(*file);
    if (MType != 1 && MType != 4)
        InvalidOp("The dataset " + QuotedName() + " is of an unknown type(" + std::to_string(MType) +
                  ") and cannot be used.");
    // The file becomes a member only after every check has passed, so a refused file is closed
    // when the local pointer goes out of scope.
    MFile = std::move(file);
    // The upgrade runs before the header is read into memory, because it may grow the header and
    // move every block.
    if (!MReadOnly && !UpgradeFormat())
        OutOfDiskSpace();
    MHeader = ReadHeaderBuffer(*MFile);
    // Records are kept in memory at least Format::RecordSize wide, even when the stored header
    // names a smaller size.
    MVarRecordSize = std::max(MHeader->Read_uint16(Format::HdrRecordSize), Format::RecordSize);
    MAddressTable = std::make_unique<TAddressTable>(*MFile, MHeader->Read_uint48(Format::HdrAddressTable));
    Load();
}

TDatasetImpl::TDatasetImpl(TDataset* owner, const FileUtils::TFileName& name, int type) {
    TRACK("TDatasetImpl::TDatasetImpl");
    if (!owner)
        InvalidOp("Owner==NULL.");
    MOwner = owner;
    MFileName = name;
    MReadOnly = false;
    MState = Clean;
    MModified = false;
    // This check gives the plain message early; CreateExclusively below still guards against
    // another creator taking the name in between.
    if (FileUtils::FileExists(name))
        InvalidOp("The file " + QuotedName() + " already exist.");
    MType = type;
    if (type != 1 && type != 4)
        InvalidOp("The dataset " + QuotedName() + " is of an unknown type(" + std::to_string(type) +
                  ") and cannot be used.");
    if (!CreateExclusively(name))
        InvalidOp("The file " + QuotedName() + " already exist.");
    // From here on the file is ours: a creation that fails removes it again.
    try {
        MFile = std::make_unique<FileUtils::TFile>(name, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
        // The file is first sized to the fixed head, and the preamble and header are then written
        // into that space.
        if (!MFile->SetSize(Format::FixedHeadSize))
            OutOfDiskSpace();
        WriteFilePreamble();
        CreateHeader();
        MAddressTable = std::make_unique<TAddressTable>(*MFile);
        // The header names the table's position before it is written, so the file on disk can find
        // its address table.
        MHeader->Write_uint48(Format::HdrAddressTable, MAddressTable->GetTablePosition());
        if (!WriteHeader())
            OutOfDiskSpace();
        // Load then reads the fields back from the new header exactly as it does for an opened
        // file.
        Load();
        TDate today = Today();
        GetDocumentDescription().GetCitation().GetProductionStatement().SetProductionDate(today);
        GetStudyDescription().GetCitation().GetProductionStatement().SetProductionDate(today);
        // The save writes the production dates, and ClearModified then stamps the new file Clean.
        if (!Save())
            OutOfDiskSpace();
        ClearModified();
    } catch (...) {
        // FreeAll closes the file before it is deleted, and the exception is then rethrown
        // unchanged.
        FreeAll();
        FileUtils::DeleteFile(name);
        throw;
    }
}

TDatasetImpl::~TDatasetImpl() {
    SaveOnClose();
    FreeAll();
}

// Never throws: a failed or throwing save is only traced, and the trace itself may fail silently.
void TDatasetImpl::SaveOnClose() noexcept {
    if (MReadOnly || MAbandoned || MFailed || !MFile || MState == Clean)
        return;
    // Work that failed or was stopped is not stamped clean half done, and a
    // stop is not made late by a save: the file keeps the state that says it
    // was not saved.
    if (std::uncaught_exceptions() > 0 || Shell::StopRequested())
        return;
    bool saved = false;
    try {
        TRACK("TDatasetImpl::~TDatasetImpl");
        // A stop requested meanwhile waits for the save, which then stands whole.
        Shell::TStopChecksHeld held;
        // Save is called even though it raises nothing past this point: the catch turns any
        // exception into a plain unsaved result.
        saved = Save();
    } catch (...) {
    }
    if (saved)
        return;
    try {
        Tracker::AddTraceLine("The dataset " + QuotedName() + " could not be saved on closing.");
    } catch (...) {
    }
}

// Releases in dependency order: the variable handles while the file is open, then the parts, the
// records and the name index, then the table, the header and finally the file.
void TDatasetImpl::FreeAll() noexcept {
    // The variables write their windows back while the file is still open;
    // what the slots hold then is plain data (settled blocks). Nothing of a
    // read-only dataset ever changes: its handles need nothing but memory to
    // go, and go with the slots.
    if (!MReadOnly)
        for (TVariableSlot& slot : MVariables)
            if (slot.Handle)
                slot.DropHandle();
    // ReleaseLater takes over the contents, and clear leaves each moved-from member empty whatever
    // the move left in it.
    Memory::ReleaseLater(std::move(MVariables));
    MVariables.clear();
    MVarGroups.reset();
    MDocumentDescription.reset();
    MStudyDescription.reset();
    MFileDescription.reset();
    MOtherMaterials.reset();
    MCaseDocumentation.reset();
    MExtendedDatasetInfo.reset();
    // A million slots, records and names take a while to free: not on the way out.
    Memory::ReleaseLater(std::move(MVariableIndices));
    MVariableIndices.clear();
    Memory::ReleaseLater(std::move(MNameIndex));
    MNameIndex.clear();
    MNameIndexBuilt = false;
    // Destroying the table during an update abandons the update.
    MAddressTable.reset();
    MHeader.reset();
    // The file closes last, after the table and the header that refer to it.
    MFile.reset();
}

// Raises an EDatasetError that carries the message; every check in this file reports through it.
void TDatasetImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDatasetError, "TDatasetImpl::InvalidOp", message);
}

std::string TDatasetImpl::QuotedName() const { return "\"" + MFileName.GetFullName() + "\""; }

FileUtils::TFileTime TDatasetImpl::GetLastWriteTime() const { return MFile->GetLastWriteTime(); }

// The lead-in at offset 0 records the tag, the check number and the header length; UpgradeFormat
// later rewrites only the header length.
void TDatasetImpl::WriteFilePreamble() {
    TDataBuffer leadIn(Format::LeadInSize);
    leadIn.WriteString(Format::LeadInTagOffset, Format::TagLength, Format::Tag);
    leadIn.Write_int32(Format::LeadInCheckOffset, Format::CheckNumber);
    leadIn.Write_uint16(Format::LeadInHeaderLengthOffset, Format::HeaderSize);
    if (!leadIn.WriteToFile(*MFile, 0))
        OutOfDiskSpace();
}

// All three version fields start at the current version, and the in-memory record size matches the
// size stored in the header.
void TDatasetImpl::CreateHeader() {
    MHeader = std::make_unique<TDataBuffer>(Format::HeaderPosition, Format::HeaderSize);
    MHeader->Write_int32(Format::HdrVersion, Format::CurrentVersion);
    MHeader->Write_int32(Format::HdrCompatibility, Format::CurrentVersion);
    MHeader->Write_int32(Format::HdrCompatibilityType4, Format::CurrentVersion);
    MHeader->Write_uint8(Format::HdrType, DatasetTypeToCode(MType));
    MHeader->Write_uint16(Format::HdrRecordSize, Format::RecordSize);
    MVarRecordSize = Format::RecordSize;
}

// ---------------------------------------------------------------- loading

void TDatasetImpl::Load() {
    // Copies the header fields into members. The documentation block IDs are only remembered here,
    // and their parts are read when first asked for. A negative case count, or a capacity below
    // the count, is refused before any record is read.
    MVersion = MHeader->Read_int32(Format::HdrVersion);
    MCaseCapacity = MHeader->Read_int32(Format::HdrCaseCapacity);
    MCaseCount = MHeader->Read_int32(Format::HdrCaseCount);
    if (MCaseCount < 0)
        InvalidOp("Case count(" + std::to_string(MCaseCount) + ") out of bounds.");
    if (MCaseCapacity < MCaseCount)
        InvalidOp("Case capacity is less than case count.");
    MVariableIndicesID = MHeader->Read_int32(Format::HdrVariableIndices);
    MVarGroupsBlock.ID = MHeader->Read_int32(Format::HdrVarGroups);
    MDocumentDescriptionBlock.ID = MHeader->Read_int32(Format::HdrDocumentDescription);
    MStudyDescriptionBlock.ID = MHeader->Read_int32(Format::HdrStudyDescription);
    MFileDescriptionBlock.ID = MHeader->Read_int32(Format::HdrFileDescription);
    MOtherMaterialsBlock.ID = MHeader->Read_int32(Format::HdrOtherMaterials);
    MCaseDocumentationID = MHeader->Read_int32(Format::HdrCaseDocumentation);
    MExtendedDatasetInfoBlock.ID = MHeader->Read_int32(Format::HdrExtendedDatasetInfo);
    // The name index is rebuilt on the next lookup.
    MNameIndexBuilt = false;
    LoadVariableIndices();
}

// The definition block must hold exactly count records of the stored size: 500 records of 96 bytes
// need a block of 48000 bytes, or the file is refused.
void TDatasetImpl::LoadVariableIndices() {
    INVARIANT(MVariableIndices.empty(), "The variable definitions are loaded once.",
              "TDatasetImpl::LoadVariableIndices");
    if (MVariableIndicesID <= 0)
        return;
    std::int32_t count = MHeader->Read_int32(Format::HdrVariableCount);
    int storedSize = MHeader->Read_uint16(Format::HdrRecordSize);
    std::int64_t blockSize = MAddressTable->GetBlockSize(MVariableIndicesID);
    if (count < 0 || std::int64_t(count) * storedSize != blockSize)
        InvalidOp("Variable indices are corrupted. Estimated block size != actual size.");
    // Read a piece at a time: the records of a wide dataset take a hundred megabytes.
    const std::int64_t position = MAddressTable->GetBlockPosition(MVariableIndicesID);
    // With 96-byte records a piece holds 1048576/96 = 10922 records, so 500000 records take 46
    // reads through one buffer of about a megabyte.
    const std::int32_t perPiece = RecordsPerPiece(storedSize);
    MVariableIndices.reserve(static_cast<std::size_t>(count));
    for (std::int32_t first = 0; first < count; first += perPiece) {
        const std::int32_t records = std::min(perPiece, count - first);
        TDataBuffer piece(*MFile, position + std::int64_t(first) * storedSize, std::int64_t(records) * storedSize);
        for (std::int32_t i = 0; i < records; ++i) {
            Shell::CheckStop();
            // Each record is allocated at the in-memory width and receives only the stored bytes,
            // which matters when the stored records are narrower.
            auto record = std::make_unique<TDataBuffer>(MVarRecordSize);
            std::memcpy(record->GetData(), piece.GetData() + std::int64_t(i) * storedSize,
                        static_cast<std::size_t>(storedSize));
            MVariableIndices.push_back(std::move(record));
        }
    }
    // One handle slot per record, so slot and record share an index.
    MVariables.resize(MVariableIndices.size());
}

// Brings an older file up to the current header size and record width in place, and returns true
// at once when both are already current. It widens the records in memory, marks the file Updating,
// resizes the definition block, grows the header by inserting bytes and moving every block, then
// rewrites the lead-in and the header with the original state. False means the file refused a
// step.
bool TDatasetImpl::UpgradeFormat() {
    CheckWritable();
    auto header = ReadHeaderBuffer(*MFile);
    const int headerSize = header->GetSize();
    const int storedSize = header->Read_uint16(Format::HdrRecordSize);
    if (headerSize >= Format::HeaderSize && storedSize >= Format::RecordSize)
        return true;
    const std::int32_t count = header->Read_int32(Format::HdrVariableCount);
    const std::int32_t indicesID = header->Read_int32(Format::HdrVariableIndices);
    TAddressTable table(*MFile, header->Read_uint48(Format::HdrAddressTable));

    // Everything is read and checked before the file changes.
    const bool widenRecords = indicesID > 0 && storedSize < Format::RecordSize;
    std::unique_ptr<TDataBuffer> widened;
    if (widenRecords) {
        std::int64_t blockSize = table.GetBlockSize(indicesID);
        if (count < 0 || std::int64_t(count) * storedSize != blockSize)
            InvalidOp("Variable indices are corrupted. Estimated block size != actual size.");
        TDataBuffer records(*MFile, table.GetBlockPosition(indicesID), blockSize);
        // Each record moves into a slot of Format::RecordSize bytes: with stored records of 64
        // bytes and a current size of 96, record 2 goes from offset 128 to offset 192.
        widened = std::make_unique<TDataBuffer>(std::int64_t(count) * Format::RecordSize);
        for (std::int32_t i = 0; i < count; ++i)
            std::memcpy(widened->GetData() + std::int64_t(i) * Format::RecordSize,
                        records.GetData() + std::int64_t(i) * storedSize, static_cast<std::size_t>(storedSize));
    }

    // The file reads as being updated until the upgrade is complete.
    header->Write_uint8(Format::HdrState, Updating);
    // Updating is written and flushed before anything moves, so a run cut off midway leaves a file
    // that the opening constructor refuses as corrupt.
    if (!header->WriteToFile(*MFile, Format::HeaderPosition))
        return false;
    MFile->Flush();

    if (widenRecords) {
        table.BeginUpdate();
        // When the block cannot grow, the table update is cancelled and the original state is
        // written back, leaving the file as it was.
        if (!table.ResizeBlock(indicesID, widened->GetSize())) {
            table.CancelUpdate();
            header->Write_uint8(Format::HdrState, MState);
            header->WriteToFile(*MFile, Format::HeaderPosition);
            MFile->Flush();
            return false;
        }
        // EndUpdate commits the resized block, and the widened records are written at its new
        // position.
        if (!table.EndUpdate() || !widened->WriteToFile(*MFile, table.GetBlockPosition(indicesID)))
            return false;
    }

    if (headerSize < Format::HeaderSize) {
        // The header grows in place; every block behind it moves by the same amount.
        const int growth = Format::HeaderSize - headerSize;
        if (!MFile->Insert(Format::HeaderPosition + headerSize, growth)) {
            // Nothing has changed when the records needed no widening.
            if (!widenRecords) {
                header->Write_uint8(Format::HdrState, MState);
                header->WriteToFile(*MFile, Format::HeaderPosition);
                MFile->Flush();
            }
            return false;
        }
        // Moving every block by growth keeps the recorded positions in step with the bytes that
        // Insert shifted.
        if (!table.MoveAllBlocks(growth))
            return false;
        header->SetSize(Format::HeaderSize);
    }
    TDataBuffer leadIn(*MFile, 0, Format::LeadInSize);
    leadIn.Write_uint16(Format::LeadInHeaderLengthOffset, Format::HeaderSize);
    if (!leadIn.WriteToFile(*MFile, 0))
        return false;
    // The moves can change the table's position, so the header names it again before the state is
    // restored.
    header->Write_uint48(Format::HdrAddressTable, table.GetTablePosition());
    // The larger of the two sizes is kept, so records that were already wider keep their width.
    header->Write_uint16(Format::HdrRecordSize, std::max(storedSize, Format::RecordSize));
    header->Write_uint8(Format::HdrState, MState);
    if (!header->WriteToFile(*MFile, Format::HeaderPosition))
        return false;
    MFile->Flush();
    return true;
}

// ---------------------------------------------------------------- state and update mode

bool TDatasetImpl::WriteHeader() { return MHeader->WriteToFile(*MFile, Format::HeaderPosition); }

// The state byte goes out with the whole header and is flushed, so the state is on disk before the
// caller continues.
bool TDatasetImpl::WriteState() {
    MHeader->Write_uint8(Format::HdrState, IsValidState(MState) ? MState : Updating);
    if (!WriteHeader())
        return false;
    MFile->Flush();
    return true;
}

// A read-only dataset keeps its state only in memory.
void TDatasetImpl::SetState(int state) {
    MState = state;
    if (!MReadOnly && !WriteState())
        OutOfDiskSpace();
}

// Keeps the current state to return to, then writes Updating to disk before the table starts its
// update. If that write throws or fails, the state in memory is put back and the table is never
// touched.
void TDatasetImpl::BeginUpdate() {
    if (IsUpdating())
        InvalidOp("Is already in update mode.");
    MSavedState = MState;
    MState = Updating;
    bool written = false;
    try {
        written = WriteState();
    } catch (...) {
        MState = MSavedState;
        throw;
    }
    if (!written) {
        MState = MSavedState;
        OutOfDiskSpace();
    }
    MAddressTable->BeginUpdate();
}

// The table commits first; the header then names the table's position, which the commit may have
// moved, and the saved state is written back. On false the state in memory stays Updating.
bool TDatasetImpl::EndUpdate() {
    if (!MAddressTable->EndUpdate())
        return false;
    MHeader->Write_uint48(Format::HdrAddressTable, MAddressTable->GetTablePosition());
    if (!WriteHeader())
        return false;
    MState = MSavedState;
    return WriteState();
}

// The table's update is dropped and the saved state returns; a failure to write it is raised
// rather than returned.
void TDatasetImpl::CancelUpdate() {
    MAddressTable->CancelUpdate();
    MState = MSavedState;
    if (!WriteState())
        OutOfDiskSpace();
}

// Runs Reserve inside an update, and a false result or an exception cancels it, leaving the layout
// as it was. After a successful end the state is set back to Updating, so the caller finishes its
// writes under that state and restores its own state afterwards, as SetCaseCapacity does.
bool TDatasetImpl::ReserveInUpdate(const std::function<bool()>& reserve) {
    BeginUpdate();
    bool reserved = false;
    try {
        reserved = reserve();
    } catch (...) {
        CancelUpdate();
        throw;
    }
    if (!reserved) {
        CancelUpdate();
        return false;
    }
    if (!EndUpdate()) {
        // A failed end leaves the layout partly committed, so the dataset is marked failed and
        // every later Save returns false.
        MarkFailed();
        OutOfDiskSpace();
    }
    SetState(Updating);
    return true;
}

bool TDatasetImpl::IsUpdating() const { return MAddressTable->IsUpdating(); }

// Inside a running update the erasure joins that update; otherwise it runs in an update of its
// own.
void TDatasetImpl::EraseDeletedBlocks() {
    if (IsUpdating()) {
        MAddressTable->EraseDeletedBlocks();
        return;
    }
    BeginUpdate();
    try {
        MAddressTable->EraseDeletedBlocks();
    } catch (...) {
        CancelUpdate();
        throw;
    }
    bool ended = false;
    try {
        ended = EndUpdate();
    } catch (...) {
        MarkFailed();
        throw;
    }
    if (!ended) {
        MarkFailed();
        OutOfDiskSpace();
    }
}

// Only a Clean state is raised; a state that already records pending values or documentation is
// kept.
void TDatasetImpl::NotifyModified() {
    MModified = true;
    if (MState == Clean)
        SetState(Modified);
}

// Pending values are added to what the state records: a documentation state becomes
// ValuesAndDocumentationModified, any other state ValuesModified. While updating, nothing is
// written, so the Updating marker on disk stays.
void TDatasetImpl::NotifyDataPending() {
    MModified = true;
    int target = (MState == DocumentationModified || MState == ValuesAndDocumentationModified)
                     ? ValuesAndDocumentationModified
                     : ValuesModified;
    if (MState != target && MState != Updating)
        SetState(target);
}

// The mirror of NotifyDataPending for documentation: a values state becomes
// ValuesAndDocumentationModified, any other state DocumentationModified.
void TDatasetImpl::NotifyDocumentationPending() {
    MModified = true;
    int target = (MState == ValuesModified || MState == ValuesAndDocumentationModified) ? ValuesAndDocumentationModified
                                                                                        : DocumentationModified;
    if (MState != target && MState != Updating)
        SetState(target);
}

// Each part's change marks its block for reservation at the next save and raises the state.
void TDatasetImpl::DocumentDescriptionChanged() {
    MDocumentDescriptionBlock.Modified = true;
    NotifyDocumentationPending();
}

void TDatasetImpl::StudyDescriptionChanged() {
    MStudyDescriptionBlock.Modified = true;
    NotifyDocumentationPending();
}

void TDatasetImpl::FileDescriptionChanged() {
    MFileDescriptionBlock.Modified = true;
    NotifyDocumentationPending();
}

void TDatasetImpl::VarGroupsChanged() {
    MVarGroupsBlock.Modified = true;
    NotifyDocumentationPending();
}

void TDatasetImpl::OtherMaterialsChanged() {
    MOtherMaterialsBlock.Modified = true;
    NotifyDocumentationPending();
}

void TDatasetImpl::ExtendedDatasetInfoChanged() {
    MExtendedDatasetInfoBlock.Modified = true;
    NotifyDocumentationPending();
}

// ---------------------------------------------------------------- saving

bool TDatasetImpl::Save() {
    // A dataset whose earlier save failed refuses every later one. File and disk-space errors
    // become false, while any other exception passes through.
    TRACK("TDatasetImpl::Save");
    CheckWritable();
    if (MFailed)
        return false;
    try {
        return SaveSteps();
    } catch (const FileUtils::EFileError&) {
        // The file refused a write or a flush; the save failed.
        return false;
    } catch (const EOutOfDiskSpace&) {
        return false;
    }
}

bool TDatasetImpl::SaveSteps() {
    // With nothing changed, only the state is stamped Clean.
    if (!MModified) {
        MState = Clean;
        return WriteState();
    }
    // New variables are settled and pending values flushed before the update starts, so phase 1
    // works from what the file will hold.
    SettleNewVariables();
    if (!FlushVariables(true))
        return false;
    BeginUpdate();

    // Phase 1: every changed part reserves its block. Nothing has moved in the
    // file yet, so any failure returns to the layout before the save.
    bool reserved = false;
    try {
        // Documentation blocks are reserved before variable blocks, and the && stops at the first
        // refusal.
        reserved = ReserveDocumentationBlocks() && ReserveVariableBlocks();
    } catch (...) {
        // If the cancel itself throws, the layout is unknown, so the dataset is marked failed and
        // the first exception carries on.
        try {
            CancelUpdate();
        } catch (...) {
            MarkFailed();
        }
        throw;
    }
    if (!reserved) {
        try {
            CancelUpdate();
        } catch (...) {
            MarkFailed();
            throw;
        }
        return false;
    }

    // Phase 2: the layout is committed and the blocks are filled. A failure from
    // here on leaves state 2 on disk.
    try {
        if (SaveBlocks())
            return true;
    } catch (...) {
        MarkFailed();
        throw;
    }
    MarkFailed();
    return false;
}

// MFailed stops both Save and SaveOnClose, and the Updating state in memory matches what the
// interrupted save left on disk.
void TDatasetImpl::MarkFailed() {
    MFailed = true;
    MState = Updating;
}

// EndUpdate writes the saved state back, so Updating is written again while the blocks are filled;
// Clean goes to disk only after every block is written.
bool TDatasetImpl::SaveBlocks() {
    if (!EndUpdate())
        return false;
    MState = Updating;
    if (!WriteState())
        return false;
    if (!WriteDocumentationBlocks() || !WriteVariableBlocks())
        return false;
    MState = Clean;
    return WriteState();
}

// Refused while values or documentation are pending, because marking them clean would hide unsaved
// data.
void TDatasetImpl::ClearModified() {
    if (MState != Clean && MState != Modified)
        InvalidOp("Cannot call ClearModified before unsaved data has been saved.");
    MModified = false;
    SetState(Clean);
}

bool TDatasetImpl::ReserveDocumentationBlocks() {
    // In the file's order: variable groups, document description, study
    // description, file description, other materials, case documentation,
    // extended dataset information.
    if (MVarGroups && MVarGroupsBlock.Modified &&
        !CreateNewDocumentationBlock(MVarGroupsBlock, MVarGroups->GetImpl().GetElement()))
        return false;
    if (MDocumentDescription && MDocumentDescriptionBlock.Modified &&
        !CreateNewDocumentationBlock(MDocumentDescriptionBlock, MDocumentDescription->MImpl->GetElement()))
        return false;
    if (MStudyDescription && MStudyDescriptionBlock.Modified &&
        !CreateNewDocumentationBlock(MStudyDescriptionBlock, MStudyDescription->MImpl->GetElement()))
        return false;
    if (MFileDescription && MFileDescriptionBlock.Modified &&
        !CreateNewDocumentationBlock(MFileDescriptionBlock, MFileDescription->MImpl->GetElement()))
        return false;
    if (MOtherMaterials && MOtherMaterialsBlock.Modified &&
        !CreateNewDocumentationBlock(MOtherMaterialsBlock, MOtherMaterials->MImpl->GetElement()))
        return false;
    if (!CreateNewCaseDocumentationBlock())
        return false;
    if (MExtendedDatasetInfo && MExtendedDatasetInfoBlock.Modified &&
        !CreateNewDocumentationBlock(MExtendedDatasetInfoBlock, MExtendedDatasetInfo->GetElement()))
        return false;
    return true;
}

bool TDatasetImpl::WriteDocumentationBlocks() {
    // In the file's order: case documentation, variable groups, document
    // description, study description, file description, other materials,
    // extended dataset information.
    if (!SaveCaseDocumentationBlock())
        return false;
    if (MVarGroups && MVarGroupsBlock.Modified && !SaveDocumentationBlock(MVarGroupsBlock))
        return false;
    if (MDocumentDescription && MDocumentDescriptionBlock.Modified &&
        !SaveDocumentationBlock(MDocumentDescriptionBlock))
        return false;
    if (MStudyDescription && MStudyDescriptionBlock.Modified && !SaveDocumentationBlock(MStudyDescriptionBlock))
        return false;
    if (MFileDescription && MFileDescriptionBlock.Modified && !SaveDocumentationBlock(MFileDescriptionBlock))
        return false;
    if (MOtherMaterials && MOtherMaterialsBlock.Modified && !SaveDocumentationBlock(MOtherMaterialsBlock))
        return false;
    if (MExtendedDatasetInfo && MExtendedDatasetInfoBlock.Modified &&
        !SaveDocumentationBlock(MExtendedDatasetInfoBlock))
        return false;
    return true;
}

bool TDatasetImpl::CreateNewDocumentationBlock(TDocumentationBlock& block, const XML::TElement* element) {
    // A packed element is never empty, so no element is what frees the block.
    return block.Reserve(*MAddressTable, element ? PackDocumentation(*element) : std::string());
}

// Writes the packed bytes into the reserved block; an empty Packed writes no data. When the
// reservation produced a new ID, the header field at the block's offset takes it and the header is
// written at once.
bool TDatasetImpl::SaveDocumentationBlock(TDocumentationBlock& block) {
    if (!block.Packed.empty() && !MFile->Write(MAddressTable->GetBlockPosition(block.NewID), block.Packed))
        return false;
    // Example: a part that moved from block 12 to block 31 stores 31 in its header field, and ID
    // follows, so the next save compares against 31.
    if (block.NewID != block.ID) {
        MHeader->Write_uint32(block.Offset, block.NewID);
        if (!WriteHeader())
            return false;
        block.ID = block.NewID;
    }
    // With Packed and Modified cleared, the next save passes this block by unless the part changes
    // again.
    block.Packed.clear();
    block.Modified = false;
    return true;
}

// ---------------------------------------------------------------- documentation parts

template <class TPart, class TPartImpl>
void TDatasetImpl::LoadDocumentationPart(std::unique_ptr<TPart>& part, TDocumentationBlock& block) {
    // A part with no block (ID not positive) starts empty; otherwise it is built from its parsed
    // block. Modified is cleared because a part just loaded matches the file.
    std::unique_ptr<TPartImpl> impl;
    if (block.ID <= 0) {
        impl = std::make_unique<TPartImpl>(this);
    } else {
        // The part takes the element over once it has been made from it.
        auto element = ReadDocumentationBlock(block.ID);
        impl = std::make_unique<TPartImpl>(this, element.get());
        (void)element.release();
    }
    part = std::make_unique<TPart>(impl.release());
    block.Modified = false;
}

// XML that does not parse is raised with the block ID and the parser's message.
std::unique_ptr<XML::TElement> TDatasetImpl::ReadDocumentationBlock(int id) {
    FileUtils::TBlockInfo info = MAddressTable->GetBlockInfo(id);
    std::string packed = MFile->ReadString(info.GetPosition(), info.GetSize());
    std::string error;
    auto element = ParseDocumentation(packed, error);
    if (!element)
        InvalidOp("Failed parsing XML structure for ID=" + std::to_string(id) + ". " + error + ".");
    return element;
}

void TDatasetImpl::LoadDocumentDescription() {
    // The invariant holds each part to a single load; the accessors call a loader only while the
    // part is null.
    INVARIANT(!MDocumentDescription, "MDocumentDescription==NULL", "TDatasetImpl::LoadDocumentDescription");
    LoadDocumentationPart<TDocumentDescription, TDocumentDescriptionImpl>(MDocumentDescription,
                                                                          MDocumentDescriptionBlock);
}

void TDatasetImpl::LoadStudyDescription() {
    INVARIANT(!MStudyDescription, "MStudyDescription==NULL", "TDatasetImpl::LoadStudyDescription");
    LoadDocumentationPart<TStudyDescription, TStudyDescriptionImpl>(MStudyDescription, MStudyDescriptionBlock);
}

// The first call loads the part and later calls return the same object, so references stay valid
// until FreeAll.
TDocumentDescription& TDatasetImpl::GetDocumentDescription() {
    if (!MDocumentDescription)
        LoadDocumentDescription();
    return *MDocumentDescription;
}

void TDatasetImpl::LoadFileDescription() {
    INVARIANT(!MFileDescription, "MFileDescription==NULL", "TDatasetImpl::LoadFileDescription");
    LoadDocumentationPart<TFileDescription, TFileDescriptionImpl>(MFileDescription, MFileDescriptionBlock);
}

void TDatasetImpl::LoadOtherMaterials() {
    INVARIANT(!MOtherMaterials, "MOtherMaterials==NULL", "TDatasetImpl::LoadOtherMaterials");
    LoadDocumentationPart<TOtherMaterials, TOtherMaterialsImpl>(MOtherMaterials, MOtherMaterialsBlock);
}

void TDatasetImpl::LoadVarGroups() {
    INVARIANT(!MVarGroups, "MVarGroups==NULL", "TDatasetImpl::LoadVarGroups");
    LoadDocumentationPart<TVarGroups, TVarGroupsImpl>(MVarGroups, MVarGroupsBlock);
}

TVarGroups& TDatasetImpl::GetVarGroups() {
    if (!MVarGroups)
        LoadVarGroups();
    return *MVarGroups;
}

TStudyDescription& TDatasetImpl::GetStudyDescription() {
    if (!MStudyDescription)
        LoadStudyDescription();
    return *MStudyDescription;
}

TFileDescription& TDatasetImpl::GetFileDescription() {
    if (!MFileDescription)
        LoadFileDescription();
    return *MFileDescription;
}

TOtherMaterials& TDatasetImpl::GetOtherMaterials() {
    if (!MOtherMaterials)
        LoadOtherMaterials();
    return *MOtherMaterials;
}

void TDatasetImpl::LoadExtendedDatasetInfo() {
    INVARIANT(!MExtendedDatasetInfo, "MExtendedDatasetInfo==NULL", "TDatasetImpl::LoadExtendedDatasetInfo");
    // Without a block the information starts empty; otherwise it is built from the parsed block,
    // and the flag is cleared because it then matches the file.
    if (MExtendedDatasetInfoBlock.ID <= 0) {
        MExtendedDatasetInfo = std::make_unique<TExtendedDatasetInfo>(MOwner, this);
    } else {
        auto element = ReadDocumentationBlock(MExtendedDatasetInfoBlock.ID);
        MExtendedDatasetInfo = std::make_unique<TExtendedDatasetInfo>(MOwner, this, element.get());
        element.release();
    }
    MExtendedDatasetInfoBlock.Modified = false;
}

TExtendedDatasetInfo& TDatasetImpl::GetExtendedDatasetInfo() {
    if (!MExtendedDatasetInfo)
        LoadExtendedDatasetInfo();
    return *MExtendedDatasetInfo;
}

// ---------------------------------------------------------------- case documentation

void TDatasetImpl::LoadCaseDocumentation() {
    // Block layout: a 4-byte count, then 8 bytes per entry holding a case index and a text block
    // ID, so 3 entries need 4 + 24 = 28 bytes. The count is read unsigned, so no stored count can
    // be negative.
    INVARIANT(!MCaseDocumentation, "MCaseDocumentation==NULL", "TDatasetImpl::LoadCaseDocumentation");
    // The table is attached only when it has been read whole, so that a damaged
    // table is refused on every lookup instead of answering with what was read
    // before the damage.
    auto table = std::make_unique<std::map<int, TCaseDocEntry>>();
    if (MCaseDocumentationID > 0) {
        FileUtils::TBlockInfo info = MAddressTable->GetBlockInfo(MCaseDocumentationID);
        const std::int64_t size = info.GetSize();
        if (size < 4)
            InvalidOp("Case documentation table is invalid.");
        TDataBuffer block(*MFile, info.GetPosition(), size);
        const std::int64_t count = static_cast<std::uint32_t>(block.Read_int32(0));
        if (size != 4 + 8 * count)
            InvalidOp("Case documentation table is invalid.");
        for (std::int64_t k = 0; k < count; ++k) {
            const int caseIndex = block.Read_int32(4 + 8 * k);
            const int textID = block.Read_int32(8 + 8 * k);
            // Every entry must name an existing case and a positive text block; a repeated case
            // index keeps its last entry.
            if (caseIndex < 0 || caseIndex >= MCaseCount || textID < 1)
                InvalidOp("Invalid entry in case documentation table.");
            TCaseDocEntry entry;
            entry.ID = textID;
            entry.NewID = textID;
            FileUtils::TBlockInfo text = MAddressTable->GetBlockInfo(textID);
            entry.Text = TUnicode(MFile->ReadString(text.GetPosition(), text.GetSize())).GetValue();
            (*table)[caseIndex] = std::move(entry);
        }
    }
    MCaseDocumentation = std::move(table);
    MCaseDocumentationModified = false;
}

// The index is checked before any loading, so an out-of-range index raises even when the table is
// never read.
std::string TDatasetImpl::GetCaseDocumentation(int index) {
    CheckCaseIndex(index);
    if (!MCaseDocumentation)
        LoadCaseDocumentation();
    auto found = MCaseDocumentation->find(index);
    return found == MCaseDocumentation->end() ? std::string() : found->second.Text;
}

// Nothing in this system adds, changes or removes entries of the table, so
// its block and the text blocks stay as they are.
bool TDatasetImpl::CreateNewCaseDocumentationBlock() { return true; }

bool TDatasetImpl::SaveCaseDocumentationBlock() {
    MCaseDocumentationModified = false;
    return true;
}

// ---------------------------------------------------------------- variables

TDataBuffer& TDatasetImpl::GetVariableRecord(int index) {
    // The bounds check comes before the vector is indexed, so a bad index raises instead of
    // reading past the records.
    CheckVariableIndex(index);
    return *MVariableIndices[static_cast<std::size_t>(index)];
}

const TDataBuffer& TDatasetImpl::GetVariableRecord(int index) const {
    CheckVariableIndex(index);
    return *MVariableIndices[static_cast<std::size_t>(index)];
}

std::string TDatasetImpl::GetVariableName(int index) const {
    return GetVariableRecord(index).ReadString(Format::RecName, Format::RecNameLength);
}

bool TDatasetImpl::IsVirtualVariable(const std::string& /*name*/) const {
    // No operation of this system adds a computed variable, so the dataset holds none.
    return false;
}

// Keys are upper-cased names; when two names differ only in case, emplace keeps the first index.
void TDatasetImpl::BuildNameIndex() const {
    MNameIndex.clear();
    for (int i = 0; i < VariableCount(); ++i) {
        Shell::CheckStop();
        MNameIndex.emplace(UpperCase(GetVariableName(i)), i);
    }
    MNameIndexBuilt = true;
}

bool TDatasetImpl::HasVariable(const std::string& name) const {
    if (IsVirtualVariable(name))
        return true;
    if (!MNameIndexBuilt)
        BuildNameIndex();
    // The name is upper-cased the same way as the keys, so the lookup ignores case.
    return MNameIndex.count(UpperCase(name)) > 0;
}

int TDatasetImpl::GetVariableIndex(const std::string& name) const {
    if (!MNameIndexBuilt)
        BuildNameIndex();
    auto found = MNameIndex.find(UpperCase(name));
    if (found == MNameIndex.end())
        InvalidOp("Variable '" + name + "' doesn't exist.");
    return found->second;
}

// Tries V followed by Index+1, then higher numbers until no variable has the name: for index 4
// with V5 and V6 taken it returns V7. The lookup ignores case, so a variable named v5 also blocks
// V5, and the counter is 64-bit, so it cannot wrap.
std::string TDatasetImpl::MakeUniqueVariableName(int index) const {
    for (std::int64_t n = std::int64_t(index) + 1;; ++n) {
        std::string name = "V" + std::to_string(n);
        if (!HasVariable(name))
            return name;
    }
}

// Entry mode means data format 0 in every record; a dataset without variables counts as all in
// entry mode.
bool TDatasetImpl::AreAllInEntryMode() const {
    return std::none_of(MVariableIndices.begin(), MVariableIndices.end(), [](const auto& record) {
        return CodeToDataFormat(record->Read_uint8(Format::RecDataFormat)) != 0;
    });
}

// Writes one record into its slot of the definition block: record 10 with 96-byte records lands
// 960 bytes after the block's start.
void TDatasetImpl::SaveVariableIndex(int index) {
    CheckWritable();
    CheckVariableIndex(index);
    INVARIANT(MVariableIndicesID > 0, "The dataset has a variable-definition block.",
              "TDatasetImpl::SaveVariableIndex");
    std::int64_t position = MAddressTable->GetBlockPosition(MVariableIndicesID) + std::int64_t(index) * MVarRecordSize;
    if (!MVariableIndices[static_cast<std::size_t>(index)]->WriteToFile(*MFile, position))
        OutOfDiskSpace();
}

// The counterpart of SaveDocumentationBlock for a variable's block: a new ID goes into the
// variable's record, which is written back at once.
bool TDatasetImpl::WriteVariableBlock(int index, TStoredBlock& block) {
    if (!block.Packed.empty() && !MFile->Write(MAddressTable->GetBlockPosition(block.NewID), block.Packed))
        return false;
    if (block.NewID != block.ID) {
        GetVariableRecord(index).Write_uint32(block.Offset, block.NewID);
        SaveVariableIndex(index);
        block.ID = block.NewID;
    }
    block.Packed.clear();
    block.Modified = false;
    return true;
}

bool TDatasetImpl::SaveVariableIndices() {
    if (MVariableIndicesID <= 0)
        return true;
    // A block whose size differs from records times width is refused before any write, so records
    // are never written across a block of another size.
    std::int64_t size = std::int64_t(MVarRecordSize) * VariableCount();
    if (MAddressTable->GetBlockSize(MVariableIndicesID) != size)
        InvalidOp("Variable indices are corrupted. Estimated block size != actual size.");
    // Written a piece at a time, as they are read.
    const std::int64_t position = MAddressTable->GetBlockPosition(MVariableIndicesID);
    const std::int32_t perPiece = RecordsPerPiece(MVarRecordSize);
    const auto count = static_cast<std::int32_t>(MVariableIndices.size());
    for (std::int32_t first = 0; first < count; first += perPiece) {
        const std::int32_t records = std::min(perPiece, count - first);
        TDataBuffer piece(std::int64_t(records) * MVarRecordSize);
        for (std::int32_t i = 0; i < records; ++i) {
            Shell::CheckStop();
            std::memcpy(piece.GetData() + std::int64_t(i) * MVarRecordSize,
                        MVariableIndices[static_cast<std::size_t>(first + i)]->GetData(),
                        static_cast<std::size_t>(MVarRecordSize));
        }
        if (!piece.WriteToFile(*MFile, position + std::int64_t(first) * MVarRecordSize))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- checks

void TDatasetImpl::CheckWritable() const {
    // Every mutating path calls this first, so a read-only dataset raises before anything changes.
    if (MReadOnly)
        InvalidOp("Cannot modify a read-only dataset.");
}

void TDatasetImpl::CheckVariableIndex(int index) const {
    if (index < 0 || index >= VariableCount())
        InvalidOp("Variable index(" + std::to_string(index) + ") out of bounds.");
}

// An index equal to MCaseCount is refused, so this check fits existing cases only; InsertCases
// checks its position itself because the end is allowed there.
void TDatasetImpl::CheckCaseIndex(int index) const {
    if (index < 0 || index >= MCaseCount)
        InvalidOp("Case index(" + std::to_string(index) + ") out of bounds.");
}

} // namespace KVTstat
