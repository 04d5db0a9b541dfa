#pragma once

// Pages of the document-description and study-description tabs, laid out by
// the study's documentation template (always template 0), and the test that
// decides which tabs get a node in the study tree.

#include "foundation/SafePointer.h"

#include <ostream>
#include <string>

namespace Dravono {
class TStudy;
}

namespace Templates {
class TTab;
class TTabGroup;
class TTemplateItemsDesc;
class TItemEditManager;
} // namespace Templates

namespace Views {

using TStudyPointer = Memory::TSafePointer<Dravono::TStudy>;

// The item lines of one tab, study-level fields only.
void GetTabContent(std::ostream& out, TStudyPointer Study, const Templates::TTab& Tab,
                   const Templates::TTemplateItemsDesc& Catalogue, const Templates::TItemEditManager& Registry);
// All tabs of the group on one page, without tab names.
std::string GetTabGroupAsHTML(TStudyPointer Study, const Templates::TTabGroup& Group,
                              const Templates::TTemplateItemsDesc& Catalogue,
                              const Templates::TItemEditManager& Registry);
// The tab at TabIndex of the group.
std::string GetTabAsHTML(TStudyPointer Study, const Templates::TTabGroup& Group, int TabIndex,
                         const Templates::TTemplateItemsDesc& Catalogue, const Templates::TItemEditManager& Registry);
// True when some item of the tab has content.
bool HasTabContent(TStudyPointer Study, const Templates::TTab& Tab, const Templates::TItemEditManager& Registry);

} // namespace Views
