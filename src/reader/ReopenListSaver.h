#pragma once

// Saves the changes of a reopen list through the settings writer, which
// waits for the settings lock and the disk on a thread of its own, so that no
// wait holds the window thread or a close request. Each write reads the list
// the settings hold at that moment, makes the waiting changes to it and
// writes it.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Settings {
class TIniText;
}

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

// The same, from settings text, with the key's group ("" for the top).
std::vector<std::string> ReadReopenList(const ::Settings::TIniText& text, const std::string& group,
                                        const std::string& prefix, int count);

struct TReopenSaveResult {
    // The list as the settings hold it afterwards; unknown when they could not be read.
    bool Known = true;
    std::vector<std::string> Stored;
    // The number of the last change that landed; 0 for none.
    std::uint64_t Landed = 0;
    // Why the changes did not land (with its cause); empty when they did.
    std::string Error;
};

class TReopenListSaver {
public:
    // OnSaved hears, from the message loop, how each handing-over ended.
    TReopenListSaver(std::string key, std::string prefix, int maximum,
                     std::function<void(const TReopenSaveResult&)> onSaved);

    // The changes that wait, oldest first, in place of those handed over
    // before and not written yet.
    void Save(const std::vector<TReopenChange>& changes);

    // Lands the changes if no other reader holds the settings lock now, and
    // waits for the disk only briefly; OnSaved has heard when it returns.
    void Finish(const std::vector<TReopenChange>& changes);

private:
    std::string MKey;
    std::string MPrefix;
    int MMaximum;
    std::function<void(const TReopenSaveResult&)> MOnSaved;
    // Answers for a saver that has gone are dropped.
    QObject MContext;
};

} // namespace Reader
