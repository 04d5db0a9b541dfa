/*
 * Probes a file before a dataset is built on it: whether it can be opened, whether its lead-in
 * carries the tag and check number, and what the header says of state, version, compatibility and
 * type. Each header probe reads the header length from the lead-in and loads that many bytes from
 * offset 10, each time anew.
 */
#include "kvtstat/FileProbes.h"

#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "kvtstat/Codes.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/Format.h"

namespace KVTstat {

bool IsFileInUse(const FileUtils::TFileName& fileName, bool readOnly) {
    try {
        if (readOnly || FileUtils::IsFileReadOnly(fileName))
            return !FileUtils::CanOpenFile(fileName, FileUtils::READ, FileUtils::SHARE_READ);
        return !FileUtils::CanOpenFile(fileName, FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    } catch (const Exceptions::EException&) {
        // A file that vanished between the probes cannot be opened either.
        return true;
    }
}


bool IsKVTstatFile(FileUtils::TFile& file) {
    // Checked first so that the lead-in read below stays inside the file.
    if (file.GetSize() < Format::LeadInSize)
        return false;
    TDataBuffer leadIn(file, 0, Format::LeadInSize);
    if (leadIn.ReadString(Format::LeadInTagOffset, Format::TagLength) != Format::Tag)
        return false;
    return leadIn.Read_int32(Format::LeadInCheckOffset) == Format::CheckNumber;
}

std::unique_ptr<TDataBuffer> ReadHeaderBuffer(FileUtils::TFile& file) {
    TDataBuffer leadIn(file, 0, Format::LeadInSize);
    int length = leadIn.Read_uint16(Format::LeadInHeaderLengthOffset);
    TDataBuffer::CheckSize(length);
    return std::make_unique<TDataBuffer>(file, Format::HeaderPosition, length);
}

int ReadDatasetState(FileUtils::TFile& file) {
    // An unknown byte such as 7 reads as Updating, so the file is treated as possibly
    // inconsistent.
    int state = ReadHeaderBuffer(file)->Read_uint8(Format::HdrState);
    switch (state) {
    case Clean:
    case Modified:
    case ValuesModified:
    case DocumentationModified:
    case ValuesAndDocumentationModified:
        return state;
    default:
        return Updating;
    }
}

bool IsCompatibleVersion(FileUtils::TFile& file) {
    auto header = ReadHeaderBuffer(file);
    if (header->Read_int32(Format::HdrVersion) < Format::MinVersion)
        return false;
    // Type 4 keeps its compatibility version at offset 8 and the others keep it at 4; a version of
    // 200401 passes the test and 200402 fails it.
    if (header->Read_uint8(Format::HdrType) == Format::TypeByteWithOwnCompatibility)
        return header->Read_int32(Format::HdrCompatibilityType4) < Format::IncompatibleVersion;
    return header->Read_int32(Format::HdrCompatibility) < Format::IncompatibleVersion;
}

std::int32_t ReadDatasetVersion(FileUtils::TFile& file) {
    return ReadHeaderBuffer(file)->Read_int32(Format::HdrVersion);
}

int ReadDatasetType(FileUtils::TFile& file) {
    return CodeToDatasetType(ReadHeaderBuffer(file)->Read_uint8(Format::HdrType));
}

} // namespace KVTstat
