#pragma once

#include "foundation/SafePointer.h"

namespace Dravono {
class TStudy;
}
namespace Templates {
class TTemplates;
class TTemplateItemsDesc;
class TItemEditManager;
} // namespace Templates
namespace BufferedStatistics {
class TBufferedStatistics;
}

namespace Reader {

// What the data grid and the variable information panel read from the main
// window: the open study (a non-owning copy; empty when none is open), its
// documentation templates (null when the study has none), the catalogue,
// the field-accessor registry and the statistics cache. None is owned.
struct TDataViewSources {
    Memory::TSafePointer<Dravono::TStudy> Study;
    const Templates::TTemplates* Templates = nullptr;
    const Templates::TTemplateItemsDesc* Catalogue = nullptr;
    const Templates::TItemEditManager* Registry = nullptr;
    BufferedStatistics::TBufferedStatistics* Statistics = nullptr;
};

} // namespace Reader
