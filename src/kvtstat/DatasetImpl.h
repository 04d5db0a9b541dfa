#pragma once

#include "foundation/FileName.h"
#include "kvtstat/Format.h"
#include "kvtstat/StoredBlock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace FileUtils {
class TFile;
struct TFileTime;
} // namespace FileUtils

namespace XML {
class TElement;
}

namespace KVTstat {

class AVariableImpl;
class TAddressTable;
class TDataBuffer;
class TDataset;
class TDateVariable;
class TDocumentDescription;
class TDynamicStringVariable;
class TExtendedDatasetInfo;
class TFixedStringVariable;
class TNumericVariable;
class TStudyDescription;
class TFileDescription;
class TOtherMaterials;
class TVarGroups;
class TVariable;
class TVariableImpl;
struct TNewVarInfo;

// An XML documentation piece stored in a block whose ID a header field holds.
using TDocumentationBlock = TStoredBlock;

// The implementation behind TDataset: one open dataset file with its header,
// address table, variable-definition records and documentation parts.
//
// Every change of the file's block layout runs inside update mode, during
// which the header's state byte reads 2 on disk. A save reserves every block
// the changed parts need inside one update and writes them only after the
// update is committed, so a full disk is found before anything is overwritten.
// A failure after the commit leaves state 2 on disk and marks the dataset as
// failed: it refuses to save again, since the file no longer matches memory.
class TDatasetImpl {
public:
    // Opens an existing file.
    TDatasetImpl(TDataset* owner, const FileUtils::TFileName& name, bool readOnly);
    // Creates a new file (exclusively: an existing file is never touched).
    TDatasetImpl(TDataset* owner, const FileUtils::TFileName& name, int type);
    // Saves what a writable dataset holds unsaved as well as it can (see
    // SaveOnClose), then releases everything. Never throws.
    ~TDatasetImpl();
    TDatasetImpl(const TDatasetImpl&) = delete;
    TDatasetImpl& operator=(const TDatasetImpl&) = delete;

    TDataset* GetOwner() const { return MOwner; }
    int GetType() const { return MType; }
    int GetVersion() const { return MVersion; }
    bool IsReadOnly() const { return MReadOnly; }
    void Abandon() { MAbandoned = true; }
    bool IsModified() const { return MModified; }
    int GetState() const { return MState; }
    FileUtils::TFileTime GetLastWriteTime() const;
    FileUtils::TFile& GetFile() { return *MFile; }
    const FileUtils::TFile& GetFile() const { return *MFile; }
    TAddressTable& GetAddressTable() { return *MAddressTable; }
    TDataBuffer& GetHeader() { return *MHeader; }
    int GetRecordSize() const { return MVarRecordSize; }

    // Saving.
    bool Save();
    void ClearModified();

    // Update mode and the state byte.
    void BeginUpdate();
    bool EndUpdate();
    void CancelUpdate();
    // Runs Reserve, which reserves blocks, inside an update. When Reserve
    // raises or reserves nothing, the update is cancelled (false). Otherwise
    // the new layout is committed ("Out of disk space." when the file refuses
    // it) and the state stays Updating while the caller fills the blocks.
    bool ReserveInUpdate(const std::function<bool()>& reserve);
    bool IsUpdating() const;
    // Writes the state into the header, the header to the file, and flushes; false when the file refused.
    bool WriteState();
    // Writes the header buffer at file offset 10; false when the file refused.
    bool WriteHeader();

    // Change notices of the variables and the documentation parts.
    void NotifyModified();
    void NotifyDataPending();
    void NotifyDocumentationPending();
    void DocumentDescriptionChanged();
    void StudyDescriptionChanged();
    void FileDescriptionChanged();
    void OtherMaterialsChanged();
    void ExtendedDatasetInfoChanged();
    void VarGroupsChanged();

    // Erases the blocks that arrived with the deleted mark, inside an update of
    // its own unless one is open.
    void EraseDeletedBlocks();

    // Writes the buffered case values of the created variables back and
    // drops their windows; the windows of dynamic-string variables only when
    // not saving (the save writes those itself). False when a dynamic-string
    // window could not be written for lack of space.
    bool FlushVariables(bool saving);

    // Documentation parts, loaded or created on first use.
    TDocumentDescription& GetDocumentDescription();
    TStudyDescription& GetStudyDescription();
    TFileDescription& GetFileDescription();
    TOtherMaterials& GetOtherMaterials();
    TExtendedDatasetInfo& GetExtendedDatasetInfo();
    TVarGroups& GetVarGroups();
    // The root element of a stored documentation block, owned by the caller.
    std::unique_ptr<XML::TElement> ReadDocumentationBlock(int id);

