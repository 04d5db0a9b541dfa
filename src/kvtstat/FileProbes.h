#pragma once

#include <cstdint>
#include <memory>

namespace FileUtils {
class TFile;
class TFileName;
} // namespace FileUtils

// Probes that read a file's lead-in and header before a dataset is built on it.
// Each reads the file from its beginning and keeps nothing.
namespace KVTstat {

class TDataBuffer;

// True when the file cannot be opened as the dataset needs it: for reading
// with others allowed to read when ReadOnly is set or the file is read-only,
// else for reading and writing with no sharing. Never raises.
bool IsFileInUse(const FileUtils::TFileName& fileName, bool readOnly);

// At least 10 bytes, the tag "KVTS" and the check number.
bool IsKVTstatFile(FileUtils::TFile& file);
// The header, read with the length stored in the lead-in.
std::unique_ptr<TDataBuffer> ReadHeaderBuffer(FileUtils::TFile& file);
// The state byte; anything other than 0, 1, 3, 4 and 5 reads as 2.
int ReadDatasetState(FileUtils::TFile& file);
bool IsCompatibleVersion(FileUtils::TFile& file);
std::int32_t ReadDatasetVersion(FileUtils::TFile& file);
// The dataset type 1 to 5, or 0 for an unknown type byte.
int ReadDatasetType(FileUtils::TFile& file);

} // namespace KVTstat
