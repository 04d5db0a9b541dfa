#pragma once

#include "foundation/BlockManager.h"
#include "foundation/CopyProtected.h"
#include "foundation/DataBuffer.h"
#include "foundation/File.h"
#include "foundation/FileName.h"
#include "foundation/Progress.h"
#include "foundation/SeededHash.h"
#include "foundation/Shared.h"
#include "study/CollectionOwners.h"
#include "study/docs/PartOwners.h"
#include "study/Study.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace XML {
class TElement;
}

namespace Dravono {
class TDateVar;
class TDocumentDescription;
class TDynamicStringVar;
class TFixedStringVar;
class TNumericVar;
class TExternalResources;
class TOtherMaterials;
class TStudyDescription;
class TVarGroups;
} // namespace Dravono

namespace DravonoImpl {

class TAddressTable;

// The most text one XML block of a study may unpack to: 128 MiB, far beyond
// any real documentation, while the tree that it parses to still fits in
// memory many times over.
inline constexpr std::int64_t MaxXMLBlockText = std::int64_t(128) << 20;

// The opened study file and the owner of everything read from it.
class TStudyImpl : public TCopyProtected,
                   public AVarGroupsOwner,
                   public AExternalResourcesOwner,
                   public AStudyPartsOwner {
public:
    TStudyImpl(Dravono::TStudy* Owner, const FileUtils::TFileName& FileName, bool ReadOnly);
    ~TStudyImpl() override;

    int DatasetCount() const { return static_cast<int>(MDatasets.size()); }
    Dravono::TDataset& GetDataset(int ID) const;
    Dravono::TDataset& GetDatasetAtIndex(int Index) const;
    Dravono::TVariable& GetVar(int ID) const;
    // The typed forms: the dataset that holds the ID refuses another kind.
    Dravono::TNumericVar& GetNumericVar(int ID) const;
    Dravono::TFixedStringVar& GetFixedStringVar(int ID) const;
    Dravono::TDynamicStringVar& GetDynamicStringVar(int ID) const;
    Dravono::TDateVar& GetDateVar(int ID) const;

    const XML::TElement* GetPartElement(Dravono::TStudyPart Part) const;
    // The variable groups and external resources, read from their blocks on
    // first use (empty when the study has none). A read that fails leaves
    // nothing behind, and the next call reads again.
    Dravono::TVarGroups& GetVarGroups() const;
    Dravono::TExternalResources& GetExternalResources() const;
    void VarGroupsChanged() override;
    void ExternalResourcesChanged() override;

    // The documentation parts of the study's own blocks, read on first use.
    Dravono::TDocumentDescription& GetDocumentDescription() const;
    Dravono::TStudyDescription& GetStudyDescription() const;
    Dravono::TOtherMaterials& GetOtherMaterials() const;
    // Change notices of the documentation: the part's changed flag, then the
    // study's. Datasets send DocumentationChanged for their own documentation.
    // The first notice of each kind writes the study's status into the file
    // header, which a study opened read-only refuses with the file's error.
    void DocumentDescriptionChanged() override;
    void StudyDescriptionChanged() override;
    void OtherMaterialsChanged() override;
    void DocumentationChanged();
    // A change other than of the documentation.
    void Changed();
    bool IsModified() const { return MModified; }
    bool IsDocumentationModified() const { return MDocumentationModified; }

    FileUtils::TFileName GetFileName() const;
    FileUtils::TFileName GetDisplayFileName() const;
    std::uint32_t GetVersion() const { return MVersion; }

    bool HasProgramSpecificData(const std::string& ID, int ProgramVersion, int MinDataVersion) const;
    Memory::TShared<FileUtils::TDataBuffer> GetProgramSpecificData(const std::string& ID) const;
    std::int64_t GetProgramSpecificDataSize(const std::string& ID) const;

    Memory::TShared<Progress::TProgress> GetProgress() const { return MProgress; }

    // Services for the datasets and variables.
    FileUtils::TDataBuffer& GetDatasetIndexBuffer(int Index) const;
    // The record of a data block. IDs of 0 or less name no block and are
    // refused with EInvalidFile, as is an ID that the table does not hold.
    FileUtils::TBlockInfo GetBlockInfo(int ID) const;
    // Reads a compressed XML block; the caller owns the root element.
    std::unique_ptr<XML::TElement> ReadXMLBlock(int ID) const override;
    // Reads an XML block whose root element must be named RootName. A damaged
    // file is refused here with EInvalidFile; a part's own check of the name
    // is a broken precondition that would end the reader.
    std::unique_ptr<XML::TElement> ReadXMLPart(int ID, const std::string& RootName) const;
    FileUtils::TFile& GetFile() const { return *MFile; }
    bool IsReadOnly() const { return MReadOnly; }
    bool ContainsVar(int ID) const;
    bool ContainsDataset(int ID) const;
    int GetDatasetIndex(int ID) const;

private:
    // The first dataset in index order that holds the variable ID; the
    // invariant fails in Function's name when none does.
    Dravono::TDataset& DatasetHoldingVar(int ID, const char* Function) const;
    // The index of the dataset that holds the variable ID, -1 for none. The
    // names of the datasets up to that one (of all, for none) are checked on
    // the way, as a search through the datasets in index order would.
    int FindDatasetOfVar(int ID) const;
    // Checks the variable names of the datasets up to Index in index order;
    // each dataset only until it has passed.
    void CheckNamesThrough(int Index) const;
    struct TPartSlot {
        int BlockID = 0;
        const char* RootName = "";
        std::unique_ptr<XML::TElement> Element;
        bool Loaded = false;
    };

    void ReadDatasets();
    void WriteStatus();
    // A documentation part of the slot: read from its block, or new and empty
    // when the slot names no block.
    template <class THandle, class TImpl>
    std::unique_ptr<THandle> LoadDocumentationPart(const TPartSlot& Slot) const;
    void LoadDocumentDescription() const;
    void LoadStudyDescription() const;
    void LoadOtherMaterials() const;
    void ReadPSD() const;

    [[maybe_unused]] Dravono::TStudy* MOwner;
    std::uint32_t MVersion = 0;
    bool MReadOnly;
    FileUtils::TFileName MAlternativeFileName;
    std::unique_ptr<FileUtils::TFile> MFile;
    std::unique_ptr<FileUtils::TDataBuffer> MHeader;
    std::unique_ptr<TAddressTable> MAddressTable;
    Memory::TShared<Progress::TProgress> MProgress;
    int MDatasetRecordSize = 30;
    std::vector<std::unique_ptr<FileUtils::TDataBuffer>> MDatasetIndices;
    int MDatasetIndicesID = 0;
    std::vector<std::unique_ptr<Dravono::TDataset>> MDatasets;
    // Made while the datasets are read, so that every ID is checked to be
    // unique study-wide, and kept for the lookups; never changed after the
    // open, so every thread may read them.
    Utils::THashMap<int, int> MDatasetIndexByID;
    Utils::THashMap<int, int> MDatasetIndexByVarID; // empty for a single dataset
    // How many datasets, from the first, have had their names checked.
    mutable std::atomic<int> MNamesCheckedCount{0};
    mutable TPartSlot MParts[5];
    mutable std::unique_ptr<Dravono::TDocumentDescription> MDocumentDescription;
    mutable std::unique_ptr<Dravono::TStudyDescription> MStudyDescription;
    mutable std::unique_ptr<Dravono::TOtherMaterials> MOtherMaterials;
    // The changed flags of the three parts, and the study's own.
    mutable bool MPartChanged[5] = {};
    bool MModified = false;
    bool MDocumentationModified = false;
    mutable std::unique_ptr<Dravono::TVarGroups> MVarGroups;
    mutable std::unique_ptr<Dravono::TExternalResources> MExternalResources;
    int MExtendedStudyInfoID = 0;
    mutable std::vector<std::unique_ptr<FileUtils::TDataBuffer>> MPSDIndices;
    int MPSDIndicesID = 0;
    mutable std::map<std::string, int> MPSDIDTable;
    mutable bool MPSDLoaded = false;
};

} // namespace DravonoImpl
