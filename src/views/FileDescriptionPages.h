#pragma once

// Pages of a dataset's file description, laid out by the file-description
// tabs of documentation template 0, and the test that decides which of those
// tabs get a node in the study tree.

#include "views/DocumentationPages.h"

namespace Templates {
class TTemplates;
}

namespace Views {

// The item lines of one tab, dataset-level fields of the dataset only.
void GetFileDescTabContent(std::ostream& out, TStudyPointer Study, int DatasetID, const Templates::TTab& Tab,
                           const Templates::TTemplateItemsDesc& Catalogue,
                           const Templates::TItemEditManager& Registry);
// All file-description tabs on one page, without tab names.
std::string GetFileDescAsHTML(TStudyPointer Study, int DatasetID, const Templates::TTemplates& Templates,
                              const Templates::TTemplateItemsDesc& Catalogue,
                              const Templates::TItemEditManager& Registry);
// The file-description tab at TabIndex.
std::string GetFileDescTabAsHTML(TStudyPointer Study, int DatasetID, int TabIndex,
                                 const Templates::TTemplates& Templates,
                                 const Templates::TTemplateItemsDesc& Catalogue,
                                 const Templates::TItemEditManager& Registry);
// True when some item of the tab has content for the dataset.
bool HasFileDescTabContent(TStudyPointer Study, int DatasetID, const Templates::TTab& Tab,
                           const Templates::TItemEditManager& Registry);

} // namespace Views
