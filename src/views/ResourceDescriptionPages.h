#pragma once

// Pages of a resource description, laid out by the tabs of
// resource-description template 0: the whole description after a link to the
// resource, or one tab; and the test that decides which tabs get a node.

#include "foundation/FileName.h"
#include "foundation/SafePointer.h"

#include <ostream>
#include <string>

namespace Dravono {
class TResourceDescription;
}

namespace ResDescTemplates {
class TTab;
class TTabGroup;
class TTemplateItemsDesc;
class TItemEditManager;
} // namespace ResDescTemplates

namespace Views {

using TResDescPointer = Memory::TSafePointer<Dravono::TResourceDescription>;

void GetResDescTabContent(std::ostream& out, TResDescPointer Description, const ResDescTemplates::TTab& Tab,
                          const ResDescTemplates::TTemplateItemsDesc& Catalogue,
                          const ResDescTemplates::TItemEditManager& Registry);
// The resource (a link to an existing file or to a web address, else its
// name as text), then every tab without tab names. A relative file name is
// looked for in the study file's folder.
std::string GetResDescAsHTML(const FileUtils::TFileName& StudyFileName, TResDescPointer Description,
                             const ResDescTemplates::TTabGroup& Group,
                             const ResDescTemplates::TTemplateItemsDesc& Catalogue,
                             const ResDescTemplates::TItemEditManager& Registry);
std::string GetResDescTabAsHTML(TResDescPointer Description, const ResDescTemplates::TTabGroup& Group, int TabIndex,
                                const ResDescTemplates::TTemplateItemsDesc& Catalogue,
                                const ResDescTemplates::TItemEditManager& Registry);
bool HasTabContent(TResDescPointer Description, const ResDescTemplates::TTab& Tab,
                   const ResDescTemplates::TItemEditManager& Registry);

} // namespace Views
