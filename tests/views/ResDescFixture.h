/*
 * Supplies the page tests with one resource-description template, a study that carries it, and a
 * fixture that reads it. The template document has a single tab group whose three tabs the tests
 * address by index 0 to 2. TResDescSetup builds the item registry first, since its members are
 * initialised in declaration order and ReadTemplates dereferences Registry. The catalogue is read
 * from the build's binary folder, so it must be built before the tests run.
 */
#pragma once

// The resource-description templates the page tests lay their pages out with,
// and the registry and catalogue of the build.

#include "studywriter/Documentation.h"
#include "studywriter/Resources.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateIO.h"
#include "templates/resdesc/ResDescTemplateItemsDescIO.h"
#include "templates/resdesc/ResDescTemplates.h"

#include <memory>
#include <string>

// Titles_Title alone has no Label, so its heading has to be looked up in the catalogue.
inline const std::string ResDescTemplatesDocument = R"(<ResDescTemplates BackVersion="1.01"><Template Name="Pages"><Tabs><TabGroup>
  <Tab Name="Identification">
    <Item ID="Titles_Title"/>
    <Item ID="Titles_AlternativeTitles" Label="Alternative titles"/>
    <Item ID="Creators" Label="Creators"/>
    <Item ID="Languages" Label="Languages"/>
  </Tab>
  <Tab Name="Dates">
    <Item ID="ResDescDates_Dates" Label="Dates"/>
    <Item ID="ResDescDates_Created" Label="Created"/>
    <Item ID="ResDescDates_Valid" Label="Valid"/>
    <Item ID="Coverage_TemporalDateCapturePeriods" Label="Periods"/>
  </Tab>
  <Tab Name="About">
    <Item ID="Description_Abstract" Label="Abstract"/>
    <Item ID="Status" Label="Status"/>
  </Tab>
</TabGroup></Tabs></Template></ResDescTemplates>)";

// Resources, variable groups, two datasets and the full documentation, with
// the resource-description templates above.
inline StudyWriter::TStudy DocumentedStudy() {
    StudyWriter::TStudy study = StudyWriter::StudyWithResources();
    StudyWriter::AddFullDocumentation(study);
    // If no named data has this ID, nothing is replaced.
    for (auto& data : study.NamedData)
        if (data.ID == StudyWriter::ResDescTemplatesID)
            data.Data = ResDescTemplatesDocument;
    return study;
}

struct TResDescSetup {
    TResDescSetup()
        : Registry(ResDescTemplates::CreateItemEditManager()),
          Templates(ResDescTemplateIO::ReadTemplates(ResDescTemplatesDocument, *Registry)),
          Catalogue(ResDescTemplateItemsDescIO::ReadItemsDesc(FileUtils::TFileName(
              std::string(DRAVONO_BIN_DIR) + "/" + ResDescTemplateItemsDescIO::CatalogueName + "." +
              ResDescTemplateItemsDescIO::CatalogueExtension))) {}

    const ResDescTemplates::TTabGroup& Group() const { return Templates->Template(0).TabGroup(); }

    std::unique_ptr<ResDescTemplates::TItemEditManager> Registry;
    std::unique_ptr<ResDescTemplates::TTemplates> Templates;
    std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> Catalogue;
};
