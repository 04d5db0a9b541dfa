#pragma once

// The studies opened last, most recent first, at most ten: the File menu's
// Reopen list. It lives in the settings (values "H0" to "H9" of a key), so
// that it survives the program and every running reader shares it.

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace Reader {

class TReopenList {
public:
    static constexpr int Maximum = 10;
    static constexpr int ReadCount = 10;

    // Loads the list from the key.
    TReopenList(const std::string& key, const std::string& prefix);

    // Add and Remove change the list as the settings hold it at that moment
    // (what another reader saved meanwhile is kept), under a lock that keeps
    // other readers out until the list is saved; then they fire OnChange.

    // Moves the entry to the top (entries compare byte for byte) and drops
    // what goes beyond the maximum.
    void Add(const std::string& entry);
    // Removes every entry equal to the one at the position.
    void Remove(int position);
    // 0 <= position < Count(), else a failed assertion.
    std::string Get(int position) const;
    int Count() const;

    // Replaces the entries from the settings: values prefix + 0, 1, ... up to
    // the first missing one; a later copy of a text wins over an earlier one.
    // A value that is not text is skipped.
    void Load();
    // Writes the entries as prefix + position and deletes the values behind
    // them, so that a shortened list does not come back on the next load.
    // False when the settings file could not take them.
    bool Save() const;

    // One item per entry, "&<position> <entry>", the first with the shortcut;
    // the menu is disabled when the list is empty. Clicking an item calls the
    // handler with its position.
    void FillMenu(const std::function<void(int)>& onClick, QMenu* menu, const std::string& shortcut) const;

    std::function<void(TReopenList&)> OnChange;

private:
    std::string MKey;
    std::string MPrefix;
    std::vector<std::string> MEntries;

    // Whether the last save reached the settings.
    bool MSaved = true;

    void RemoveEqual(const std::string& entry);
    void Update(const std::function<void()>& change);
    void Changed();
};

} // namespace Reader
