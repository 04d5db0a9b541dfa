#pragma once

#include "foundation/SafePointer.h"

class QWidget;

namespace BufferedStatistics {
class TBufferedStatistics;
}
namespace Dravono {
class TExtResDef;
class TStudy;
}
namespace Utils {
class TMappedNode;
}

namespace Reader {

// The resource definition of the selected tree node (an external resource or
// one of its description tabs), or null: Export Dublin Core is enabled then.
const Dravono::TExtResDef* SelectedResource(const Utils::TMappedNode* selected);

// Export DDI: the whole study as a DDI document, its statistics taken from
// the reader's cache of the study (null computes them anew). Group definitions
// that no group uses are dropped from the study in memory first.
void ExportDDICommand(QWidget* parent, Memory::TSafePointer<Dravono::TStudy>& study,
                      BufferedStatistics::TBufferedStatistics* statistics);
// Export Dublin Core: the resource description of one definition.
void ExportDCCommand(QWidget* parent, const Dravono::TStudy& study, const Dravono::TExtResDef& resource);
// Export all to Dublin Core: the descriptions of every resource of the study.
void ExportAllDCCommand(QWidget* parent, const Dravono::TStudy& study);

} // namespace Reader
