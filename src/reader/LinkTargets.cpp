#include "reader/LinkTargets.h"

#include "views/ResourceLinks.h"

#include <QDir>
#include <QFileInfo>

namespace Reader {
namespace {

// Files the desktop would run rather than show: the rule the pages follow too.
bool RunsWhenOpened(const QFileInfo& file) {
    return !Views::IsSafeLocalFile(file.absoluteFilePath().toStdString());
}

} // namespace

std::optional<QUrl> SafeLinkTarget(const QUrl& target, const std::string& studyFolder) {
    if (!target.isValid() || target.isEmpty())
        return std::nullopt;
    const QString scheme = target.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "ftp")
        return target.host().isEmpty() ? std::nullopt : std::optional<QUrl>(target);
    if (scheme == "mailto")
        return target.path().isEmpty() ? std::nullopt : std::optional<QUrl>(target);
    QString path;
    if (scheme == "file" && target.isLocalFile())
        path = target.toLocalFile();
    else if (scheme.isEmpty() && target.host().isEmpty())
        path = target.path();
    else
        return std::nullopt; // any other scheme is not ours to hand on
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo file(QDir(QString::fromStdString(studyFolder)).absoluteFilePath(path));
    if (!file.exists() || !file.isFile() || RunsWhenOpened(file))
        return std::nullopt;
    return QUrl::fromLocalFile(file.canonicalFilePath());
}

} // namespace Reader
