/*
 * Opens a study file read-only and checks it in order: it exists, nobody else holds it, it is a
 * study, its header can be read, its status is not INVALID and its version is one this reader
 * handles. Only then are the header's fields read: the dataset record size, the address table
 * position, and the block IDs of the dataset index, the five documentation parts, the extended
 * info and the program-specific data index. The constructor builds one dataset handle per index
 * record; XML parts and program-specific data are read on first use. All later reads go through
 * the one TFile and through GetBlockInfo, which finds blocks in the address table.
 */
#include "study/StudyImpl.h"

#include "foundation/FileUtils.h"
#include "foundation/Huffman.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlParser.h"
#include "study/AddressTable.h"
#include "study/Dataset.h"
#include "study/DatasetImpl.h"
#include "study/docs/DocumentDescription.h"
#include "study/Exceptions.h"
#include "study/resources/ExternalResources.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/variables/VarGroups.h"

#include <algorithm>
#include <climits>

using namespace FileUtils;

namespace DravonoImpl {
namespace {

std::string Quoted(const TFileName& FileName) { return "\"" + FileName.GetFullName() + "\""; }

// Indexed by TStudyPart and in the same order as that enum; ReadXMLPart demands these names as
// root elements.
const char* const StudyPartRoots[] = {"VarGroups", "ExternalResources", "DocDesc", "StudyDesc", "OtherMaterials"};

} // namespace

TStudyImpl::TStudyImpl(Dravono::TStudy* Owner, const TFileName& FileName, bool ReadOnly)
    : MOwner(Owner), MReadOnly(true), MProgress(new Progress::TProgress) {
    TRACK_MSG("TStudyImpl::TStudyImpl", FileName.GetFullName());
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TStudyImpl::TStudyImpl");
    // Changes are never saved, so a writable study would drop them silently.
    if (!ReadOnly)
        Dravono::InvalidFile("The study " + Quoted(FileName) +
                             " cannot be opened for changing: studies are opened read-only.");
    INVARIANT(FileExists(FileName), "The file " + Quoted(FileName) + " does not exists.", "TStudyImpl::TStudyImpl");
    // With MReadOnly true this only asks whether another holder blocks reading with read sharing.
    INVARIANT(!Dravono::IsStudyOpen(FileName,MReadOnly), "The file " + Quoted(FileName) + " is open in another program.",
              "TStudyImpl::TStudyImpl");
    MFile = std::make_unique<TFile>(FileName, READ, SHARE_READ);
    INVARIANT(Dravono::IsStudy(*MFile), "The file " + Quoted(FileName) + " is not a Dravono study.",
              "TStudyImpl::TStudyImpl");
    // A header that cannot be read is refused before its status is looked at,
    // which would read as INVALID and hide the real fault.
    MHeader = Dravono::ReadStudyHeader(*MFile);
    if (Dravono::GetStudyStatus(*MFile) == Dravono::STATUS_INVALID)
        Dravono::InvalidFile("The Study " + Quoted(FileName) + " is corrupt. The file status flag was set to INVALID.");
    // The version shown in the message reads a header already proven readable above.
    INVARIANT(Dravono::CompatibleStudyVersion(*MFile),
              "Incompatible version of Study " + Quoted(FileName) + ". Version=" +
                  std::to_string(Dravono::GetStudyVersion(*MFile)) + ".",
              "TStudyImpl::TStudyImpl");
    // Example: a stored record size of 24 becomes 30, and ReadDatasets enlarges each 24-byte
    // record to 30.
    MDatasetRecordSize = std::max<int>(MHeader->Read_uint16(18), 30);
    // The address table's file position is a 48-bit value at header offset 10.
    MAddressTable = std::make_unique<TAddressTable>(MFile.get(), MHeader->Read_uint48(10));

    MVersion = MHeader->Read_uint32(0);
    MDatasetIndicesID = static_cast<std::int32_t>(MHeader->Read_uint32(20));
    // In TStudyPart order: VarGroups at 40, ExternalResources at 44, DocDesc at 28, StudyDesc at
    // 32, OtherMaterials at 36.
    const int partOffsets[] = {40, 44, 28, 32, 36};
    for (int i = 0; i < 5; ++i) {
        MParts[i].BlockID = static_cast<std::int32_t>(MHeader->Read_uint32(partOffsets[i]));
        MParts[i].RootName = StudyPartRoots[i];
    }
    MExtendedStudyInfoID = static_cast<std::int32_t>(MHeader->Read_uint32(56));
    MPSDIndicesID = static_cast<std::int32_t>(MHeader->Read_uint32(52));
    ReadDatasets();
}

TStudyImpl::~TStudyImpl() {
    TRACK("TStudyImpl::~TStudyImpl");
    // Nothing is ever changed through this model, so there is nothing to save.
    MExternalResources.reset();
    MVarGroups.reset();
    MDatasets.clear();
    MDatasetIndices.clear();
    MPSDIndices.clear();
    MDocumentDescription.reset();
    MStudyDescription.reset();
    MOtherMaterials.reset();
    for (TPartSlot& slot : MParts)
        slot.Element.reset();
    MAddressTable.reset();
    MHeader.reset();
    MFile.reset();
}

void TStudyImpl::ReadDatasets() {
    TRACK("TStudyImpl::ReadDatasets");
    INVARIANT(MDatasetIndices.empty(), "Datasets have already been loaded.", "TStudyImpl::ReadDatasets");
    // With no dataset index block the study has no datasets.
    if (MDatasetIndicesID <= 0)
        return;
    // The raw stored record size is used here, not the enlarged one, because it is the stride of
    // the records in the block.
    std::int64_t count = MHeader->Read_uint16(16);
    std::int64_t recordSize = MHeader->Read_uint16(18);
    TBlockInfo info = GetBlockInfo(MDatasetIndicesID);
    // Example: 3 datasets of 24 bytes need a 72-byte block. A count of 0 needs an empty block.
    if (count * recordSize != info.GetSize())
        Dravono::InvalidFile("Dataset indices are corrupted. Estimated block size is differnt from actual size.");

    for (std::int64_t i = 0; i < count; ++i) {
        auto record = std::make_unique<TDataBuffer>(*MFile, info.GetPosition() + i * recordSize,
                                                    static_cast<int>(recordSize));
        if (recordSize < MDatasetRecordSize)
            record->SetSize(MDatasetRecordSize);
        // Record i is stored before dataset i is built, so that dataset can already read its own
        // index record.
        MDatasetIndices.push_back(std::move(record));
        // Each dataset impl gets its index and the study's two ID maps; GetDataset and the
        // variable lookups later read these maps.
        auto* impl = new TDatasetImpl(this, static_cast<int>(i), MDatasetIndexByID, MDatasetIndexByVarID);
        MDatasets.push_back(std::make_unique<Dravono::TDataset>(impl));
    }
    // A single dataset finds its variables itself: the study's map goes.
    if (MDatasets.size() == 1)
        Utils::THashMap<int, int>().swap(MDatasetIndexByVarID);
}

FileUtils::TDataBuffer& TStudyImpl::GetDatasetIndexBuffer(int Index) const {
    // Asked while the datasets are being created, so the record buffers count.
    INVARIANT(Index>=0&&Index<static_cast<int>(MDatasetIndices.size()),
              "Dataset index(" + std::to_string(Index) + ") out of bounds.", "TStudyImpl::GetDatasetIndexBuffer");
    return *MDatasetIndices[Index];
}

Dravono::TDataset& TStudyImpl::GetDatasetAtIndex(int Index) const {
    INVARIANT(Index>=0&&Index<DatasetCount(), "Dataset index(" + std::to_string(Index) + ") out of bounds.",
              "TStudyImpl::GetDatasetAtIndex");
    return *MDatasets[Index];
}

// An ID missing from the map fails the invariant rather than returning -1; ContainsDataset is the
// test that does not fail.
int TStudyImpl::GetDatasetIndex(int ID) const {
    auto i = MDatasetIndexByID.find(ID);
    INVARIANT(i!=MDatasetIndexByID.end(), "There does not exist a indexed dataset with ID=" + std::to_string(ID) + ".",
              "TStudyImpl::GetDatasetIndex");
    return i->second;
}

bool TStudyImpl::ContainsDataset(int ID) const { return MDatasetIndexByID.count(ID) != 0; }

Dravono::TDataset& TStudyImpl::GetDataset(int ID) const { return GetDatasetAtIndex(GetDatasetIndex(ID)); }

// MNamesCheckedCount counts the leading datasets whose names have been checked, and it only rises.
// Example: at 2 with Index 4, datasets 2, 3 and 4 are checked and the count is raised to 5. If the
// exchange fails because another thread stored 7, checked becomes 7 and the loop ends without
// lowering it.
void TStudyImpl::CheckNamesThrough(int Index) const {
    int checked = MNamesCheckedCount.load(std::memory_order_acquire);
    if (checked > Index)
        return;
    for (int d = checked; d <= Index; ++d)
        MDatasets[d]->GetImpl().CheckNames();
    while (checked <= Index &&
           !MNamesCheckedCount.compare_exchange_weak(checked, Index + 1, std::memory_order_acq_rel)) {
    }
}

// Names are checked up to the dataset found, or through every dataset when the variable is absent.
// With no datasets that is CheckNamesThrough(-1), which returns at once.
int TStudyImpl::FindDatasetOfVar(int ID) const {
    int index = -1;
    if (DatasetCount() == 1) {
        index = MDatasets[0]->ContainsVar(ID) ? 0 : -1;
    } else {
        auto i = MDatasetIndexByVarID.find(ID);
        index = i == MDatasetIndexByVarID.end() ? -1 : i->second;
    }
    CheckNamesThrough(index < 0 ? DatasetCount() - 1 : index);
    return index;
}

bool TStudyImpl::ContainsVar(int ID) const { return FindDatasetOfVar(ID) >= 0; }

// Function names the caller in the invariant message, so a missing ID is reported against the
// public getter.
Dravono::TDataset& TStudyImpl::DatasetHoldingVar(int ID, const char* Function) const {
    const int index = FindDatasetOfVar(ID);
    INVARIANT(index>=0, "There is no variable with ID='" + std::to_string(ID) + "'.", Function);
    return *MDatasets[index];
}

Dravono::TVariable& TStudyImpl::GetVar(int ID) const {
    return DatasetHoldingVar(ID, "TStudyImpl::GetVar").GetVar(ID);
}

Dravono::TNumericVar& TStudyImpl::GetNumericVar(int ID) const {
    return DatasetHoldingVar(ID, "TStudyImpl::GetNumericVar").GetNumericVar(ID);
}

Dravono::TFixedStringVar& TStudyImpl::GetFixedStringVar(int ID) const {
    return DatasetHoldingVar(ID, "TStudyImpl::GetFixedStringVar").GetFixedStringVar(ID);
}

Dravono::TDynamicStringVar& TStudyImpl::GetDynamicStringVar(int ID) const {
    return DatasetHoldingVar(ID, "TStudyImpl::GetDynamicStringVar").GetDynamicStringVar(ID);
}

Dravono::TDateVar& TStudyImpl::GetDateVar(int ID) const {
    return DatasetHoldingVar(ID, "TStudyImpl::GetDateVar").GetDateVar(ID);
}

// A block ID of 0 or less from a record or header field is refused with EInvalidFile rather than
// passed to the address table.
FileUtils::TBlockInfo TStudyImpl::GetBlockInfo(int ID) const {
    // Block 0 is the address table itself, never a part's data.
    if (ID <= 0)
        Dravono::InvalidFile("Block ID=" + std::to_string(ID) + " does not name a data block.");
    return MAddressTable->GetBlockInfo(ID);
}

std::unique_ptr<XML::TElement> TStudyImpl::ReadXMLBlock(int ID) const {
    TRACK_MSG("TStudyImpl::ReadXMLBlock", std::to_string(ID));
    TBlockInfo info = GetBlockInfo(ID);
    // The size is refused when it would not fit the int lengths the buffers use.
    if (info.GetSize() > INT_MAX)
        Dravono::InvalidFile("The XML block ID=" + std::to_string(ID) + " is too large (" +
                             std::to_string(info.GetSize()) + " bytes).");
    std::string text;
    {
        // The compressed bytes live only in this scope, so they are freed before the text is
        // parsed.
        std::string compressed = MFile->ReadString(info.GetPosition(), info.GetSize());
        // The text, its parse and its tree each take about its size again:
        // a block that unpacks beyond any real documentation is refused
        // before anything is unpacked.
        const std::int64_t length = Compression::HuffmanStoredLength(compressed);
        // The stored unpacked length is checked before DecompressToString runs, so an oversized
        // block costs only its compressed read.
        if (length > MaxXMLBlockText)
            Dravono::InvalidFile("The XML block ID=" + std::to_string(ID) + " unpacks to " + std::to_string(length) +
                                 " bytes, more than the " + std::to_string(MaxXMLBlockText) +
                                 " bytes a documentation block may hold.");
        Compression::THuffman huffman;
        text = Compression::DecompressToString(huffman, compressed);
    }
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    if (!document)
        Dravono::InvalidFile("Failed parsing XML structure for ID=" + std::to_string(ID) + ". " +
                             XML::ParseFailureText(parser) + ".");
    // The root element is taken out of the document before the document is destroyed at return.
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

std::unique_ptr<XML::TElement> TStudyImpl::ReadXMLPart(int ID, const std::string& RootName) const {
    std::unique_ptr<XML::TElement> element = ReadXMLBlock(ID);
    const std::string name = element->GetName().GetValue();
    // Example: the study description part must come back with root "StudyDesc"; any other root
    // name raises EInvalidFile.
    if (name != RootName)
        Dravono::InvalidFile("Expected '" + RootName + "' element, got '" + name + "' element.");
    return element;
}

const XML::TElement* TStudyImpl::GetPartElement(Dravono::TStudyPart Part) const {
    TPartSlot& slot = MParts[Part];
    // Loaded is kept apart from Element so that a part with no block (null element) is not looked
    // up again on every call. A read that throws leaves Loaded false, and the next call tries
    // again.
    if (!slot.Loaded) {
        TRACK_MSG("TStudyImpl::GetPartElement", slot.RootName);
        if (slot.BlockID > 0)
            slot.Element = ReadXMLPart(slot.BlockID, slot.RootName);
        slot.Loaded = true;
    }
    return slot.Element.get();
}

FileUtils::TFileName TStudyImpl::GetFileName() const { return MFile->GetFileName(); }

FileUtils::TFileName TStudyImpl::GetDisplayFileName() const {
    // The alternative name, when set, takes the place of the file's own name for display.
    return MAlternativeFileName.IsEmpty() ? GetFileName() : MAlternativeFileName;
}

// --- program-specific data ----------------------------------------------------------

void TStudyImpl::ReadPSD() const {
    TRACK("TStudyImpl::ReadPSD");
    INVARIANT(!MPSDLoaded, "Program specific data have already been loaded.", "TStudyImpl::ReadPSD");
    INVARIANT(MPSDIndices.empty(), "Program specific data have already been loaded.", "TStudyImpl::ReadPSD");
    INVARIANT(MPSDIDTable.empty(), "PSDIDTable has already been initialized.", "TStudyImpl::ReadPSD");
    // The index block is a two-byte count followed by 76-byte records: a name of up to 64 bytes at
    // 0, the uint32 fields at 64 and 68, and a block ID at 72. Example: 3 records need 2 + 228 =
    // 230 bytes.
    if (MPSDIndicesID > 0) {
        TBlockInfo info = GetBlockInfo(MPSDIndicesID);
        // A block of one byte cannot even hold the count.
        std::int64_t count = info.GetSize() >= 2 ? TDataBuffer(*MFile, info.GetPosition(), 2).Read_uint16(0) : -1;
        if (count < 0 || 2 + 76 * count != info.GetSize())
            Dravono::InvalidFile("PSD indices are corrupted. Estimated block size is differnt from actual size.");
        try {
            for (std::int64_t i = 0; i < count; ++i) {
                auto record = std::make_unique<TDataBuffer>(*MFile, info.GetPosition() + 2 + 76 * i, 76);
                // A name that repeats maps to its last record, because the assignment overwrites
                // the earlier index.
                MPSDIDTable[record->ReadCStr(0, 64)] = static_cast<int>(i);
                MPSDIndices.push_back(std::move(record));
            }
        } catch (...) {
            // Clearing both tables on failure lets the next call pass the emptiness invariants
            // above and read again; MPSDLoaded stays false.
            MPSDIndices.clear();
            MPSDIDTable.clear();
            throw;
        }
    }
    MPSDLoaded = true;
}

bool TStudyImpl::HasProgramSpecificData(const std::string& ID, int ProgramVersion, int MinDataVersion) const {
    if (!MPSDLoaded)
        ReadPSD();
    auto it = MPSDIDTable.find(ID);
    if (it == MPSDIDTable.end())
        return false;
    const TDataBuffer& record = *MPSDIndices[it->second];
    std::int32_t version = static_cast<std::int32_t>(record.Read_uint32(64));
    // A zero ProgramVersion, stored version or MinDataVersion makes any present record match.
    if (ProgramVersion == 0 || version == 0 || MinDataVersion == 0)
        return true;
    if (version < MinDataVersion)
        return false;
    // Example: a record with 3 at 64 and 10 at 68 matches ProgramVersion 12 with MinDataVersion 2,
    // but not ProgramVersion 9.
    return static_cast<std::int32_t>(record.Read_uint32(68)) <= ProgramVersion;
}

Memory::TShared<FileUtils::TDataBuffer> TStudyImpl::GetProgramSpecificData(const std::string& ID) const {
    TRACK_MSG("TStudyImpl::GetProgramSpecificData", ID);
    if (!MPSDLoaded)
        ReadPSD();
    auto it = MPSDIDTable.find(ID);
    INVARIANT(it!=MPSDIDTable.end(), "There is no PSD with ID='" + ID + "'.", "TStudyImpl::GetProgramSpecificData");
    // The block ID goes through GetBlockInfo, which raises EInvalidFile for an ID of 0 or less;
    // GetProgramSpecificDataSize reports 0 for such a record instead.
    int blockID = static_cast<std::int32_t>(MPSDIndices[it->second]->Read_uint32(72));
    TBlockInfo info = GetBlockInfo(blockID);
    if (info.GetSize() > INT_MAX)
        Dravono::InvalidFile("The data block ID=" + std::to_string(blockID) + " of \"" + ID + "\" is too large (" +
                             std::to_string(info.GetSize()) + " bytes).");
    return Memory::TShared<TDataBuffer>(new TDataBuffer(*MFile, info.GetPosition(), static_cast<int>(info.GetSize())));
}

std::int64_t TStudyImpl::GetProgramSpecificDataSize(const std::string& ID) const {
    TRACK_MSG("TStudyImpl::GetProgramSpecificDataSize", ID);
    if (!MPSDLoaded)
        ReadPSD();
    auto it = MPSDIDTable.find(ID);
    INVARIANT(it!=MPSDIDTable.end(), "There is no PSD with ID='" + ID + "'.", "TStudyImpl::GetProgramSpecificDataSize");
    int blockID = static_cast<std::int32_t>(MPSDIndices[it->second]->Read_uint32(72));
    // An ID of 0 or less returns 0 without consulting the address table.
    return blockID <= 0 ? 0 : static_cast<std::int64_t>(GetBlockInfo(blockID).GetSize());
}

} // namespace DravonoImpl
