/*
 * Raisers for the module's general errors, each passing its function text and never returning.
 */
#include "kvtstat/Errors.h"

namespace KVTstat {

void InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EDatasetError, "InvalidOp", message);
}

void OutOfDiskSpace() {
    KVTSTAT_RAISE(EOutOfDiskSpace, "OutOfDiskSpace", "Out of disk space.");
}

} // namespace KVTstat
