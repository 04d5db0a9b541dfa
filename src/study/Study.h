#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/DataBuffer.h"
#include "foundation/FileName.h"
#include "foundation/Progress.h"
#include "foundation/Shared.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FileUtils {
class TFile;
}

namespace XML {
class TElement;
}

namespace DravonoImpl {
class TStudyImpl;
}

namespace Dravono {

class TDataset;
class TDateVar;
class TDocumentDescription;
class TDynamicStringVar;
class TFixedStringVar;
class TNumericVar;
class TExternalResources;
class TOtherMaterials;
class TStudyDescription;
class TVarGroups;
class TVariable;

// The format version of study files that this reader writes and understands.
inline constexpr std::uint32_t StudyFormatVersion = 200401;

// The status byte of a study file as read (any stored value other than 0, 1, 3,
// 4 and 5 reads as INVALID).
enum TStudyStatus {
    STATUS_NOT_MODIFIED = 0,
    STATUS_MODIFIED = 1,
    STATUS_INVALID = 2,
    STATUS_MODIFIED_OTHER = 3,
    STATUS_DOCUMENTATION_MODIFIED = 4,
    STATUS_BOTH_MODIFIED = 5,
};

// The documentation parts that the study keeps in blocks of its own.
enum TStudyPart {
    PART_VAR_GROUPS,
    PART_EXTERNAL_RESOURCES,
    PART_DOCUMENT_DESCRIPTION,
    PART_STUDY_DESCRIPTION,
    PART_OTHER_MATERIALS,
};

// Checks of a file before it is opened as a study. The file-name forms open the
// file for reading with read sharing and close it again.
bool IsStudy(const FileUtils::TFileName& FileName);
bool IsStudy(FileUtils::TFile& File);
// Fails the program invariant when the file is not a study file.
void CheckStudy(const FileUtils::TFileName& FileName);
void CheckStudy(FileUtils::TFile& File);
// The status byte as read; INVALID also for a study header that cannot be read.
int GetStudyStatus(const FileUtils::TFileName& FileName);
int GetStudyStatus(FileUtils::TFile& File);
// True when this reader can read the file's format version.
bool CompatibleStudyVersion(const FileUtils::TFileName& FileName);
bool CompatibleStudyVersion(FileUtils::TFile& File);
// True when the file cannot be opened the way a study would open it.
bool IsStudyOpen(const FileUtils::TFileName& FileName, bool ReadOnly);
// The study header: its length from file offset 25, its bytes from offset 27.
// A length below 60 or a header past the end of the file is refused with
// EInvalidFile.
std::unique_ptr<FileUtils::TDataBuffer> ReadStudyHeader(FileUtils::TFile& File);
// The format version at study header offset 0.
std::uint32_t GetStudyVersion(FileUtils::TFile& File);

// An opened study file. Callers test the file with the functions above first;
// opening then reads the study header, the block address table and the dataset
// index, and everything else on first use. Refusals of the file's content are
// EInvalidFile exceptions.
class TStudy : public TCopyProtected {
public:
    // Studies are only read: ReadOnly false is refused with EInvalidFile
    // before the file is opened. Changes to the model are kept in memory; the
    // first one tries to write the status byte, which the read-only file
    // refuses.
    TStudy(const FileUtils::TFileName& FileName, bool ReadOnly);
    ~TStudy() override;

    int DatasetCount() const;
    // The dataset with that dataset ID.
    TDataset& GetDataset(int ID);
    const TDataset& GetDataset(int ID) const;
    TDataset& GetDatasetAtIndex(int Index);
    const TDataset& GetDatasetAtIndex(int Index) const;
    // The variable with that study-wide ID, from the first dataset that holds it.
    TVariable& GetVar(int ID);
    const TVariable& GetVar(int ID) const;
    // The same search, typed; the holding dataset refuses a variable of
    // another kind.
    TNumericVar& GetNumericVar(int ID);
    const TNumericVar& GetNumericVar(int ID) const;
    TFixedStringVar& GetFixedStringVar(int ID);
    const TFixedStringVar& GetFixedStringVar(int ID) const;
    TDynamicStringVar& GetDynamicStringVar(int ID);
    const TDynamicStringVar& GetDynamicStringVar(int ID) const;
    TDateVar& GetDateVar(int ID);
    const TDateVar& GetDateVar(int ID) const;

    // The root element of a documentation part's XML block, read on first use
    // and kept; null when the study stores no block for the part.
    const XML::TElement* GetPartElement(TStudyPart Part) const;
    // The variable groups and the external resources, read on first use.
    TVarGroups& GetVarGroups() const;
    TExternalResources& GetExternalResources() const;

    // The documentation parts kept in the study's own blocks, read on first
    // use (empty when the study has no block for a part). A block that cannot
    // be read raises EInvalidFile and leaves nothing behind; the next call
    // reads it again.
    TDocumentDescription& GetDocumentDescription() const;
    TStudyDescription& GetStudyDescription() const;
    TOtherMaterials& GetOtherMaterials() const;

    FileUtils::TFileName GetFileName() const;
    FileUtils::TFileName GetDisplayFileName() const;
    std::uint32_t GetVersion() const;

    // Named data blocks.
    bool HasProgramSpecificData(const std::string& ID, int ProgramVersion, int MinDataVersion) const;
    Memory::TShared<FileUtils::TDataBuffer> GetProgramSpecificData(const std::string& ID) const;
    // The size in bytes of a named data block; 0 when its record names no data
    // block (block ID 0 or less), whose data are empty.
    std::int64_t GetProgramSpecificDataSize(const std::string& ID) const;

    Memory::TShared<Progress::TProgress> GetProgress() const;

    DravonoImpl::TStudyImpl& GetImpl() const { return *MImpl; }

private:
    DravonoImpl::TStudyImpl* MImpl;
};

// The names of the two embedded templates documents.
inline const std::string EmbeddedTemplateID = "DRAVONO_PUBLISHER_EMBEDDED_TEMPLATE";
inline const std::string EmbeddedResDescTemplateID = "DRAVONO_PUBLISHER_EMBEDDED_RESDESC_TEMPLATE";

} // namespace Dravono
