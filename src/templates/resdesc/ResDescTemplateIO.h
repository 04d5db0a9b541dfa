#pragma once

// Reads the resource-description templates document that a study carries in
// its named data block "DRAVONO_PUBLISHER_EMBEDDED_RESDESC_TEMPLATE" (root
// "ResDescTemplates", versions "1.00" and "1.01"). Each item's kind is the kind
// of the field editor registered under its ID; items of unknown IDs are
// dropped.

#include "foundation/Exceptions.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplates.h"

#include <memory>
#include <string>

namespace Dravono {
class TStudy;
}

namespace ResDescTemplateIO {

// Every format error of a templates document.
DECLARE_EXCEPTION(EParseError);

inline constexpr const char* CurrentVersion = "1.01";

// The caller owns the result. Raises EParseError, or
// ResDescTemplates::ETemplatesError for a template with an empty name.
std::unique_ptr<ResDescTemplates::TTemplates> ReadTemplates(const std::string& text,
                                                            const ResDescTemplates::TItemEditManager& registry);

// The templates of the study's named data block; null for a study without
// that block or whose block holds no text.
std::unique_ptr<ResDescTemplates::TTemplates> ReadStudyTemplates(const Dravono::TStudy& study,
                                                                 const ResDescTemplates::TItemEditManager& registry);

} // namespace ResDescTemplateIO
