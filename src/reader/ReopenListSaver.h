#pragma once

// Saves the changes of a reopen list under the settings lock without ever
// waiting for it: a change is tried at once, and while another reader holds
// the lock, tried again from the message loop until it lands, so that no wait
// holds the window thread or a close request. Each attempt reads the list the
// settings hold at that moment, makes the waiting changes to it and writes it.

#include "platform/settings/SettingsLock.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Reader {

struct TReopenChange {
    bool Add = true; // else removed
    std::string Entry;
    // Later changes have higher numbers.
    std::uint64_t Number = 0;
};

// The list with the changes made to it in order: an added entry moves to the
// top, a removed one goes; then at most maximum entries are kept.
std::vector<std::string> ApplyChanges(std::vector<std::string> entries, const std::vector<TReopenChange>& changes,
                                      int maximum);

// The list in the settings under the key: values prefix + 0, 1, ... up to
// the first missing one, at most count; a later copy of a text wins over an
// earlier one, and a value that is no text is skipped.
std::vector<std::string> ReadReopenList(const std::string& key, const std::string& prefix, int count);

struct TReopenSaveResult {
    // The list as the settings hold it afterwards.
    std::vector<std::string> Stored;
    // The number of the last change that landed; 0 for none.
    std::uint64_t Landed = 0;
    // Why the changes did not land (with its cause); empty when they did.
    std::string Error;
};

class TReopenListSaver {
public:
    static constexpr int RetryMilliseconds = 20;

    // OnSaved is called after each attempt that got past the lock.
    TReopenListSaver(std::string key, std::string prefix, int maximum,
                     std::function<void(const TReopenSaveResult&)> onSaved);

    // The changes that wait, oldest first: tried now, and again later while
    // another reader holds the lock.
    void Save(const std::vector<TReopenChange>& changes);

    // Tries the changes once more, only when no other reader holds the lock
    // now, and tries nothing after.
    TReopenSaveResult Finish(const std::vector<TReopenChange>& changes);

private:
    std::string MKey;
    std::string MPrefix;
    int MMaximum;
    std::function<void(const TReopenSaveResult&)> MOnSaved;
    std::vector<TReopenChange> MWaiting;
    std::unique_ptr<Settings::TSettingsLockWait> MWait;
    QTimer MRetry;

    void Try();
    // Under the lock (or without one, when there is none to wait for).
    TReopenSaveResult SaveNow(const std::vector<TReopenChange>& changes) const;
    // Empty when written, else the cause.
    std::string Write(const std::vector<std::string>& entries) const;
};

} // namespace Reader
