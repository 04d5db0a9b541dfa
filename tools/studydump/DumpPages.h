#pragma once

// study-dump --pages DIR: every page that the reader can show for a study,
// one HTML file per page, and index.json naming the tree node and the tab of
// each.

#include "foundation/FileName.h"

#include <string>

namespace StudyDump {

// Opens the study read-only and writes its pages into the folder, which is
// created when missing. The index is written last, so a folder without it
// was not written completely. Returns "" on success, else the error message;
// Warning says what a successful dump's clean-up left behind ("" for nothing).
std::string DumpPages(const FileUtils::TFileName& study, const std::string& folder, std::string& warning);

} // namespace StudyDump
