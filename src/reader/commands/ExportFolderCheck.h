#pragma once

#include "foundation/FileName.h"

class QWidget;

namespace Reader {

// Before an export command remembers a folder or starts its export: when no
// file can be made in the target's folder (no such folder, no permission, a
// read-only file system), shows one message naming that folder, the same for
// every export command, and answers false.
bool CheckExportFolder(QWidget* parent, const FileUtils::TFileName& target);

// The caption of the messages of the export commands about their target.
inline constexpr const char* TargetFailedCaption = "Operation failed";

} // namespace Reader
