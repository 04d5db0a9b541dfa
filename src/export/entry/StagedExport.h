#pragma once

// How every export puts its files in place and what it tells the user when it
// cannot: the work writes into a staging folder beside the target, its files
// replace the user's only once it succeeded, and any failure of the work or of
// the move becomes one message that names the user's files, never the
// staging folder.

#include "foundation/FileName.h"

#include <exception>
#include <functional>
#include <string>

namespace DatasetIO {

// What became of a staged export.
struct TStagedResult {
    enum TOutcome { Done, WriteFailed, PlaceFailed };
    TOutcome Outcome = Done;
    // For the user; empty on success, and when the work failed after telling
    // the user itself. A failure's message ends with what its clean-up left.
    std::string Message;
    // For a success whose clean-up left a file or folder behind: a warning
    // that says the export is complete and what is left, where and why.
    std::string Warning;

    bool Succeeded() const { return Outcome == Done; }
    // Adds what a clean-up could not remove (LeftBehindMessage), "" for
    // nothing: to the message of a failure, or to the warning of a success.
    void AddLeftBehind(const std::string& text);
};

// The work of an export: writes under the staged name. False when it failed;
// Message then says why (or stays empty when the user has been told).
using TStagedWork = std::function<bool(const FileUtils::TFileName& staged, std::string& message)>;
// Makes the message of an exception's words for the kind of export; without
// it the words are the message.
using TExplainFailure = std::function<std::string(const std::string& words)>;

// Runs Work for Target and moves its files into Target's folder (Replace
// false refuses a name that exists there). Every exception of the work that
// ReportableFailure accepts becomes a WriteFailed result with Explain(words);
// others pass on.
TStagedResult WriteStaged(const FileUtils::TFileName& target, const TStagedWork& work,
                          const TExplainFailure& explain = {}, bool replace = true);

// The words of an exception that ended an export's work and that the user is
// told of: the system's own exceptions (refused input, a file that cannot be
// written, a full disk), the export's ExcInfo and the standard library's
// runtime errors (streams, the system). Anything else is raised again: a
// logic error or an unknown exception is a programming error and stays a
// crash report, and memory and stop requests are answered further up.
std::string ReportableFailure(std::exception_ptr failure);

// Text with the staging folder of Staged named as the folder of Target, so
// that a message names the files where the user will look for them.
std::string NameFinalFiles(const std::string& text, const FileUtils::TFileName& staged,
                           const FileUtils::TFileName& target);

} // namespace DatasetIO
