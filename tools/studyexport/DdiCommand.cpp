#include "ddi/Generator.h"
#include "export/entry/StagedExport.h"
#include "export/staging/StagedOutput.h"
#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/ProgramIdentity.h"
#include "study/variables/VarGroups.h"
#include "studyexport/Commands.h"
#include "studyexport/StudyOpening.h"

#include <exception>

namespace StudyExport {

// Writes the study's DDI document as the reader's Export DDI command does,
// with the reader's name and version, after dropping the group definitions
// that no group uses. The document is written beside OUTPUT and takes its
// name only when complete: an existing OUTPUT is replaced, as the reader's
// command does after asking, and stays as it was on any failure.
int RunDdi(const TArguments& arguments) {
    if (arguments.size() != 2 || arguments[0].empty() || arguments[1].empty())
        return Usage();
    const std::string& output = arguments[0];
    const std::string refusal = DatasetIO::CheckOutputName(output);
    if (!refusal.empty())
        return Refuse(refusal);
    std::string message;
    std::unique_ptr<Dravono::TStudy> study = OpenStudy(arguments[1], message);
    if (!study)
        return Refuse(message);
    try {
        const FileUtils::TFileName target(output);
        // As the reader does before its export: groups no one uses are not written.
        study->GetVarGroups().RemoveUnreferencedVarGroupDefs();
        DDI::TParams params;
        params.ProgramName = Identity::ProgramDisplayName;
        params.ProgramVersion = Identity::ProgramVersion;
        params.Progress = study->GetProgress();
        // Each dataset's file is named with the extension the reader gives it.
        const DatasetIO::TStagedResult result =
            DatasetIO::WriteStaged(target, [&](const FileUtils::TFileName& staged, std::string&) {
                DDI::GenerateDDIDoc(*study, "KVTstat", params, staged);
                return true;
            });
        if (!result.Succeeded())
            return Refuse(result.Message);
        Warn(result.Warning);
    } catch (const std::exception& error) {
        return Refuse(FailureText(error, "write the DDI document"));
    }
    return 0;
}

} // namespace StudyExport
