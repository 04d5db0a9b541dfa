#pragma once

#include "foundation/FileName.h"

namespace FileUtils {

// A file name with an empty name whose directory is the user's temporary
// folder: TMP, else TEMP, else TMPDIR, made absolute, else /tmp; never the
// current folder. An empty value, or one the file name refuses, counts as unset.
TFileName TempFolder();

} // namespace FileUtils
