#pragma once

#include "foundation/CopyProtected.h"
#include "platform/settings/RegistryKey.h"

namespace Reader {

// The program's global data: the settings branch under which the reader keeps
// every setting. It exists before the main window and outlives it.
class TGlobalsModule : public TCopyProtected {
public:
    static constexpr const char* SettingsKey = "Software\\Dravono\\Data Reader\\";

    TGlobalsModule() : RegistryKey(SettingsKey) {}

    Settings::TRegistryKey RegistryKey;
};

} // namespace Reader
