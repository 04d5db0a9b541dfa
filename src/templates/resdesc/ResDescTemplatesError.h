#pragma once

#include "foundation/Exceptions.h"

namespace ResDescTemplates {

// Errors of the resource-description template model, its field-description
// catalogue and the field-editor registry.
DECLARE_EXCEPTION(ETemplatesError);

} // namespace ResDescTemplates
