/*
 * Opens a study and touches each part the reader window shows, so that a damaged block raises
 * while opening rather than later. ReadStudy does the work for both overloads: it reads both
 * template sets, then walks the documentation parts, the datasets with their variables' names and
 * labels, and the external resources. The overload without registries makes its own, keeps no
 * variables and drops the templates before those registries end.
 */
#include "templates/StudyReading.h"

#include "foundation/Tracker.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/FileDescription.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/resources/ExternalResources.h"
#include "study/variables/VarGroups.h"
#include "study/variables/Variable.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateIO.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateIO.h"
#include "templates/resdesc/ResDescTemplates.h"

namespace Templates {

TReadStudy::TReadStudy() = default;
TReadStudy::TReadStudy(TReadStudy&&) noexcept = default;
TReadStudy& TReadStudy::operator=(TReadStudy&&) noexcept = default;
TReadStudy::~TReadStudy() = default;

namespace {

// KeepVariables: the study holds every variable afterwards, as the reader's
// tree shows them all; otherwise each is read, checked and let go, and is
// made again when asked for.
TReadStudy ReadStudy(const FileUtils::TFileName& file, const TItemEditManager& itemEditManager,
                     const ResDescTemplates::TItemEditManager& resDescItemEditManager, bool keepVariables) {
    TRACK("ReadWholeStudy");
    TReadStudy opened;
    opened.Study = std::make_unique<Dravono::TStudy>(file, true);
    Dravono::TStudy& study = *opened.Study;
    opened.Templates = TemplateIO::ReadStudyTemplates(study, itemEditManager);
    opened.ResDescTemplates = ResDescTemplateIO::ReadStudyTemplates(study, resDescItemEditManager);

    // These calls are made only for the loading they cause; their results are not used.
    study.GetDocumentDescription();
    study.GetStudyDescription();
    study.GetOtherMaterials();
    study.GetVarGroups();
    for (int d = 0; d < study.DatasetCount(); ++d) {
        Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        dataset.GetFileDescription();
        for (int v = 0; v < dataset.VarCount(); ++v) {
            // A kept variable is made and held here; the use then lends it.
            if (keepVariables)
                dataset.GetVarAtIndex(v);
            // Without keepVariables, the loop only makes this use, which ends with each pass.
            const Dravono::TVarInUse variable = dataset.UseVarAtIndex(v);
            variable->GetName();
            // GetLabel loads the label block, so an unreadable label raises here.
            variable->GetLabel();
        }
    }
    Dravono::TExternalResources& resources = study.GetExternalResources();
    // Resource descriptions are loaded only when the study has resource-description templates.
    if (opened.ResDescTemplates)
        for (int r = 0; r < resources.ExtResDefCount(); ++r)
            resources.GetExtResDef(r)->GetResourceDescription();
    return opened;
}

} // namespace

TReadStudy ReadWholeStudy(const FileUtils::TFileName& file, const TItemEditManager& itemEditManager,
                          const ResDescTemplates::TItemEditManager& resDescItemEditManager) {
    return ReadStudy(file, itemEditManager, resDescItemEditManager, true);
}

TReadStudy ReadWholeStudy(const FileUtils::TFileName& file) {
    const std::unique_ptr<TItemEditManager> items(CreateItemEditManager());
    const std::unique_ptr<ResDescTemplates::TItemEditManager> resDescItems(ResDescTemplates::CreateItemEditManager());
    // A program that shows no field does not need every variable held, so keepVariables is false.
    TReadStudy opened = ReadStudy(file, *items, *resDescItems, false);
    // The templates may point into the registries, which end here.
    opened.Templates.reset();
    opened.ResDescTemplates.reset();
    return opened;
}

} // namespace Templates
