#include "platform/settings/Registry.h"

#include "foundation/FileUtils.h"
#include "platform/settings/RegistryKey.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {
namespace {

struct TKeyPath {
    QString FileName;
    QString Group;      // nested groups joined by "/", empty for the application's root
    std::string Normal; // the key path in normal form
};

std::vector<std::string> Segments(const std::string& normalKey) {
    std::vector<std::string> segments;
    std::string current;
    for (char c : normalKey) {
        if (c == '\\') {
            segments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return segments;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// Maps a key path in normal form onto its settings file and group; false when it
// names no application or holds a segment that cannot be a group name.
bool Map(const std::string& normalKey, TKeyPath& path) {
    std::vector<std::string> segments = Segments(normalKey);
    if (segments.size() < 3 || !EqualsIgnoringCase(segments[0], "Software"))
        return false;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return false;
    for (const std::string& segment : segments)
        if (segment.find('/') != std::string::npos)
            return false;
    path.FileName = folder + "/" + QString::fromUtf8(segments[1]) + "/" + QString::fromUtf8(segments[2]) + ".ini";
    QStringList groups;
    for (std::size_t i = 3; i < segments.size(); ++i)
        groups << QString::fromUtf8(segments[i]);
    path.Group = groups.join('/');
    path.Normal = normalKey;
    return true;
}

bool ValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

bool IsInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Only an optional sign and decimal digits make an integer text.
std::optional<int> ParseInteger(const QString& text) {
    QString trimmed = text.trimmed();
    int start = trimmed.startsWith('-') || trimmed.startsWith('+') ? 1 : 0;
    if (trimmed.size() == start)
        return std::nullopt;
    for (int i = start; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return std::nullopt;
    bool ok = false;
    int value = trimmed.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A whole number that fits an int, true as 1 and false as 0, or an integer text.
std::optional<int> IntegerValue(const QVariant& value) {
    if (IsInteger(value)) {
        bool ok = false;
        qlonglong number = value.toLongLong(&ok);
        if (ok && number >= INT_MIN && number <= INT_MAX)
            return static_cast<int>(number);
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString)
        return ParseInteger(value.toString());
    return std::nullopt;
}

// The first error that writing the settings file meets now, found by doing
// what writing it takes: a folder for it, the file opened for writing, and a
// new file beside it with room for the settings (Qt writes a new copy and a
// lock file there). 0 when every step works.
int WriteError(const std::string& file) {
    const std::string folder = file.substr(0, file.rfind('/'));
    struct stat info;
    // The folder, or the first of its parents that cannot be made.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::stat(part.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return errno;
            // A missing folder is made unless its parent refuses.
            const std::string parent = part.substr(0, part.rfind('/'));
            return ::access(parent.empty() ? "/" : parent.c_str(), W_OK | X_OK) != 0 ? errno : ENOENT;
        }
        if (!S_ISDIR(info.st_mode))
            return ENOTDIR;
        if (end == std::string::npos)
            break;
    }
    const int existing = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return errno;
    if (existing >= 0)
        ::close(existing);
    std::string probe = file + ".XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return errno;
    const off_t room = (::stat(file.c_str(), &info) == 0 ? info.st_size : 0) + 4096;
    const int error = ::posix_fallocate(fd, 0, room);
    ::close(fd);
    ::unlink(probe.c_str());
    return error == EOPNOTSUPP || error == EINVAL ? 0 : error;
}

// "The settings could not be saved to "<file>": <cause>."
std::string SaveFailure(const QString& fileName) {
    const std::string file = fileName.toStdString();
    const int error = WriteError(file);
    return "The settings could not be saved to \"" + file + "\"" +
           (error != 0 ? ": " + FileUtils::WriteFailureCause(error) : std::string()) + ".";
}

} // namespace

std::string SettingsFileName(const std::string& keyPath) {
    TKeyPath path;
    return Map(ValidateKey(keyPath), path) ? path.FileName.toStdString() : std::string();
}

struct TRegistry::TRegistryImpl {
    std::unique_ptr<QSettings> Settings;
    TKeyPath Current;

    std::string Resolve(const std::string& key) const {
        if (!Settings || (!key.empty() && key[0] == '\\'))
            return ValidateKey(key);
        return ValidateKey(Current.Normal + key);
    }

    QVariant Value(const std::string& name) const {
        if (!Settings || !ValidName(name))
            return QVariant();
        return Settings->value(QString::fromUtf8(name));
    }

    void Write(const std::string& name, const QVariant& value) {
        if (!Settings)
            throw ESettingsError(EXCEPTION_INFO("Settings::TRegistry::Write", "No settings key is open."));
        if (!ValidName(name))
            throw ESettingsError(
                EXCEPTION_INFO("Settings::TRegistry::Write", "The value name '" + name + "' is not allowed."));
        Settings->setValue(QString::fromUtf8(name), value);
    }
};

TRegistry::TRegistry() : MImpl(std::make_unique<TRegistryImpl>()) {}

TRegistry::~TRegistry() {
    if (MImpl->Settings)
        MImpl->Settings->sync();
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    TKeyPath path;
    if (key.empty() || !Map(MImpl->Resolve(key), path))
        return false;
    auto settings = std::make_unique<QSettings>(path.FileName, QSettings::IniFormat);
    if (!path.Group.isEmpty())
        settings->beginGroup(path.Group);
    if (!canCreate && settings->allKeys().isEmpty())
        return false;
    if (MImpl->Settings)
        MImpl->Settings->sync();
    MImpl->Settings = std::move(settings);
    MImpl->Current = path;
    return true;
}

void TRegistry::CloseKey() {
    if (!MImpl->Settings)
        return;
    std::unique_ptr<QSettings> settings = std::move(MImpl->Settings);
    MImpl->Current = TKeyPath();
    settings->sync();
    if (settings->status() == QSettings::AccessError)
        throw ESettingsError(EXCEPTION_INFO("Settings::TRegistry::CloseKey", SaveFailure(settings->fileName())));
}

bool TRegistry::HasCurrentKey() const { return MImpl->Settings != nullptr; }

std::string TRegistry::GetCurrentPath() const { return MImpl->Current.Normal; }

bool TRegistry::KeyExists(const std::string& key) const {
    TKeyPath path;
    if (key.empty() || !Map(MImpl->Resolve(key), path))
        return false;
    QSettings settings(path.FileName, QSettings::IniFormat);
    if (!path.Group.isEmpty())
        settings.beginGroup(path.Group);
    return !settings.allKeys().isEmpty();
}

bool TRegistry::ValueExists(const std::string& name) const {
    return MImpl->Settings && ValidName(name) && MImpl->Settings->contains(QString::fromUtf8(name));
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    if (MImpl->Settings)
        for (const QString& name : MImpl->Settings->childKeys())
            names.push_back(name.toStdString());
    return names;
}

std::optional<int> TRegistry::ReadInteger(const std::string& name) const { return IntegerValue(MImpl->Value(name)); }

std::optional<bool> TRegistry::ReadBool(const std::string& name) const {
    QVariant value = MImpl->Value(name);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        if (text.compare("true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare("false", Qt::CaseInsensitive) == 0)
            return false;
    }
    std::optional<int> number = IntegerValue(value);
    if (number)
        return *number != 0;
    return std::nullopt;
}

std::optional<std::string> TRegistry::ReadString(const std::string& name) const {
    QVariant value = MImpl->Value(name);
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    if (IsInteger(value))
        return value.toString().toStdString();
    return std::nullopt;
}

void TRegistry::WriteInteger(const std::string& name, int value) { MImpl->Write(name, value); }

void TRegistry::WriteBool(const std::string& name, bool value) { MImpl->Write(name, value ? 1 : 0); }

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    MImpl->Write(name, QString::fromUtf8(value));
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (!ValueExists(name))
        return false;
    MImpl->Settings->remove(QString::fromUtf8(name));
    return true;
}

} // namespace Settings
