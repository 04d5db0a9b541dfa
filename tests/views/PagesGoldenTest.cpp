// Every page kind built for fixture studies and compared with its golden
// page; all of them are then read by an independent HTML parser.
//
// To rewrite the golden pages after an intended change, run the tests with
// DRAVONO_UPDATE_GOLDEN=1 and review the difference.

#include "OpenedStudy.h"
#include "ResDescFixture.h"

#include "study/Dataset.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/resources/ExternalResources.h"
#include "study/variables/VarGroups.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Resources.h"
#include "studywriter/TemplatesDocument.h"
#include "views/DatasetPages.h"
#include "views/DocumentationPages.h"
#include "views/FileDescriptionPages.h"
#include "views/OtherMaterialsPages.h"
#include "views/ResourceDescriptionPages.h"
#include "views/VariablePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using namespace Views;

// The documented study; one label holds markup characters, a run of spaces, a
// line break and non-Latin text.
StudyWriter::TStudy MarkupStudy() {
    StudyWriter::TStudy study = DocumentedStudy();
    // One variable label mixes markup characters, a double space, a line break and multibyte text,
    // so the golden pages pin how each is escaped.
    study.Datasets[0].Variables[1]->Label = "Sex <m/f> & \"other\"  (\xC3\x86r\xC3\xB8 \xE6\x97\xA5\xE6\x9C\xAC)\nsecond line";
    return study;
}

// A variable of every kind, with the full documentation and the templates.
StudyWriter::TStudy KindsStudy() {
    StudyWriter::TStudy study = StudyWriter::VariableKindsStudy();
    // The full documentation and templates are added, so the weighted, fixed-string and date
    // variable pages get their documentation items.
    StudyWriter::AddFullDocumentation(study);
    StudyWriter::AddTemplates(study);
    return study;
}

// Builds pages from two studies, each opened in its own block. Its TOpenedStudy, temporary folder
// included, is therefore gone before the next is written. The map is keyed by file name, so both
// tests walk the pages in the same sorted order.
std::map<std::string, std::string> BuildPages() {
    std::map<std::string, std::string> pages;
    {
        TOpenedStudy opened(MarkupStudy());
        const auto& study = opened.Study;
        // The tab-group and tab pages use the study's first template. Tab index 0 selects the
        // first tab of a group.
        const Templates::TTemplate& templ = opened.Templates->Template(0);
        const auto& catalogue = *opened.Catalogue;
        const auto& registry = *opened.Registry;
        pages["document-description.html"] = GetTabGroupAsHTML(study, templ.DocDesc(), catalogue, registry);
        pages["study-description.html"] = GetTabGroupAsHTML(study, templ.StudyDesc(), catalogue, registry);
        pages["study-description-tab.html"] = GetTabAsHTML(study, templ.StudyDesc(), 0, catalogue, registry);
        pages["file-description.html"] = GetFileDescAsHTML(study, 1, *opened.Templates, catalogue, registry);
        pages["file-description-tab.html"] = GetFileDescTabAsHTML(study, 1, 0, *opened.Templates, catalogue, registry);
        pages["dataset.html"] = GetDatasetInfoAsHTML(study->GetDataset(1));
        pages["variable-group.html"] = GetVarGroupInfoAsHTML(*study->GetVarGroups().GetVarGroupDef(0));
        pages["variable-information.html"] = GetVarInfoAsHTML(study, 2);
        pages["variable-information-range.html"] = GetVarInfoAsHTML(study, 3);
        pages["variable-documentation.html"] = GetVarDocAsHTML(study, 2, *opened.Templates, catalogue, registry);
        pages["other-materials.html"] = GetOtherMaterialsAsHTML(study->GetOtherMaterials());
        pages["other-material.html"] = GetOtherMaterialAsHTML(study->GetOtherMaterials().Get(0));
        pages["other-study-materials.html"] =
            GetOtherStudyMaterialsAsHTML(study->GetStudyDescription().GetOtherStudyMaterials());

        // The resource pages use the group, catalogue and registry of TResDescSetup, not those of
        // the opened study.
        TResDescSetup resdesc;
        const Dravono::TExternalResources& resources = study->GetExternalResources();
        for (int i = 0; i < resources.ExtResDefCount(); ++i) {
            const Dravono::TExtResDef& def = *resources.GetExtResDef(i);
            // Page names come from each resource's label, so two resources with the same label
            // would write one page.
            std::string name = "resource-description-" + def.GetLabel().GetValue();
            pages[name + ".html"] = GetResDescAsHTML(study->GetFileName(), def.GetResourceDescription(),
                                                     resdesc.Group(), *resdesc.Catalogue, *resdesc.Registry);
            pages[name + "-tab.html"] = GetResDescTabAsHTML(def.GetResourceDescription(), resdesc.Group(), 0,
                                                            *resdesc.Catalogue, *resdesc.Registry);
        }
    }
    {
        TOpenedStudy opened(KindsStudy());
        const auto& study = opened.Study;
        pages["variable-information-weighted.html"] = GetVarInfoAsHTML(study, 1);
        pages["variable-information-fixed-string.html"] = GetVarInfoAsHTML(study, 4);
        pages["variable-information-date.html"] = GetVarInfoAsHTML(study, 6);
    }
    return pages;
}

std::string GoldenPath(const std::string& name) {
    return std::string(DRAVONO_SOURCE_DIR) + "/tests/views/golden/" + name;
}

TEST(GoldenPages, EveryPageKindMatchesItsGoldenPage) {
    // Any value of the variable turns on rewrite mode. Each golden page is then rewritten whole,
    // in binary so the bytes stay as built. The comparison is skipped.
    const bool update = std::getenv("DRAVONO_UPDATE_GOLDEN") != nullptr;
    for (const auto& [name, page] : BuildPages()) {
        if (update) {
            std::ofstream(GoldenPath(name), std::ios::binary | std::ios::trunc) << page;
            continue;
        }
        // The comparison is byte for byte, line endings included, and the message names the page
        // that differs.
        EXPECT_EQ(page, TTempFolder::Read(GoldenPath(name))) << name;
    }
}

TEST(GoldenPages, ParseAsHtmlWithAnIndependentParser) {
    TTempFolder folder;
    // The checker script is passed every built page at once, each written to the temporary folder
    // under its map name.
    std::string command = "python3 " + std::string(DRAVONO_SOURCE_DIR) + "/tests/views/html_check.py";
    for (const auto& [name, page] : BuildPages())
        command += " " + folder.Write(name, page);
    // Both output streams go to one file, which becomes the failure message when the checker exits
    // non-zero.
    command += " > " + folder.Path("faults.txt") + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << TTempFolder::Read(folder.Path("faults.txt"));

    // The checker itself finds an unclosed element and a raw "<" in text.
    std::string broken = "python3 " + std::string(DRAVONO_SOURCE_DIR) + "/tests/views/html_check.py " +
                         folder.Write("broken.html", "<font face=\"x\"><b>a < b</font>\n") + " > /dev/null";
    EXPECT_NE(std::system(broken.c_str()), 0);
}

} // namespace
