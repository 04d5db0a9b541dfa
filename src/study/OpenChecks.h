#pragma once

#include <string>

namespace FileUtils {
class TFileName;
}

namespace Dravono {

// The checks a study passes before the reader opens it, in their order: it
// exists, is not in use, is a study, is not marked corrupted, and has a
// version this program reads. Returns the message of the first check that
// fails, or "" when the study may be opened.
std::string CheckStudyBeforeOpening(const FileUtils::TFileName& file);

} // namespace Dravono
