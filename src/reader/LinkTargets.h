#pragma once

#include <QUrl>

#include <optional>
#include <string>

namespace Reader {

// The address to hand to the desktop for a link of a page, or nothing when it
// is not safe to open: only http, https, ftp and mailto addresses, and
// existing regular local files that are neither executable, nor scripts, nor
// desktop entries. A relative file name is taken from the study's folder.
std::optional<QUrl> SafeLinkTarget(const QUrl& target, const std::string& studyFolder);

} // namespace Reader
