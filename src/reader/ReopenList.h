#pragma once

// The studies opened last, most recent first, at most ten: the File menu's
// Reopen list. It lives in the settings (values "H0" to "H9" of a key), so
// that it survives the program and every running reader shares it.

#include "reader/ReopenListSaver.h"

#include <cstdint>
#include <functional>
#include <memory>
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
    // Gives up what has not been saved; Close saves it.
    ~TReopenList();

    // Add and Remove change the list at once and hand the change to the
    // saver, which makes it to the list the settings hold at that moment
    // (what another reader saved meanwhile is kept) under a lock that keeps
    // other readers out until the list is saved, waiting for it on a thread
    // of its own. Once the change has landed, OnChange fires. A change that
    // cannot be saved waits for the next one.

    // Moves the entry to the top (entries compare byte for byte) and drops
    // what goes beyond the maximum.
    void Add(const std::string& entry);
    // Removes every entry equal to the one at the position.
    void Remove(int position);
    // 0 <= position < Count(), else a failed assertion.
    std::string Get(int position) const;
    int Count() const;

    // Replaces the entries from the settings (values prefix + 0, 1, ... up to
    // the first missing one; a later copy of a text wins over an earlier one;
    // a value that is not text is skipped), with the changes that wait to be
    // saved made to them.
    void Load();

    // Saves the changes that have not landed yet, when no other reader holds
    // the lock now; waits for nobody. Afterwards the list saves nothing more.
    // Empty when everything landed, else the text that names each change that
    // did not, and why.
    std::string Close();

    // One item per entry, "&<position> <entry>", the first with the shortcut;
    // the menu is disabled when the list is empty. Clicking an item calls the
    // handler with its position.
    void FillMenu(const std::function<void(int)>& onClick, QMenu* menu, const std::string& shortcut) const;

    std::function<void(TReopenList&)> OnChange;

private:
    std::string MKey;
    std::string MPrefix;
    // As the settings held it last, and as shown: with the waiting changes.
    std::vector<std::string> MStored;
    std::vector<std::string> MEntries;
    // Oldest first, one per entry.
    std::vector<TReopenChange> MWaiting;
    std::uint64_t MNextNumber = 1;
    // Why the last attempt did not land.
    std::string MLastError;
    std::unique_ptr<TReopenListSaver> MSaver;

    void Change(bool add, const std::string& entry);
    void Saved(const TReopenSaveResult& result);
    void Changed();
};

} // namespace Reader
