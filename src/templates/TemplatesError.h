#pragma once

#include "foundation/Exceptions.h"

namespace Templates {

// Errors of the template model, the field-description catalogue and the
// field-accessor registry.
DECLARE_EXCEPTION(ETemplatesError);

} // namespace Templates
