/*
 * Replays reopen-list changes on the list the settings hold at write time: Save hands the settings
 * writer a change that reads the numbered values from the text, applies the changes with
 * ApplyChanges and writes them back. The answer is read back from the written text and passed to
 * the saver's callback with the number of the last change.
 */
#include "reader/ReopenListSaver.h"

#include "platform/settings/IniText.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsWriter.h"

#include <algorithm>
#include <optional>

namespace Reader {

std::vector<std::string> ApplyChanges(std::vector<std::string> entries, const std::vector<TReopenChange>& changes,
                                      int maximum) {
    // Each change first drops every copy of its entry, so an added one ends up once, at the top:
    // [a, b, c] with add c, then remove a, gives [c, a, b], then [c, b].
    for (const TReopenChange& change : changes) {
        entries.erase(std::remove(entries.begin(), entries.end(), change.Entry), entries.end());
        if (change.Add)
            entries.insert(entries.begin(), change.Entry);
    }
    // Trimming only after all changes keeps an entry that one change pushes past the limit and a
    // later removal brings back: with maximum 2, [a, b] plus add c, remove a gives [c, b].
    if (entries.size() > static_cast<std::size_t>(maximum))
        entries.resize(static_cast<std::size_t>(maximum));
    return entries;
}

namespace {

// The entries Prefix0, Prefix1, ... up to the first that is missing, each
// value once: a value that is no file name (written by another program: no
// text, or one that holds a NUL) is left out alone.
template <class TContains, class TRead>
std::vector<std::string> ReadEntries(const std::string& prefix, int count, TContains contains, TRead read) {
    std::vector<std::string> entries;
    for (int n = 0; n < count; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (!contains(name))
            break;
        std::optional<std::string> value = read(name);
        if (!value || value->find('\0') != std::string::npos)
            continue;
        // Moving each value to the front and reversing at the end leaves a value at its last copy:
        // values a, b, a become [a, b] here and [b, a] after the reverse.
        entries.erase(std::remove(entries.begin(), entries.end(), *value), entries.end());
        entries.insert(entries.begin(), *value);
    }
    std::reverse(entries.begin(), entries.end());
    return entries;
}

} // namespace

std::vector<std::string> ReadReopenList(const Settings::TIniText& text, const std::string& group,
                                        const std::string& prefix, int count) {
    // Text names carry the group: group "Reader" with prefix "File" reads "Reader/File0",
    // "Reader/File1" and so on, and an empty group reads "File0" at the top.
    return ReadEntries((group.empty() ? "" : group + "/") + prefix, count,
                       [&](const std::string& name) { return text.Contains(name); },
                       [&](const std::string& name) { return text.Text(name); });
}

std::vector<std::string> ReadReopenList(const std::string& key, const std::string& prefix, int count) {
    Settings::TRegistry registry;
    registry.OpenKey(key, true);
    return ReadEntries(prefix, count, [&](const std::string& name) { return registry.ValueExists(name); },
                       [&](const std::string& name) { return registry.ReadString(name); });
}

TReopenListSaver::TReopenListSaver(std::string key, std::string prefix, int maximum,
                                   std::function<void(const TReopenSaveResult&)> onSaved)
    : MKey(std::move(key)), MPrefix(std::move(prefix)), MMaximum(maximum), MOnSaved(std::move(onSaved)) {}

void TReopenListSaver::Save(const std::vector<TReopenChange>& changes) {
    if (changes.empty())
        return;
    std::string file, group;
    if (!Settings::SettingsGroup(MKey, file, group)) {
        // A key that names no settings group submits nothing; the callback hears it at once with
        // Known false and Landed 0.
        MOnSaved({false, {}, 0, "The settings key \"" + MKey + "\" cannot be opened."});
        return;
    }
    // The change lambda takes copies of these and of changes and group, so it never reaches back
    // into the saver when the writer calls it.
    const std::string prefix = MPrefix;
    const int maximum = MMaximum;
    const std::uint64_t last = changes.back().Number;
    auto change = [changes, group, prefix, maximum](Settings::TIniText& text) {
        const std::vector<std::string> entries =
            ApplyChanges(ReadReopenList(text, group, prefix, maximum), changes, maximum);
        const std::string path = group.empty() ? "" : group + "/";
        // With maximum 5, a list that shrinks from 4 entries to 2 writes indices 0 and 1 and
        // removes 2, 3 and 4.
        for (std::size_t i = 0; i < entries.size(); ++i)
            text.SetText(path + prefix + std::to_string(i), entries[i]);
        // A shortened list must not come back on the next load.
        for (int n = static_cast<int>(entries.size()); n < maximum; ++n)
            text.Remove(path + prefix + std::to_string(n));
    };
    auto onDone = [this, group, last](const Settings::TWriteResult& written) {
        TReopenSaveResult result;
        // With no text from the writer, Stored stays empty, and Landed still depends on Error
        // alone.
        result.Known = written.Text != nullptr;
        if (written.Text)
            result.Stored = ReadReopenList(*written.Text, group, MPrefix, MMaximum);
        result.Error = written.Error;
        result.Landed = written.Error.empty() ? last : 0;
        MOnSaved(result);
    };
    // A newer list of changes holds every older one that waits.
    Settings::SubmitChange(MKey, change, "reopen list " + MKey + MPrefix, &MContext, onDone);
}

void TReopenListSaver::Finish(const std::vector<TReopenChange>& changes) {
    // FinishWrites runs even when Save submitted nothing, so changes handed over earlier still get
    // their chance to land.
    Save(changes);
    Settings::FinishWrites();
}

} // namespace Reader
