#include "reader/LinkTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Reader {
namespace {

// Files the desktop would run rather than show.
bool RunsWhenOpened(const QFileInfo& file) {
    static const QStringList runnable = {
        "desktop", "sh",  "bash", "csh", "ksh", "zsh",  "fish", "py",  "pyc", "pl",  "rb",       "php",
        "js",      "jar", "exe",  "com", "bat", "cmd",  "msi",  "vbs", "ps1", "run", "appimage", "bin",
        "deb",     "rpm", "snap", "flatpakref", "lnk", "scr", "reg", "elf", "apk", "command", "tcl", "lua"};
    if (runnable.contains(file.suffix().toLower()))
        return true;
    if (file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser))
        return true;
    QFile content(file.absoluteFilePath());
    if (!content.open(QIODevice::ReadOnly))
        return true;
    return content.read(2) == "#!";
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