    // Variables.
    int VariableCount() const { return static_cast<int>(MVariableIndices.size()); }
    int CaseCount() const { return MCaseCount; }
    int CaseCapacity() const { return MCaseCapacity; }
    TDataBuffer& GetVariableRecord(int index);
    const TDataBuffer& GetVariableRecord(int index) const;
    // The name field of the variable's record.
    std::string GetVariableName(int index) const;
    bool IsVirtualVariable(const std::string& name) const;
    bool HasVariable(const std::string& name) const;
    int GetVariableIndex(const std::string& name) const;
    std::string MakeUniqueVariableName(int index) const;
    bool AreAllInEntryMode() const;
    // Writes one record, or all records, into the variable-definition block.
    void SaveVariableIndex(int index);
    bool SaveVariableIndices();
    // The second save phase of a block of variable Index: writes the prepared
    // bytes and a changed block ID into the record. False when the file
    // refused a write.
    bool WriteVariableBlock(int index, TStoredBlock& block);

    // Appends one variable per description, in one update of the block
    // layout; false when the file cannot grow (nothing has changed then).
    bool AddVariables(const std::vector<TNewVarInfo>& list, bool initialise);
    // The handles, made on first access and owned by the dataset.
    TVariable* GetVariable(int index);
    const TVariable* GetVariable(int index) const;
    TVariable* GetVariable(const std::string& name);
    const TVariable* GetVariable(const std::string& name) const;
    // TVariable::TType of a variable.
    int GetVariableType(int index) const;
    void ReleaseVariableParts(int index);
    void ReleaseVariable(int index);
    void SettleVariable(int index);
    int GetVariableType(const std::string& name) const;
    bool IsNumericVariable(int index) const;
    bool IsNumericVariable(const std::string& name) const;
    // The handle of a variable of that kind; other kinds are refused.
    TNumericVariable* GetNumericVariable(int index) const;
    TFixedStringVariable* GetFixedStringVariable(int index) const;
    TDynamicStringVariable* GetDynamicStringVariable(int index) const;
    TDateVariable* GetDateVariable(int index) const;
    // Each name must be a variable without weights of its own.
    void CheckWeightVariables(const std::set<std::string>& names) const;
    // The dataset's weight variables; the use counts of the weight variables follow.
    void SetWeighting(const std::set<std::string>& names);
    // Moves the weight use counts from the variables of a weighting's old
    // names to those of its new names. Every new name is checked, and every
    // count that would fall below 0 (a damaged file can store too low a count)
    // refused, before any count changes.
    void MoveWeightUseCounts(const std::set<std::string>& oldNames, const std::set<std::string>& newNames);
    std::set<std::string> GetWeighting();
    // The variable is named by a weighting of a variable or of the dataset.
    bool IsUsedAsWeight(const std::string& name);
    void SetDefaultMapVariable(const std::string& name);
    // Loads what names weight variables before a variable's record takes a new name.
    void PrepareRename();
    // Keep the name index and everything that names variables in step with a rename.
    void RenameVariable(const std::string& oldName, const std::string& newName);
    void RenameWeightReferences(const std::string& oldName, const std::string& newName);

    // Cases.
    // Sizes every case-data block for Capacity cases; false when the file cannot grow.
    bool SetCaseCapacity(int capacity);
    bool AddCases(int count, bool initialise);
    // Inserts Count cases before Position; the new cases are missing when
    // Initialise is set, else only their dynamic-string entries are cleared.
    bool InsertCases(int position, int count, bool initialise);
    // Copies the values of Count cases of every variable from Source to Target.
    void MoveCases(int source, int target, int count);
    // Sets Count cases from First of every variable, or of one, to missing.
    void InitNewCases(int first, int count);
    void ClearDynamicStringEntries(int first, int count);
    void InitVariableCases(int index, int first, int count);

    // Checks, raising the dataset's error.
    void CheckWritable() const;
    void CheckVariableIndex(int index) const;
    void CheckCaseIndex(int index) const;

    // One entry of the case-documentation table.
    struct TCaseDocEntry {
        int ID = 0;
        int NewID = 0;
        bool Modified = false;
        std::string Text;
    };
    // The documentation text of a case; empty when the case has none.
    std::string GetCaseDocumentation(int index);

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    // The closing save of a dataset its owner did not save: skipped while an
    // exception is in flight, once a stop was requested, after a failed save and
    // for an abandoned dataset; never looks at a stop request and never throws.
    // A failure goes to the trace only: owners that must know call Save.
    void SaveOnClose() noexcept;
    void FreeAll() noexcept;
    bool SaveSteps();
    bool SaveBlocks();
    // A save failed after the file's layout had started to change.
    void MarkFailed();
    void Load();
    void LoadVariableIndices();
    void BuildNameIndex() const;
    void CreateVariableHandle(int index) const;
    // Settles every added variable that no handle was made of, so that the
    // save stores their statistics options.
    void SettleNewVariables();
    // Lowers the weight use count of the variable of each name, once per
    // name; a count that would fall below 0 is refused before any changes.
    void LowerWeightUseCounts(const std::set<std::string>& names);
    // The bytes of the case-data block of a variable of that record for Capacity cases.
    std::int64_t CaseDataSize(const TDataBuffer& record, std::int64_t capacity) const;
    // Fills Length bytes of a variable's case-data block from Offset with one byte value.
    void FillCaseData(int index, std::int64_t offset, std::int64_t length, char byte);
    bool UpgradeFormat();
    void WriteFilePreamble();
    void CreateHeader();
    void SetState(int state);
    std::string QuotedName() const;

