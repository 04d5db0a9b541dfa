/*
 * Throws the study's two exceptions, each tagged with its own name, and neither function returns.
 */
#include "study/Exceptions.h"

namespace Dravono {

void InvalidFile(const std::string& message) {
    throw EInvalidFile(EXCEPTION_INFO("InvalidFile", message));
}

void OutOfDiskSpace() {
    throw EOutOfDiskSpace(EXCEPTION_INFO("OutOfDiskSpace", "Out of disk space."));
}

} // namespace Dravono
