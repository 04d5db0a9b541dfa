#pragma once

#include <string>

namespace Settings {

// The normal form of a key path: every non-empty segment, without leading
// spaces and without trailing blanks and control characters, followed by one
// backslash. Empty when no segment is left.
std::string ValidateKey(const std::string& key);

// One settings branch below the user's settings, kept in normal form and never
// empty.
class TRegistryKey {
public:
    static constexpr const char* DefaultKey = "Software\\Your Company\\Your Application\\";

    TRegistryKey();
    explicit TRegistryKey(const std::string& key);

    const std::string& GetKey() const { return MKey; }
    // The same text again changes nothing; a text without any segment gives the default.
    void SetKey(const std::string& key);

private:
    std::string MKey;
};

} // namespace Settings
