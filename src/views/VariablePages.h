#pragma once

// The Information and Documentation pages of one variable: its technical
// description from the study model, and its documentation laid out by the
// variable tabs of documentation template 0.

#include "views/DocumentationPages.h"

namespace Templates {
class TTemplates;
}

namespace Views {

std::string GetVarInfoAsHTML(TStudyPointer Study, int VarID);
std::string GetVarDocAsHTML(TStudyPointer Study, int VarID, const Templates::TTemplates& Templates,
                            const Templates::TTemplateItemsDesc& Catalogue,
                            const Templates::TItemEditManager& Registry);

} // namespace Views
