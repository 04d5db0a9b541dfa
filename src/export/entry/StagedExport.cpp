/*
 * Runs an export's work against a staged name and turns what happens into a TStagedResult.
 * WriteStaged hands the work TStagedOutput's staged target, commits on success, then calls Remove
 * and adds what removal left behind through AddLeftBehind. The work's exceptions pass through
 * ReportableFailure, and its failure messages pass through NameFinalFiles.
 */
#include "export/entry/StagedExport.h"

#include "export/ExcInfo.h"
#include "export/staging/StagedOutput.h"
#include "foundation/Exceptions.h"
#include "foundation/StopRequest.h"

#include <stdexcept>

namespace DatasetIO {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // Searching again just past the inserted text keeps a replacement that itself contains From
    // from being matched over and over.
    for (std::string::size_type at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string ReportableFailure(std::exception_ptr failure) {
    try {
        // Rethrowing is how an exception_ptr's type is tested; a type that none of the catches
        // below names leaves this function still in flight.
        std::rethrow_exception(failure);
    } catch (const Exceptions::EException& error) {
        return error.what();
    } catch (const KVTstatExport::ExcInfo& error) {
        return error.GetMessage();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

std::string NameFinalFiles(const std::string& text, const FileUtils::TFileName& staged,
                           const FileUtils::TFileName& target) {
    const std::string stagedFolder = staged.GetDirectory();
    const std::string targetFolder = target.GetDirectory();
    if (stagedFolder.empty() || stagedFolder == targetFolder)
        return text;
    // Files in the staging folder first, then the folder itself.
    std::string named = ReplaceAll(text, stagedFolder, targetFolder);
    // The staging folder's path less its last character names the folder itself, which the first
    // pass did not match.
    return ReplaceAll(named, stagedFolder.substr(0, stagedFolder.size() - 1), FolderOf(target));
}

void TStagedResult::AddLeftBehind(const std::string& text) {
    if (text.empty())
        return;
    // Leftovers after a success go to a warning that opens with "The export is complete."; after a
    // failure they are appended to the message, with a space when it has text.
    std::string& told = Succeeded() ? Warning : Message;
    if (told.empty() && Succeeded())
        told = "The export is complete.";
    told += (told.empty() ? "" : " ") + text;
}

TStagedResult WriteStaged(const FileUtils::TFileName& target, const TStagedWork& work, const TExplainFailure& explain,
                          bool replace) {
    TStagedResult result;
    std::string leftBehind;
    try {
        TStagedOutput staged(target);
        bool written = false;
        try {
            written = work(staged.StagedTarget(), result.Message);
        } catch (...) {
            // An exception that ReportableFailure does not accept leaves WriteStaged from here,
            // and Written stays false.
            const std::string words = ReportableFailure(std::current_exception());
            result.Message = explain ? explain(words) : words;
        }
        if (written) {
            // A stop requested while the work ended leaves the user's files as they were.
            Shell::CheckStop();
            // The commit names the files where they stand, a kept old file too.
            result.Message = staged.Commit(replace);
            if (!result.Message.empty())
                result.Outcome = TStagedResult::PlaceFailed;
        } else {
            result.Outcome = TStagedResult::WriteFailed;
            // A work that told the user itself leaves Message empty, and it stays empty here.
            result.Message = NameFinalFiles(result.Message, staged.StagedTarget(), target);
        }
        leftBehind = staged.Remove();
    } catch (const EStagingError& error) {
        result.Outcome = TStagedResult::PlaceFailed;
        result.Message = error.what();
    }
    result.AddLeftBehind(leftBehind);
    return result;
}

} // namespace DatasetIO
