#pragma once

// Reading a study as the reader window does when it opens one, for every
// program that must refuse what the reader refuses before it writes anything.

#include "foundation/FileName.h"

#include <memory>

namespace Dravono {
class TStudy;
}
namespace ResDescTemplates {
class TItemEditManager;
class TTemplates;
}

namespace Templates {

class TItemEditManager;
class TTemplates;

// A study opened read-only with its documentation templates and its
// resource-description templates; null templates when the study carries none.
struct TReadStudy {
    TReadStudy();
    TReadStudy(TReadStudy&&) noexcept;
    TReadStudy& operator=(TReadStudy&&) noexcept;
    ~TReadStudy();

    std::unique_ptr<Dravono::TStudy> Study;
    std::unique_ptr<TTemplates> Templates;
    std::unique_ptr<ResDescTemplates::TTemplates> ResDescTemplates;
};

// Opens the study, reads its templates and loads what the study tree shows
// (documentation parts, variable names and labels, groups, resources and,
// with resource-description templates, the resource descriptions), so that a
// damaged block is found here. Raises what the study model and the templates
// readers raise. Reads no case.
TReadStudy ReadWholeStudy(const FileUtils::TFileName& file, const TItemEditManager& itemEditManager,
                          const ResDescTemplates::TItemEditManager& resDescItemEditManager);

// The same with the item registries of a program that shows no field; only
// the study is kept, and it holds none of the variables it checked: a
// program that walks them once does not keep every variable of a wide study.
TReadStudy ReadWholeStudy(const FileUtils::TFileName& file);

} // namespace Templates
