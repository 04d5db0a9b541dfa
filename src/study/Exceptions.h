#pragma once

#include "foundation/Exceptions.h"

#include <string>

namespace Dravono {

// A study file that breaks the layout or the model's rules.
DECLARE_EXCEPTION(EInvalidFile);
// A write of the study failed for want of room.
DECLARE_EXCEPTION(EOutOfDiskSpace);

// Raise the two exceptions with the error record of the study model.
[[noreturn]] void InvalidFile(const std::string& message);
[[noreturn]] void OutOfDiskSpace();

} // namespace Dravono
