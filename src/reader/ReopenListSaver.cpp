#include "reader/ReopenListSaver.h"

#include "platform/settings/Registry.h"

#include <algorithm>
#include <optional>

namespace Reader {

std::vector<std::string> ApplyChanges(std::vector<std::string> entries, const std::vector<TReopenChange>& changes,
                                      int maximum) {
    for (const TReopenChange& change : changes) {
        entries.erase(std::remove(entries.begin(), entries.end(), change.Entry), entries.end());
        if (change.Add)
            entries.insert(entries.begin(), change.Entry);
    }
    if (entries.size() > static_cast<std::size_t>(maximum))
        entries.resize(static_cast<std::size_t>(maximum));
    return entries;
}

std::vector<std::string> ReadReopenList(const std::string& key, const std::string& prefix, int count) {
    std::vector<std::string> entries;
    Settings::TRegistry registry;
    registry.OpenKey(key, true);
    for (int n = 0; n < count; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (!registry.ValueExists(name))
            break;
        // A value that is no text (written by another program) is left out alone.
        std::optional<std::string> value = registry.ReadString(name);
        if (!value)
            continue;
        entries.erase(std::remove(entries.begin(), entries.end(), *value), entries.end());
        entries.insert(entries.begin(), *value);
    }
    std::reverse(entries.begin(), entries.end());
    return entries;
}

std::string TReopenListSaver::Write(const std::vector<std::string>& entries) const {
    Settings::TRegistry registry;
    if (!registry.OpenKey(MKey, true))
        return "The settings key \"" + MKey + "\" cannot be opened.";
    for (std::size_t i = 0; i < entries.size(); ++i)
        registry.WriteString(MPrefix + std::to_string(i), entries[i]);
    // A shortened list must not come back on the next load.
    for (int n = static_cast<int>(entries.size()); n < MMaximum; ++n)
        registry.DeleteValue(MPrefix + std::to_string(n));
    try {
        registry.CloseKey();
        return "";
    } catch (const Settings::ESettingsError& error) {
        return error.what();
    }
}

TReopenListSaver::TReopenListSaver(std::string key, std::string prefix, int maximum,
                                   std::function<void(const TReopenSaveResult&)> onSaved)
    : MKey(std::move(key)), MPrefix(std::move(prefix)), MMaximum(maximum), MOnSaved(std::move(onSaved)) {
    MRetry.setInterval(RetryMilliseconds);
    QObject::connect(&MRetry, &QTimer::timeout, [this] { Try(); });
}

TReopenSaveResult TReopenListSaver::SaveNow(const std::vector<TReopenChange>& changes) const {
    TReopenSaveResult result;
    result.Stored = ReadReopenList(MKey, MPrefix, MMaximum);
    std::vector<std::string> changed = ApplyChanges(result.Stored, changes, MMaximum);
    result.Error = Write(changed);
    if (result.Error.empty()) {
        result.Stored = std::move(changed);
        result.Landed = changes.back().Number;
    }
    return result;
}

void TReopenListSaver::Save(const std::vector<TReopenChange>& changes) {
    MWaiting = changes;
    Try();
}

void TReopenListSaver::Try() {
    if (MWaiting.empty()) {
        MRetry.stop();
        return;
    }
    if (!MWait)
        MWait = std::make_unique<Settings::TSettingsLockWait>(MKey);
    std::unique_ptr<Settings::TSettingsLock> lock = MWait->Try();
    if (!lock) {
        MRetry.start();
        return;
    }
    MRetry.stop();
    MWait.reset();
    const TReopenSaveResult result = SaveNow(MWaiting);
    lock.reset();
    // A failed change is tried again with the next one, not on its own.
    MWaiting.clear();
    MOnSaved(result);
}

TReopenSaveResult TReopenListSaver::Finish(const std::vector<TReopenChange>& changes) {
    MRetry.stop();
    MWait.reset();
    MWaiting.clear();
    if (changes.empty())
        return {};
    Settings::TSettingsLock lock(MKey);
    if (lock.State() == Settings::TSettingsLock::TState::Busy) {
        TReopenSaveResult result;
        result.Error = "Another reader is still writing the settings (it holds \"" + lock.LockFile() + "\").";
        return result;
    }
    return SaveNow(changes);
}

} // namespace Reader
