/*
 * Maps registry-style key paths onto per-application INI files and groups, and gives TRegistry its
 * read and write operations over them. A path is first put in normal form by ValidateKey, then Map
 * splits it into segments: the second and third name the file, and the rest name the group.
 * Opening a key reads a view of the file with this process's waiting changes replayed on it, and
 * reads answer from that view. Writes change the view at once and queue the same edits, which
 * Commit hands to SubmitChange when the key closes, another key opens or the registry is
 * destroyed.
 */
#include "platform/settings/Registry.h"

#include "platform/settings/IniText.h"
#include "platform/settings/RegistryKey.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsWriter.h"

#include <QStandardPaths>
#include <QString>

namespace Settings {
namespace {

struct TKeyPath {
    std::string FileName;
    std::string Group;  // nested groups joined by "/", empty for the application's top
    std::string Normal; // the key path in normal form
};

// Relies on the normal form, where every segment ends in a backslash: text after the last
// backslash is not kept, so "a\b" gives only "a".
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
    // A path needs "Software" in any case plus an organisation and an application, so
    // "Software\Acme\" with two segments is refused.
    if (segments.size() < 3 || !EqualsIgnoringCase(segments[0], "Software"))
        return false;
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    if (folder.empty())
        return false;
    // A slash inside a segment would reach into another folder or group, so the whole path is
    // refused.
    for (const std::string& segment : segments)
        if (segment.find('/') != std::string::npos)
            return false;
    // For "Software\Acme\Tool\a\b\" this gives "<config>/Acme/Tool.ini" and group "a/b"; with only
    // three segments the group stays empty.
    path.FileName = folder + "/" + segments[1] + "/" + segments[2] + ".ini";
    path.Group.clear();
    for (std::size_t i = 3; i < segments.size(); ++i)
        path.Group += (i > 3 ? "/" : "") + segments[i];
    path.Normal = normalKey;
    return true;
}

// A slash would let a value name reach into a nested group through KeyOf, and a backslash is the
// key separator.
bool ValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// Only an optional sign and decimal digits make an integer text.
std::optional<int> ParseInteger(const std::string& text) {
    QString trimmed = QString::fromStdString(text).trimmed();
    int start = trimmed.startsWith('-') || trimmed.startsWith('+') ? 1 : 0;
    // A lone sign or blank text has no digits and is refused.
    if (trimmed.size() == start)
        return std::nullopt;
    for (int i = start; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return std::nullopt;
    bool ok = false;
    // toInt fails on values outside int, such as "99999999999", which then read as missing.
    int value = trimmed.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The settings as this process sees them: the file (empty when it cannot be
// read, which is reported once) with the changes not yet written beside it.
TIniText ReadView(const std::string& file) {
    const std::vector<TChange> waiting = WaitingChanges(file);
    TSettingsView read = ReadSettingsView(file);
    if (!read.Error.empty())
        ReportProblem(read.Error);
    TIniText text = TIniText::Over(std::move(read.Text));
    // Each waiting change is replayed in order on the view, so values this process handed over but
    // not yet written still show.
    for (const TChange& change : waiting)
        change(text);
    return text;
}

} // namespace

std::string SettingsFileName(const std::string& keyPath) {
    TKeyPath path;
    return Map(ValidateKey(keyPath), path) ? path.FileName : std::string();
}

bool SettingsGroup(const std::string& keyPath, std::string& file, std::string& group) {
    TKeyPath path;
    if (!Map(ValidateKey(keyPath), path))
        return false;
    file = path.FileName;
    group = path.Group;
    return true;
}

struct TRegistry::TRegistryImpl {
    bool Open = false;
    TKeyPath Current;
    // The settings as read when the key was opened, shared with every other
    // reader of them, with what this registry changed since beside them.
    TIniText Text = TIniText::Over(nullptr);
    // Changes not handed over yet, in order: a value, or none for a removal.
    std::vector<std::pair<std::string, std::optional<std::string>>> Edits;
    // The normal path the queued edits belong to, set on each Edit; Commit submits them under it.
    std::string EditsKey;
    std::function<void(const std::string&)> OnSaved;

    // A relative path is appended to the open key's normal form, which ends in a backslash: with
    // "Software\A\B\" open, "x" resolves to "Software\A\B\x\". A leading backslash only yields an
    // empty segment, which ValidateKey drops.
    std::string Resolve(const std::string& key) const {
        if (!Open || (!key.empty() && key[0] == '\\'))
            return ValidateKey(key);
        return ValidateKey(Current.Normal + key);
    }

    // Group "a/b" and name "c" give "a/b/c"; at the application's top the name is the key itself.
    std::string KeyOf(const std::string& name) const {
        return Current.Group.empty() ? name : Current.Group + "/" + name;
    }

    std::optional<std::string> Value(const std::string& name) const {
        if (!Open || !ValidName(name))
            return std::nullopt;
        return Text.Text(KeyOf(name));
    }

    void Reset(TIniText text) { Text = std::move(text); }

    void Edit(const std::string& name, std::optional<std::string> value) {
        if (!Open)
            throw ESettingsError(EXCEPTION_INFO("Settings::TRegistry::Write", "No settings key is open."));
        if (!ValidName(name))
            throw ESettingsError(
                EXCEPTION_INFO("Settings::TRegistry::Write", "The value name '" + name + "' is not allowed."));
        const std::string key = KeyOf(name);
        // The view changes at once so later reads and ValueExists see the edit, and the same edit
        // is queued for the file.
        value ? Text.SetText(key, *value) : static_cast<void>(Text.Remove(key));
        EditsKey = Current.Normal;
        Edits.emplace_back(key, std::move(value));
    }

    void Commit() {
        if (Edits.empty())
            return;
        // A moved-from vector is only left valid, so the clear makes sure the next batch starts
        // empty.
        auto edits = std::move(Edits);
        Edits.clear();
        std::function<void(const TWriteResult&)> onDone;
        // The callback is copied now, so a later SetOnSaved does not reach this batch; only the
        // error text is passed on.
        if (OnSaved)
            onDone = [onSaved = OnSaved](const TWriteResult& result) { onSaved(result.Error); };
        SubmitChange(
            EditsKey,
            [edits](TIniText& text) {
                for (const auto& [key, value] : edits)
                    value ? text.SetText(key, *value) : static_cast<void>(text.Remove(key));
            },
            "", nullptr, std::move(onDone));
    }
};

TRegistry::TRegistry() : MImpl(std::make_unique<TRegistryImpl>()) {}

TRegistry::~TRegistry() { MImpl->Commit(); }

void TRegistry::SetOnSaved(std::function<void(const std::string& error)> onSaved) {
    MImpl->OnSaved = std::move(onSaved);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    TKeyPath path;
    if (key.empty() || !Map(MImpl->Resolve(key), path))
        return false;
    // Edits pending for the old key are handed over before the new view is read, even when the
    // open then fails.
    MImpl->Commit();
    TIniText text = ReadView(path.FileName);
    // Without canCreate, a group with nothing under it counts as absent and the current key stays
    // as it was.
    if (!canCreate && !text.HasKeysUnder(path.Group))
        return false;
    MImpl->Reset(std::move(text));
    MImpl->Current = path;
    MImpl->Open = true;
    return true;
}

void TRegistry::CloseKey() {
    if (!MImpl->Open)
        return;
    MImpl->Commit();
    MImpl->Open = false;
    MImpl->Current = TKeyPath();
    MImpl->Reset(TIniText::Over(nullptr));
}

bool TRegistry::HasCurrentKey() const { return MImpl->Open; }

std::string TRegistry::GetCurrentPath() const { return MImpl->Current.Normal; }

bool TRegistry::KeyExists(const std::string& key) const {
    TKeyPath path;
    if (key.empty() || !Map(MImpl->Resolve(key), path))
        return false;
    // What this registry has changed and not yet handed over counts too.
    if (MImpl->Open && path.FileName == MImpl->Current.FileName)
        return MImpl->Text.HasKeysUnder(path.Group);
    // Any other file is read afresh, with this process's waiting changes replayed on it.
    return ReadView(path.FileName).HasKeysUnder(path.Group);
}

bool TRegistry::ValueExists(const std::string& name) const {
    return MImpl->Open && ValidName(name) && MImpl->Text.Contains(MImpl->KeyOf(name));
}

std::vector<std::string> TRegistry::GetValueNames() const {
    // Lists the keys held directly in the open group, taken from the view.
    return MImpl->Open ? MImpl->Text.ChildKeys(MImpl->Current.Group) : std::vector<std::string>();
}

std::optional<int> TRegistry::ReadInteger(const std::string& name) const {
    std::optional<std::string> text = MImpl->Value(name);
    return text ? ParseInteger(*text) : std::nullopt;
}

std::optional<bool> TRegistry::ReadBool(const std::string& name) const {
    std::optional<std::string> value = MImpl->Value(name);
    if (!value)
        return std::nullopt;
    QString text = QString::fromStdString(*value).trimmed();
    // Text forms come first; otherwise any integer counts, so "2" reads true, "0" reads false and
    // "yes" reads as missing.
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return false;
    std::optional<int> number = ParseInteger(*value);
    if (number)
        return *number != 0;
    return std::nullopt;
}

std::optional<std::string> TRegistry::ReadString(const std::string& name) const { return MImpl->Value(name); }

void TRegistry::WriteInteger(const std::string& name, int value) { MImpl->Edit(name, std::to_string(value)); }

// Stored as 1 or 0, which ReadInteger also reads.
void TRegistry::WriteBool(const std::string& name, bool value) { MImpl->Edit(name, value ? "1" : "0"); }

void TRegistry::WriteString(const std::string& name, const std::string& value) { MImpl->Edit(name, value); }

bool TRegistry::DeleteValue(const std::string& name) {
    // A missing value or an invalid name gives false without queuing anything.
    if (!ValueExists(name))
        return false;
    MImpl->Edit(name, std::nullopt);
    return true;
}

} // namespace Settings
