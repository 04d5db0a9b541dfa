/*
 * Decides from a study file's fixed file header and study header whether the file may be opened,
 * and forwards every call on an opened TStudy to its TStudyImpl. The file header is the first 27
 * bytes: a name and a check number at offset 0, and the study header's length at offset 25. The
 * study header follows at offset 27. ReadableHeaderLength is the bounds check shared by the status
 * and version readers and by ReadStudyHeader, so none of them reads past the end of the file.
 */
#include "study/Study.h"

#include "foundation/DataBuffer.h"
#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "study/Exceptions.h"
#include "study/StudyImpl.h"

using namespace FileUtils;

namespace Dravono {
namespace {

// The bytes before the study header; the two-byte header length is its last two bytes, 25 and 26.
constexpr std::int64_t FileHeaderSize = 27;
constexpr std::uint32_t CheckNumber = 19762004;
// The last field the study reads, a uint32 at header offset 56, ends at byte 60, so a shorter
// header would leave it outside the header.
constexpr int MinStudyHeaderSize = 60;

// The study header's length when the whole header lies inside the file and is
// long enough for its fields; -1 otherwise.
int ReadableHeaderLength(TFile& File) {
    if (File.GetSize() < FileHeaderSize)
        return -1;
    int length = TDataBuffer(File, 25, 2).Read_uint16(0);
    // Example: a 100-byte file stating length 60 passes (27 + 60 = 87); length 80 would end at
    // byte 107 and is refused, and so is length 40.
    if (length < MinStudyHeaderSize || FileHeaderSize + length > File.GetSize())
        return -1;
    return length;
}

} // namespace

bool IsStudy(TFile& File) {
    TRACK("IsStudy");
    // A file shorter than the whole file header is refused, even though only its first 11 bytes
    // are compared.
    if (File.GetSize() < FileHeaderSize)
        return false;
    TDataBuffer header(File, 0, 11);
    // Both must match: seven name bytes at offset 0 and the uint32 check number at offset 7.
    return header.ReadCStr(0, 7) == "DRAVONO" && header.Read_uint32(7) == CheckNumber;
}

bool IsStudy(const TFileName& FileName) {
    TRACK_MSG("IsStudy", FileName.GetFullName());
    // Opening a missing file would create it; a folder, FIFO, socket or
    // device is no study and must not be opened.
    if (!IsRegularFile(FileName))
        return false;
    TFile file(FileName, READ, SHARE_READ);
    return IsStudy(file);
}

void CheckStudy(TFile& File) {
    INVARIANT(IsStudy(File), "The file \"" + File.GetFileName().GetFullName() + "\" is not a Dravono Study file.",
              "CheckStudy");
}

void CheckStudy(const TFileName& FileName) {
    INVARIANT(IsStudy(FileName), "The file \"" + FileName.GetFullName() + "\" is not a Dravono Study file.",
              "CheckStudy");
}

std::unique_ptr<TDataBuffer> ReadStudyHeader(TFile& File) {
    TRACK("ReadStudyHeader");
    int length = ReadableHeaderLength(File);
    if (length < 0)
        InvalidFile("The Study \"" + File.GetFileName().GetFullName() +
                    "\" is corrupt. The study header is too short or lies past the end of the file.");
    // The buffer starts at file offset 27 and is exactly as long as the file says, so header
    // offsets read later are relative to the study header.
    return std::make_unique<TDataBuffer>(File, FileHeaderSize, length);
}

// Reads through ReadStudyHeader, so a header that is short or past the end raises EInvalidFile
// instead of returning a version.
std::uint32_t GetStudyVersion(TFile& File) { return ReadStudyHeader(File)->Read_uint32(0); }

int GetStudyStatus(TFile& File) {
    TRACK("GetStudyStatus");
    if (ReadableHeaderLength(File) < 0)
        return STATUS_INVALID;
    // Study header offset 9 is the status byte, the same byte TStudyImpl::WriteStatus rewrites.
    int status = TDataBuffer(File, FileHeaderSize + 9, 1).Read_uint8(0);
    // Example: a stored 4 comes back as 4, while a stored 7 comes back as STATUS_INVALID, just as
    // a stored 2 does.
    return status == 2 || status > 5 ? STATUS_INVALID : status;
}

int GetStudyStatus(const TFileName& FileName) {
    TRACK_MSG("GetStudyStatus", FileName.GetFullName());
    CheckStudy(FileName);
    TFile file(FileName, READ, SHARE_READ);
    return GetStudyStatus(file);
}

bool CompatibleStudyVersion(TFile& File) {
    TRACK("CompatibleStudyVersion");
    if (ReadableHeaderLength(File) < 0)
        return false;
    // Nine bytes from header offset 0: the version at 0 must be at least this reader's, the uint32
    // at 4 at most this reader's, and the byte at 8 zero. With 200401 here, a file holding 200500
    // at 0 and 200401 at 4 passes, and one holding 200500 at 4 fails.
    TDataBuffer header(File, FileHeaderSize, 9);
    return header.Read_uint32(0) >= StudyFormatVersion && header.Read_uint8(8) == 0 &&
           header.Read_uint32(4) <= StudyFormatVersion;
}

bool CompatibleStudyVersion(const TFileName& FileName) {
    TRACK_MSG("CompatibleStudyVersion", FileName.GetFullName());
    CheckStudy(FileName);
    TFile file(FileName, READ, SHARE_READ);
    return CompatibleStudyVersion(file);
}

bool IsStudyOpen(const TFileName& FileName, bool ReadOnly) {
    TRACK_MSG("IsStudyOpen", FileName.GetFullName());
    // Nothing holds a name that is no regular file open: IsStudy refuses it.
    if (FileExists(FileName) && !IsRegularFile(FileName))
        return false;
    // A read-only test fails only when another holder denies read sharing. The writable test asks
    // for sole access, so any other open handle makes the study count as open.
    if (ReadOnly || IsFileReadOnly(FileName))
        return !CanOpenFile(FileName, READ, SHARE_READ);
    return !CanOpenFile(FileName, READ_WRITE, SHARE_NONE);
}

// --- the handle -------------------------------------------------------------------

TStudy::TStudy(const TFileName& FileName, bool ReadOnly) : MImpl(nullptr) {
    // MImpl is assigned only after TStudyImpl's constructor returns, so a refusal thrown there
    // leaves no impl behind for the destructor.
    MImpl = new DravonoImpl::TStudyImpl(this, FileName, ReadOnly);
}

TStudy::~TStudy() { delete MImpl; }

// Every accessor from here on forwards to the impl, which holds the file, the datasets and every
// part loaded on demand.
int TStudy::DatasetCount() const { return MImpl->DatasetCount(); }
TDataset& TStudy::GetDataset(int ID) { return MImpl->GetDataset(ID); }
const TDataset& TStudy::GetDataset(int ID) const { return MImpl->GetDataset(ID); }
TDataset& TStudy::GetDatasetAtIndex(int Index) { return MImpl->GetDatasetAtIndex(Index); }
const TDataset& TStudy::GetDatasetAtIndex(int Index) const { return MImpl->GetDatasetAtIndex(Index); }
TVariable& TStudy::GetVar(int ID) { return MImpl->GetVar(ID); }
const TVariable& TStudy::GetVar(int ID) const { return MImpl->GetVar(ID); }
TNumericVar& TStudy::GetNumericVar(int ID) { return MImpl->GetNumericVar(ID); }
const TNumericVar& TStudy::GetNumericVar(int ID) const { return MImpl->GetNumericVar(ID); }
TFixedStringVar& TStudy::GetFixedStringVar(int ID) { return MImpl->GetFixedStringVar(ID); }
const TFixedStringVar& TStudy::GetFixedStringVar(int ID) const { return MImpl->GetFixedStringVar(ID); }
TDynamicStringVar& TStudy::GetDynamicStringVar(int ID) { return MImpl->GetDynamicStringVar(ID); }
const TDynamicStringVar& TStudy::GetDynamicStringVar(int ID) const { return MImpl->GetDynamicStringVar(ID); }
TDateVar& TStudy::GetDateVar(int ID) { return MImpl->GetDateVar(ID); }
const TDateVar& TStudy::GetDateVar(int ID) const { return MImpl->GetDateVar(ID); }
const XML::TElement* TStudy::GetPartElement(TStudyPart Part) const { return MImpl->GetPartElement(Part); }
TVarGroups& TStudy::GetVarGroups() const { return MImpl->GetVarGroups(); }
TExternalResources& TStudy::GetExternalResources() const { return MImpl->GetExternalResources(); }
TDocumentDescription& TStudy::GetDocumentDescription() const { return MImpl->GetDocumentDescription(); }
TStudyDescription& TStudy::GetStudyDescription() const { return MImpl->GetStudyDescription(); }
TOtherMaterials& TStudy::GetOtherMaterials() const { return MImpl->GetOtherMaterials(); }
TFileName TStudy::GetFileName() const { return MImpl->GetFileName(); }
TFileName TStudy::GetDisplayFileName() const { return MImpl->GetDisplayFileName(); }
std::uint32_t TStudy::GetVersion() const { return MImpl->GetVersion(); }

bool TStudy::HasProgramSpecificData(const std::string& ID, int ProgramVersion, int MinDataVersion) const {
    return MImpl->HasProgramSpecificData(ID, ProgramVersion, MinDataVersion);
}

// The returned buffer covers the named block's bytes in the file; the impl refuses a name it does
// not know.
Memory::TShared<TDataBuffer> TStudy::GetProgramSpecificData(const std::string& ID) const {
    return MImpl->GetProgramSpecificData(ID);
}

std::int64_t TStudy::GetProgramSpecificDataSize(const std::string& ID) const {
    return MImpl->GetProgramSpecificDataSize(ID);
}

Memory::TShared<Progress::TProgress> TStudy::GetProgress() const { return MImpl->GetProgress(); }

} // namespace Dravono
