#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Exceptions.h"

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

// Keys and values of the user's settings, addressed like registry keys: the
// segments after the application name are nested groups of its INI file, and
// value names are keys of the innermost group. Integers and booleans are kept
// as decimal numbers (a boolean as 0 or 1), strings as UTF-8 text. A value of
// the wrong type reads as missing.
class TRegistry : public TCopyProtected {
public:
    TRegistry();
    // Writes what is pending; never throws.
    ~TRegistry() override;

    // A path that begins with a backslash, or any path while no key is open,
    // counts from the root; any other path is below the open key. Without
    // canCreate, a key that holds nothing yet is not opened and the answer is
    // false. An empty path, or one that names no application, is refused.
    bool OpenKey(const std::string& key, bool canCreate);
    // Writes what is pending and closes the key; raises ESettingsError when the
    // settings file cannot be written.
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