    // Documentation blocks.
    void LoadDocumentDescription();
    void LoadStudyDescription();
    void LoadFileDescription();
    void LoadOtherMaterials();
    void LoadExtendedDatasetInfo();
    void LoadCaseDocumentation();
    bool CreateNewCaseDocumentationBlock();
    bool SaveCaseDocumentationBlock();
    void LoadVarGroups();
    // Makes a documentation part from its stored block, or an empty one when
    // the file has none, and marks the block unchanged.
    template <class TPart, class TPartImpl>
    void LoadDocumentationPart(std::unique_ptr<TPart>& part, TDocumentationBlock& block);
    bool CreateNewDocumentationBlock(TDocumentationBlock& block, const XML::TElement* element);
    bool SaveDocumentationBlock(TDocumentationBlock& block);
    bool ReserveDocumentationBlocks();
    bool WriteDocumentationBlocks();
    bool ReserveVariableBlocks();
    bool WriteVariableBlocks();

    TDataset* MOwner = nullptr;
    FileUtils::TFileName MFileName;
    int MType = 0;
    int MVersion = 0;
    int MState = Clean;
    int MSavedState = Clean;
    bool MReadOnly = false;
    bool MAbandoned = false; // thrown away: destruction saves nothing
    bool MModified = false;
    // A save failed after the file's layout had started to change.
    bool MFailed = false;

    std::unique_ptr<FileUtils::TFile> MFile;
    std::unique_ptr<TDataBuffer> MHeader;
    std::unique_ptr<TAddressTable> MAddressTable;
    int MVarRecordSize = Format::RecordSize;
    std::vector<std::unique_ptr<TDataBuffer>> MVariableIndices;
    // One slot per variable, empty until the variable is asked for: the
    // handle, which owns both parts, and the kind that tells the typed part.
    // A settled variable has no handle but the blocks its next save writes,
    // packed already, and keeps its kind.
    struct TVariableSlot {
        TVariableSlot();
        TVariableSlot(TVariableSlot&&) noexcept;
        TVariableSlot& operator=(TVariableSlot&&) noexcept;
        ~TVariableSlot();
        // Deletes the handle and clears the pointers into it; the kind stays.
        void DropHandle();
        std::unique_ptr<TVariable> Handle;
        TVariableImpl* Common = nullptr;
        AVariableImpl* Typed = nullptr;
        int Kind = -1;
        // A variable added since the last save whose handle was not made
        // yet: its statistics options take the defaults of new variables
        // when it is.
        bool NewOptions = false;
        std::unique_ptr<std::vector<TStoredBlock>> Settled;
    };
    mutable std::vector<TVariableSlot> MVariables;
    int MVariableIndicesID = 0;
    mutable std::map<std::string, int> MNameIndex;
    mutable bool MNameIndexBuilt = false;
    int MCaseCapacity = 0;
    int MCaseCount = 0;

    std::unique_ptr<TVarGroups> MVarGroups;
    TDocumentationBlock MVarGroupsBlock{Format::HdrVarGroups};
    std::unique_ptr<TDocumentDescription> MDocumentDescription;
    TDocumentationBlock MDocumentDescriptionBlock{Format::HdrDocumentDescription};
    std::unique_ptr<TStudyDescription> MStudyDescription;
    TDocumentationBlock MStudyDescriptionBlock{Format::HdrStudyDescription};
    std::unique_ptr<TFileDescription> MFileDescription;
    TDocumentationBlock MFileDescriptionBlock{Format::HdrFileDescription};
    std::unique_ptr<TOtherMaterials> MOtherMaterials;
    TDocumentationBlock MOtherMaterialsBlock{Format::HdrOtherMaterials};
    // The block IDs of the pieces that this class does not load yet; kept so
    // that the header and the file stay as they are.
    int MCaseDocumentationID = 0;

    std::unique_ptr<TExtendedDatasetInfo> MExtendedDatasetInfo;
    TDocumentationBlock MExtendedDatasetInfoBlock{Format::HdrExtendedDatasetInfo};
    // The case-documentation table by case index, read on first use.
    std::unique_ptr<std::map<int, TCaseDocEntry>> MCaseDocumentation;
    bool MCaseDocumentationModified = false;
};

} // namespace KVTstat
