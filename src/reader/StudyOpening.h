#pragma once

// What the main window needs to open a study: the checks a file must pass
// before the open study is given up. The study itself is read by
// Templates::ReadWholeStudy, on a worker thread.

#include "foundation/FileName.h"

#include <string>

class QWidget;

namespace Reader {

// The caption of every message of opening a study.
inline constexpr const char* OpenStudyCaption = "Open Study";

// Runs the five checks (exists, not in use, a study, not corrupted, a version
// this reader reads) in this order; the first that fails shows its message
// under the caption and answers false.
bool CanOpenStudy(const FileUtils::TFileName& file, const std::string& caption, QWidget* parent);

// True when both names lead to the same file (same device and inode); names
// that differ only in letter case are different files on this platform.
bool SameFile(const FileUtils::TFileName& a, const FileUtils::TFileName& b);

} // namespace Reader
