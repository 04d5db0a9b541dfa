// study-export --dublin-core OUTPUT STUDY [RESOURCE]
//
// Writes the resource descriptions of the study's external resources as
// Dublin Core RDF/XML: all of them, or the one resource named by RESOURCE,
// which is the label of its definition (as the study tree shows it) or its
// number in definition order, from 1. An existing OUTPUT is replaced, as the
// reader's command does after asking, but only by a complete document.

#include "dublincore/DublinCoreExport.h"
#include "export/entry/StagedExport.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/TypeConversion.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ResourceDescription.h"
#include "studyexport/Commands.h"
#include "studyexport/StudyOpening.h"

#include <exception>
#include <memory>
#include <string>

namespace StudyExport {

namespace {

// The definition that the argument names, or null.
const Dravono::TExtResDef* FindResource(const Dravono::TExternalResources& resources, const std::string& name) {
    for (int i = 0; i < resources.ExtResDefCount(); ++i)
        if (resources.GetExtResDef(i)->GetLabel().GetValue() == name)
            return resources.GetExtResDef(i);
    int number = 0;
    if (TypeConversion::TryFromString(name, number) && number >= 1 && number <= resources.ExtResDefCount())
        return resources.GetExtResDef(number - 1);
    return nullptr;
}

} // namespace

int RunDublinCore(const TArguments& arguments) {
    if (arguments.size() < 2 || arguments.size() > 3)
        return Usage();
    const std::string refusal = DatasetIO::CheckOutputName(arguments[0]);
    if (!refusal.empty())
        return Refuse(refusal);
    try {
        const FileUtils::TFileName output(arguments[0]);
        std::string refusal;
        const std::unique_ptr<Dravono::TStudy> opened = OpenStudy(arguments[1], refusal);
        if (!opened)
            return Refuse(refusal);
        const Dravono::TStudy& study = *opened;
        const Dravono::TExtResDef* resource = nullptr;
        if (arguments.size() == 3) {
            resource = FindResource(study.GetExternalResources(), arguments[2]);
            if (!resource)
                return Refuse("The study has no external resource \"" + arguments[2] + "\".");
        }
        // Written beside OUTPUT; it replaces OUTPUT only once it is complete.
        const DatasetIO::TStagedResult result =
            DatasetIO::WriteStaged(output, [&](const FileUtils::TFileName& staged, std::string&) {
                if (resource)
                    DublinCore::ExportDublinCore(resource->GetResourceDescription(), staged,
                                                 DublinCore::StudyFolder(study));
                else
                    ExportDublinCore(study, staged);
                return true;
            });
        if (!result.Succeeded())
            return Refuse(result.Message);
        Warn(result.Warning);
        return 0;
    } catch (const std::exception& error) {
        return Refuse(FailureText(error, "write the Dublin Core document"));
    }
}

} // namespace StudyExport
