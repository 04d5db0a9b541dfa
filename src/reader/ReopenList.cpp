/*
 * Shows the reopen list as the entries the settings held last, with the waiting, numbered changes
 * applied, and recomputes it whenever either changes. Each Add or Remove replaces any waiting
 * change of the same entry and hands all waiting changes to the saver. Saved takes the saver's
 * view of the settings and drops the changes that landed. Close makes a last attempt and reports
 * what stayed unsaved.
 */
#include "reader/ReopenList.h"

#include "foundation/Shell.h"
#include "foundation/Tracker.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace Reader {
namespace {

// Puts the separator only between parts: {"a", "b"} with ", " gives "a, b", and no parts give the
// empty text.
std::string Join(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

} // namespace

TReopenList::TReopenList(const std::string& key, const std::string& prefix) : MKey(key), MPrefix(prefix) {
    // The saver reports each attempt back through Saved.
    MSaver = std::make_unique<TReopenListSaver>(MKey, MPrefix, Maximum,
                                                [this](const TReopenSaveResult& result) { Saved(result); });
    Load();
}

TReopenList::~TReopenList() = default;

void TReopenList::Changed() {
    if (OnChange)
        OnChange(*this);
}

void TReopenList::Change(bool add, const std::string& entry) {
    // A later change of an entry makes its earlier one needless.
    MWaiting.erase(std::remove_if(MWaiting.begin(), MWaiting.end(),
                                  [&](const TReopenChange& change) { return change.Entry == entry; }),
                   MWaiting.end());
    // Numbers rise from 1, so a save reply can drop every change up to the one that landed.
    MWaiting.push_back({add, entry, MNextNumber++});
    MEntries = ApplyChanges(MStored, MWaiting, Maximum);
    // After Close the saver is gone, so changes still show but are not saved.
    if (MSaver)
        MSaver->Save(MWaiting);
}

void TReopenList::Saved(const TReopenSaveResult& result) {
    TRACK("TReopenList::Saved");
    // The settings are the base, not this list: another reader's entries
    // that came meanwhile stay, also after a save that failed.
    if (result.Known)
        MStored = result.Stored;
    MLastError = result.Error;
    // With waiting changes 1, 2 and 3 and Landed 2, only change 3 stays to be retried.
    MWaiting.erase(std::remove_if(MWaiting.begin(), MWaiting.end(),
                                  [&](const TReopenChange& change) { return change.Number <= result.Landed; }),
                   MWaiting.end());
    MEntries = ApplyChanges(MStored, MWaiting, Maximum);
    // OnChange fires only for a save without error; a failed one leaves its changes waiting for
    // the next attempt.
    if (result.Error.empty())
        Changed();
}

void TReopenList::Add(const std::string& entry) {
    TRACK("TReopenList::Add");
    Change(true, entry);
}

void TReopenList::Remove(int position) {
    TRACK("TReopenList::Remove");
    Change(false, Get(position));
}

std::string TReopenList::Get(int position) const {
    if (position < 0)
        _assert("Index>=0", __FILE__, __LINE__);
    if (position >= Count())
        _assert("Index<Count()", __FILE__, __LINE__);
    return MEntries[static_cast<std::size_t>(position)];
}

int TReopenList::Count() const { return static_cast<int>(MEntries.size()); }

void TReopenList::Load() {
    TRACK("TReopenList::Load");
    MStored = ReadReopenList(MKey, MPrefix, ReadCount);
    MEntries = ApplyChanges(MStored, MWaiting, Maximum);
}

std::string TReopenList::Close() {
    TRACK("TReopenList::Close");
    if (!MSaver)
        return "";
    if (!MWaiting.empty())
        MSaver->Finish(MWaiting);
    MSaver.reset();
    // Changes still waiting here are reported as unsaved.
    if (MWaiting.empty())
        return "";
    std::vector<std::string> added, removed;
    for (const TReopenChange& change : MWaiting)
        (change.Add ? added : removed).push_back("\"" + change.Entry + "\"");
    std::string text = "The reopen list could not be saved:";
    if (!added.empty())
        text += " it does not hold " + Join(added, ", ");
    if (!added.empty() && !removed.empty())
        text += ", and";
    if (!removed.empty())
        text += " it still holds " + Join(removed, ", ");
    // With "a" added and "b" removed this gives: The reopen list could not be saved: it does not
    // hold "a", and it still holds "b". That is followed by a line with the last error.
    return text + ".\n" + MLastError;
}

void TReopenList::FillMenu(const std::function<void(int)>& onClick, QMenu* menu, const std::string& shortcut) const {
    TRACK("TReopenList::FillMenu");
    // The items go later: the one clicked may be running this very call.
    const QList<QAction*> old = menu->actions();
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        menu->removeAction(*it);
        (*it)->deleteLater();
    }
    for (int position = 0; position < Count(); ++position) {
        // "&&" keeps an ampersand of the path from becoming an accelerator.
        QString path = QString::fromUtf8(MEntries[static_cast<std::size_t>(position)]).replace("&", "&&");
        // The position becomes the accelerator: entry 3 reads "&3 <path>" and is chosen with key
        // 3.
        QAction* item = new QAction("&" + QString::number(position) + " " + path, menu);
        item->setData(position);
        if (position == 0)
            item->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
        QObject::connect(item, &QAction::triggered, menu, [onClick, position] { onClick(position); });
        menu->addAction(item);
    }
    menu->setEnabled(Count() > 0);
}

} // namespace Reader
