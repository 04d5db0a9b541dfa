#pragma once

#include "platform/settings/IniText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Settings {

// What a settings file is on the disk, to know whether it changed since it was read.
struct TFileIdentity {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0;
    std::int64_t Size = 0, Modified = 0, Changed = 0;
    bool operator==(const TFileIdentity&) const = default;
};

struct TSettingsRead {
    TIniText Text;
    // "" when read, or when there is no file yet; else the failure, with the
    // file and its cause.
    std::string Error;
    TFileIdentity Identity;
};

// The same, shared: the text of a file read before is the one read then,
// as long as the file has not changed (its size, times or identity). Text is
// never null (empty when the file could not be read).
struct TSettingsView {
    std::shared_ptr<const TIniText> Text;
    std::string Error;
    TFileIdentity Identity;
};

// Settings files are small: a larger one is taken for something else.
inline constexpr std::int64_t MaximumSettingsBytes = 4 * 1024 * 1024;

// Reads the settings file without ever waiting for it: only a regular file
// of at most MaximumSettingsBytes that holds no NUL is read (as Qt's settings
// class reads it), and anything else (a folder, a FIFO or device, a link
// that leads nowhere, a file that cannot be opened) is refused at once with
// "The settings could not be read from "<file>": <cause>.".
TSettingsRead ReadSettingsFile(const std::string& file);
TSettingsView ReadSettingsView(const std::string& file);

// How a write of the settings file ended.
enum class TWriteStatus {
    Written,
    // The file is no longer the one read (Expected): nothing was replaced,
    // and the change is to be made again to what stands there now.
    ChangedMeanwhile,
    Failed,
};

struct TWriteOutcome {
    TWriteStatus Status = TWriteStatus::Written;
    // "The settings could not be saved to "<file>": <cause>." when Failed; else empty.
    std::string Error;
    // The file as it stands once written, when Written and nobody put
    // another in its place since; Exists is false otherwise.
    TFileIdentity Landed;
};

// Puts the bytes in place of the settings file as one step: a new file
// beside it, written and flushed to the disk, then renamed over the old one,
// whose access rights it keeps, unless the file's identity is no longer
// Expected. A file whose mode lets nobody write it is left as it is, whoever
// runs the program. Write is the number of the write (BeginWrite): the tries
// of one write share it, and a write given up on (AbandonWritesUnderWay)
// stays given up on in each. Take, when not 0, names the new file
// ("<file>.new-<take>-XXXXXX") for the writers that may give up on this one
// (RemoveNewFiles); a new file removed so before it is put in place is a
// file changed meanwhile, whether its rename finds no file or (NFS, where
// another client removed it) its write, flush or close fails with a stale
// handle.
TWriteOutcome WriteSettingsFile(const std::string& file, const std::string& bytes, const TFileIdentity& expected,
                                std::uint64_t write, std::uint32_t take = 0);
TWriteOutcome WriteSettingsFile(const std::string& file, const std::string& bytes, const TFileIdentity& expected);
// Remembers the text of the file as it was just written (Identity: the new
// file's), so that it is not read again while it stays so.
void KeepSettingsText(const std::string& file, const TFileIdentity& identity, std::shared_ptr<const TIniText> text);
std::uint64_t BeginWrite();

// Removes the new files that a writer given up on (a stopped process) made
// beside the settings file under its take, so that it never puts its older
// copy in place of what others write meanwhile: once it goes on, it makes
// its change again to what stands there then.
void RemoveNewFiles(const std::string& file, std::uint32_t take);

// Gives up on the writes under way, for a program about to end: their new
// files are removed (or never made) and put in place nowhere. It waits a
// little for a write that is putting its file in place: the answer says
// whether the write numbered Write landed before (Landed), or else whether
// nothing lands anymore (Abandoned) or a file may still land (Unknown).
enum class TAbandonResult { Abandoned, Landed, Unknown };
TAbandonResult AbandonWritesUnderWay(std::uint64_t write = 0);

// Lets a test make the writes of settings files slow or fail: called before
// each step ("write", "fsync", "close", "rename") with the file; a non-zero answer
// fails the step with that error number.
void SetSettingsWriteHook(std::function<int(const char* step, const std::string& file)> hook);

} // namespace Settings
