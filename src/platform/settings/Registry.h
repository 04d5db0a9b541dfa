#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Exceptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Settings {

DECLARE_EXCEPTION(ESettingsError);

// The settings file that holds a key path "Software\<organisation>\<application>\...":
// "<organisation>/<application>.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), read anew on every call. Empty when the
// path names no organisation and application.
std::string SettingsFileName(const std::string& keyPath);
// The settings file and the group ("a/b", "" for the application's top) of a
// key path; false when it names no application.
bool SettingsGroup(const std::string& keyPath, std::string& file, std::string& group);

// Keys and values of the user's settings, addressed like registry keys: the
// segments after the application name are nested groups of its INI file, and
// value names are keys of the innermost group. Integers and booleans are kept
// as decimal numbers (a boolean as 0 or 1), strings as UTF-8 text. A value of
// the wrong type reads as missing.
//
// Opening a key reads the file as it stands then, with what this process has
// changed and not yet written; a file that cannot be read reads as empty and
// is reported once (ReportProblem). Changes are handed to the settings
// writer (SettingsWriter.h) when the key is closed or another is opened, and
// written from there: nothing here waits for the disk or another process.
class TRegistry : public TCopyProtected {
public:
    TRegistry();
    // Hands over what is pending; never throws.
    ~TRegistry() override;

    // Hears, on the application's thread, whether each handing-over landed
    // (an empty text) or why not.
    void SetOnSaved(std::function<void(const std::string& error)> onSaved);

    // A path that begins with a backslash, or any path while no key is open,
    // counts from the root; any other path is below the open key. Without
    // canCreate, a key that holds nothing yet is not opened and the answer is
    // false. An empty path, or one that names no application, is refused.
    bool OpenKey(const std::string& key, bool canCreate);
    // Hands over what is pending and closes the key.
    void CloseKey();
    bool HasCurrentKey() const;
    // The open key's path in normal form ("" when none is open).
    std::string GetCurrentPath() const;

    // Resolved like OpenKey; true when the key holds at least one value.
    bool KeyExists(const std::string& key) const;
    bool ValueExists(const std::string& name) const;
    std::vector<std::string> GetValueNames() const;

    std::optional<int> ReadInteger(const std::string& name) const;
    // An integer (true when not 0), or the text "true" or "false" in any case.
    std::optional<bool> ReadBool(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;

    void WriteInteger(const std::string& name, int value);
    void WriteBool(const std::string& name, bool value);
    void WriteString(const std::string& name, const std::string& value);
    // True when the value existed.
    bool DeleteValue(const std::string& name);

private:
    struct TRegistryImpl;
    std::unique_ptr<TRegistryImpl> MImpl;
};

} // namespace Settings
