#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/SeededHash.h"
#include "study/docs/PartOwners.h"
#include "study/VarRecord.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace FileUtils {
class TDataBuffer;
}

namespace XML {
class TElement;
}

namespace Dravono {
class TDataset;
class TFileDescription;
class TVariable;
} // namespace Dravono

namespace DravonoImpl {

class TExtendedDatasetInfo;
class TExtendedVarInfo;
class TStudyImpl;

// One dataset: its index record, the records of its variable index, and the
// variables, each created on first access.
class TDatasetImpl : public TCopyProtected, public ADatasetPartsOwner {
public:
    // Reads the dataset's index record and its variable index. DatasetIndices
    // (dataset ID to index) and VarDatasets (variable ID to the index of its
    // dataset) are shared by every dataset of the study, so that IDs are
    // unique study-wide; this dataset adds its own.
    TDatasetImpl(TStudyImpl* Owner, int Index, Utils::THashMap<int, int>& DatasetIndices,
                 Utils::THashMap<int, int>& VarDatasets);
    ~TDatasetImpl() override;

    int GetID() const { return MID; }
    int GetIndex() const { return MIndex; }
    int VarCount() const { return MVarCount; }
    int CaseCount() const { return MCaseCount; }
    bool ContainsVar(int ID) const;
    Dravono::TVariable& GetVar(int ID) const;
    Dravono::TVariable& GetVarAtIndex(int Index) const;
    // The variable at Index if it has been created, else null.
    const Dravono::TVariable* HeldVarAtIndex(int Index) const;
    // A new variable read from the record at Index, owned by the caller.
    std::unique_ptr<Dravono::TVariable> MakeVarAtIndex(int Index) const;
    const XML::TElement* GetFileDescriptionElement() const;
    const XML::TElement* GetExtendedInfoElement() const;

    // The file description, read from its block on first use (empty when the
    // dataset has none). A block that cannot be read raises EInvalidFile and
    // leaves nothing behind; the next call reads it again.
    Dravono::TFileDescription& GetFileDescription() const;
    // Copies of the extended dataset information, read from its block on
    // first use in the same way; the values are checked against this dataset
    // and the study.
    std::set<int> GetWeighting() const;
    int GetDefaultMapVar() const;
    std::vector<int> GetRelations() const;
    std::set<int> GetBaseKeys() const;
    std::set<int> GetExternalKeys() const;

    // Change notices: the file description's changed flag, then the study's
    // documentation flags.
    void FileDescriptionChanged() override;
    void DocumentationChanged();
    // A change of a variable other than of its documentation: marks the study modified.
    void Changed();

    // Services for the variables.
    TStudyImpl& GetStudy() const { return *MOwner; }
    bool IsReadOnly() const;
    Dravono::TDataset& GetHandle() const { return *MHandle; }
    void SetHandle(Dravono::TDataset* Handle) { MHandle = Handle; }
    int GetVarIndex(int ID) const;
    // Refuses two names that differ only in the case of ASCII letters; once
    // passed, for every thread, never again. A refusal is repeated by the
    // next lookup. Stoppable: each name is a step a request to stop ends
    // (only where the caller expects that, never from a lookup of the viewer).
    void CheckNames(bool stoppable = false) const;
    TVarRecord GetVarIndexRecord(int Index) const;
    // The extended information of a variable that stores none, shared by all
    // such variables for reading; a variable makes its own before a change.
    const TExtendedVarInfo& DefaultExtendedVarInfo() const;

private:
    struct TPartSlot {
        int BlockID = 0;
        const char* RootName = "";
        std::unique_ptr<XML::TElement> Element;
        bool Loaded = false;
    };

    void ReadVars(Utils::THashMap<int, int>& VarDatasets);
    // Keeps MVarIDTable for IDs that do not run one after the other.
    void IndexVarIDs(std::vector<std::pair<int, int>> IDs);
    void LoadVar(int Index) const;

    // The index of the variable ID, -1 for none.
    int FindVarIndex(int ID) const;
    const XML::TElement* LoadPart(TPartSlot& Slot) const;
    void LoadFileDescription() const;
    TExtendedDatasetInfo& ExtendedDatasetInfo() const;
    void LoadExtendedDatasetInfo() const;

    int MID = 0;
    int MIndex;
    TStudyImpl* MOwner;
    Dravono::TDataset* MHandle = nullptr;
    // The variable index in runs of RecordsPerRun records, each run one buffer.
    std::vector<std::unique_ptr<FileUtils::TDataBuffer>> MVarIndexRuns;
    int MVarCount = 0;
    int MVarRecordSize = 0;
    int MVarIndicesID = 0;
    mutable std::vector<std::unique_ptr<Dravono::TVariable>> MVars;
    // Made at open and never changed, so every thread may read it. Variables
    // numbered one after the other from MFirstVarID need no table: the index
    // is the distance from the first ID. Any other numbering is found by
    // halves in (ID, index) pairs sorted by ID, whatever IDs the file holds.
    std::vector<std::pair<int, int>> MVarIDTable;
    int MFirstVarID = 0;
    bool MConsecutiveIDs = true;
    mutable std::atomic<bool> MNamesChecked{false};
    mutable std::mutex MNamesCheck;
    int MCaseCapacity = 0;
    int MCaseCount = 0;
    mutable TPartSlot MFileDescription;
    mutable TPartSlot MExtendedInfo;
    mutable std::unique_ptr<Dravono::TFileDescription> MFileDescriptionPart;
    mutable bool MFileDescriptionChanged = false;
    mutable std::unique_ptr<TExtendedDatasetInfo> MExtendedDatasetInfo;
    std::unique_ptr<TExtendedVarInfo> MDefaultExtendedVarInfo;
};

} // namespace DravonoImpl
