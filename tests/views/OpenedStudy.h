#pragma once

// A written fixture study opened as the reader opens it, with its
// documentation templates, the field-description catalogue of the build and
// the field-accessor registry.

#include "foundation/SafePointer.h"
#include "foundation/TempFolder.h"
#include "study/Study.h"
#include "studywriter/StudyWriter.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateIO.h"
#include "templates/TemplateItemsDesc.h"
#include "templates/TemplateItemsDescIO.h"
#include "templates/Templates.h"

#include <memory>
#include <string>

class TOpenedStudy {
public:
    explicit TOpenedStudy(const StudyWriter::TStudy& written, const std::string& name = "study.Dravono")
        : MPath(MFolder.Path(name)), Registry(Templates::CreateItemEditManager()) {
        StudyWriter::Write(written, MPath);
        Owner.SetPointer(new Dravono::TStudy(FileUtils::TFileName(MPath), true));
        Study = Owner;
        Templates = TemplateIO::ReadStudyTemplates(*Study, *Registry);
        Catalogue = TemplateItemsDescIO::ReadItemsDesc(FileUtils::TFileName(
            std::string(DRAVONO_BIN_DIR) + "/" + TemplateItemsDescIO::CatalogueName + "." +
            TemplateItemsDescIO::CatalogueExtension));
    }

    // Replaces the study's templates by those of a templates document.
    void UseTemplates(const std::string& document) { Templates = TemplateIO::ReadTemplates(document, *Registry); }

    const std::string& Path() const { return MPath; }
    const std::string Folder() const { return MFolder.Path(""); }

private:
    TTempFolder MFolder;
    std::string MPath;

public:
    Memory::TSafePointer<Dravono::TStudy> Owner;
    // A non-owning copy, as the main window hands to the pages.
    Memory::TSafePointer<Dravono::TStudy> Study;
    std::unique_ptr<Templates::TItemEditManager> Registry;
    std::unique_ptr<Templates::TTemplates> Templates;
    std::unique_ptr<Templates::TTemplateItemsDesc> Catalogue;
};
