#include "reader/StudyOpening.h"

#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "study/Dataset.h"
#include "study/OpenChecks.h"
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
#include "templates/resdesc/ResDescTemplateIO.h"
#include "templates/resdesc/ResDescTemplates.h"

#include <sys/stat.h>

namespace Reader {

bool CanOpenStudy(const FileUtils::TFileName& file, const std::string& caption, QWidget* parent) {
    TRACK("CanOpenStudy");
    std::string message = Dravono::CheckStudyBeforeOpening(file);
    if (message.empty())
        return true;
    Dialogs().ShowMessage(parent, TMessageKind::Error, message, caption);
    return false;
}

bool SameFile(const FileUtils::TFileName& a, const FileUtils::TFileName& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

TOpenedStudy::TOpenedStudy() = default;
TOpenedStudy::TOpenedStudy(TOpenedStudy&&) noexcept = default;
TOpenedStudy& TOpenedStudy::operator=(TOpenedStudy&&) noexcept = default;
TOpenedStudy::~TOpenedStudy() = default;

TOpenedStudy ReadStudy(const FileUtils::TFileName& file, const Templates::TItemEditManager& itemEditManager,
                       const ResDescTemplates::TItemEditManager& resDescItemEditManager) {
    TRACK("ReadStudy");
    TOpenedStudy opened;
    opened.Study = std::make_unique<Dravono::TStudy>(file, true);
    Dravono::TStudy& study = *opened.Study;
    opened.Templates = TemplateIO::ReadStudyTemplates(study, itemEditManager);
    opened.ResDescTemplates = ResDescTemplateIO::ReadStudyTemplates(study, resDescItemEditManager);

    study.GetDocumentDescription();
    study.GetStudyDescription();
    study.GetOtherMaterials();
    study.GetVarGroups();
    for (int d = 0; d < study.DatasetCount(); ++d) {
        Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        dataset.GetFileDescription();
        for (int v = 0; v < dataset.VarCount(); ++v) {
            const Dravono::TVariable& variable = dataset.GetVarAtIndex(v);
            variable.GetName();
            variable.GetLabel();
        }
    }
    Dravono::TExternalResources& resources = study.GetExternalResources();
    if (opened.ResDescTemplates)
        for (int r = 0; r < resources.ExtResDefCount(); ++r)
            resources.GetExtResDef(r)->GetResourceDescription();
    return opened;
}

} // namespace Reader
