#pragma once

#include "foundation/Exceptions.h"

namespace DDI {

// The DDI document could not be written.
DECLARE_EXCEPTION(EDDIError);

} // namespace DDI
